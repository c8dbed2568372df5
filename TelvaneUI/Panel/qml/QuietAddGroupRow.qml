import QtQuick

// The quiet layout's add-group row: a folder symbol and "Add group" in the
// palette's secondary text colour, centred in the row's height.
Item {
    id: row
    objectName: "quietAddGroupRow"
    readonly property var style: popover.style.style
    readonly property var theme: popover.style.palette
    implicitWidth: content.implicitWidth
    implicitHeight: style.geometry.addGroupRow
    height: style.geometry.addGroupRow

    Row {
        id: content
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "folder.badge.plus"
            pixelSize: 11
            weight: 2.1
            color: row.theme.textSecondary
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Add group"
            color: row.theme.textSecondary
            font.pointSize: 13 * 0.75
            font.weight: Font.DemiBold
        }
    }
}
