import QtQuick
import QtQuick.Controls

// The strip at the top of the panel: offline, or the player blocked on this
// connection. Symbol and text at the leading edge, cut with an ellipsis.
Rectangle {
    id: line
    objectName: "tray-warning"
    height: 22
    color: popover.style.palette.warningBand

    Row {
        x: popover.style.style.gutter
        width: parent.width - 2 * x
        anchors.verticalCenter: parent.verticalCenter
        spacing: 5
        Symbol {
            id: symbol
            anchors.verticalCenter: parent.verticalCenter
            name: popover.warningSymbol
            pixelSize: 9
            weight: 1.9
            color: popover.warningInk
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - symbol.width - parent.spacing
            text: popover.warningText
            color: popover.warningInk
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 10
            font.weight: Font.DemiBold
        }
    }

    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered
    ToolTip.delay: 600
    ToolTip.text: popover.warningHelp
    Accessible.role: Accessible.StaticText
    Accessible.name: popover.warningText
}
