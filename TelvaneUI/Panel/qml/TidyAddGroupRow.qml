import QtQuick

// The tidy add-group row, which the dense layout shows too: the folder
// symbol and "add group" in the style's section type and ink.
Item {
    id: row
    readonly property var style: popover.style.style
    height: style.geometry.addGroupRow

    Row {
        x: row.style.copyPadding.leading
        height: parent.height
        spacing: 8
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "folder.badge.plus"
            pixelSize: 9
            weight: 2.0
            color: row.style.sectionLabelInk
        }
        TrayLabelText {
            objectName: "addGroupLabel"
            height: parent.height
            width: implicitWidth
            text: "add group"
            font: row.style.sectionLabel
            pixelScale: row.style.sectionLabelPixelScale
            ink: row.style.sectionLabelInk
        }
    }
}
