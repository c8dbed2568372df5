import QtQuick

// The classic add-group row: the folder symbol and "ADD GROUP" in the
// label ink.
Item {
    id: row
    readonly property var style: popover.style.style
    readonly property var theme: popover.style.palette
    height: style.geometry.addGroupRow

    Row {
        anchors.verticalCenter: parent.verticalCenter
        Item {
            width: 24; height: row.height
            Symbol {
                anchors.centerIn: parent
                name: "folder.badge.plus"
                pixelSize: 11
                weight: 1.9
                color: row.theme.textLabel
            }
        }
        Item { width: 16; height: 1 }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "ADD GROUP"
            color: row.theme.textLabel
            font.pixelSize: 11
            font.weight: Font.ExtraBold
            font.letterSpacing: 0.8
        }
    }
}
