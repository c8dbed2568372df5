import QtQuick
import QtQuick.Layouts
import Telvane.Panel

// The alert a card's remove button opens over the panel: remove the channel,
// only hide it, or cancel. Any way out clears the handle being confirmed.
Rectangle {
    id: dialog
    objectName: "removalConfirmation"
    readonly property var theme: popover.style.palette
    color: Qt.rgba(0, 0, 0, popover.style.paper ? 0.18 : 0.45)
    focus: visible

    Keys.onEscapePressed: popover.cancelRemove()
    // The panel behind does not take clicks while the alert is up.
    MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; hoverEnabled: true }

    PanelShadow {
        x: card.x + offsetX - margin
        y: card.y + offsetY - margin
        width: implicitWidth
        height: implicitHeight
        box: Qt.size(card.width, card.height)
        boxRadius: card.radius
    }

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(300, parent.width - 40)
        height: content.implicitHeight + 32
        radius: 12
        color: dialog.theme.raised
        border.width: 1
        border.color: dialog.theme.separator

        ColumnLayout {
            id: content
            x: 16; y: 16
            width: card.width - 32
            spacing: 6
            Text {
                objectName: "removalTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: popover.confirmTitle
                color: dialog.theme.textPrimary
                font.pixelSize: 13
                font.weight: Font.Bold
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: popover.confirmMessage
                color: dialog.theme.textSecondary
                font.pixelSize: 11
            }
            Item { implicitHeight: 6 }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 8
                CardButton { kind: "ghost"; text: "Cancel"; onClicked: popover.cancelRemove() }
                CardButton { kind: "ghost"; text: "Hide instead"; onClicked: popover.confirmHide() }
                CardButton {
                    text: "Remove"
                    fill: dialog.theme.dangerNS
                    ink: "white"
                    onClicked: popover.confirmRemove()
                }
            }
        }
    }
}
