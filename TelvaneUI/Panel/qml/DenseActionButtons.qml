import QtQuick
import QtQuick.Controls

// Watch, PiP and Tweet as 26 pt squares, one per dense action in order:
// only Watch in the accent fill and ink. An action whose chip is not
// available stays in view at 40 % and takes no clicks.
Row {
    id: buttons
    property var card
    readonly property var style: popover.style.style
    spacing: style.buttonGap

    Repeater {
        model: buttons.card.cards.denseActions
        delegate: Item {
            id: square
            required property var modelData
            readonly property bool available: buttons.card.chips[modelData.chip]
            width: 26
            height: 26
            opacity: available ? 1 : 0.4
            Accessible.role: Accessible.Button
            Accessible.name: modelData.label
            Rectangle {
                anchors.fill: parent
                radius: 7
                color: square.modelData.accent ? buttons.style.accentFill : buttons.style.ghostFill
            }
            Symbol {
                anchors.centerIn: parent
                name: square.modelData.symbol
                pixelSize: 11
                weight: 2.4
                color: square.modelData.accent ? buttons.style.accentInk : buttons.style.ghostInk
            }
            MouseArea {
                objectName: "denseAction:" + square.modelData.label
                anchors.fill: parent
                enabled: square.available
                hoverEnabled: true
                onClicked: buttons.card.press(square.modelData.chip)
                ToolTip.visible: containsMouse
                ToolTip.delay: 600
                ToolTip.text: square.modelData.help
            }
        }
    }
}
