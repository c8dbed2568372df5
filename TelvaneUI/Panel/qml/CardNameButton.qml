import QtQuick
import QtQuick.Controls

// The channel's name on a card, as a plain button that opens its page:
// the card-name type (the compact one on an offline card), one line.
Item {
    id: nameButton
    property var card
    readonly property var style: popover.style.style

    implicitWidth: Math.ceil(label.implicitWidth)
    implicitHeight: Math.ceil(label.implicitHeight)
    enabled: card.chips.channel

    Text {
        id: label
        objectName: "name"
        width: nameButton.width
        anchors.verticalCenter: parent.verticalCenter
        text: nameButton.card.name
        readonly property font type: nameButton.card.compact ? nameButton.style.compactName : nameButton.style.cardName
        font: Qt.font({ family: type.family, pointSize: type.pointSize, weight: type.weight, letterSpacing: 0.2 })
        color: nameButton.style.cardNameInk
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    MouseArea {
        objectName: "button:name"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: nameButton.card.press("channel")
        ToolTip.visible: containsMouse
        ToolTip.delay: 600
        ToolTip.text: qsTr("Open channel on YouTube")
    }
}
