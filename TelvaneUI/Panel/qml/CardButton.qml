import QtQuick
import QtQuick.Controls

// The card's capsule button: "accent" or "ghost" kind, in the style's
// button type and padding; the fill dims to 75 % while pressed.
Item {
    id: button
    property string kind: "ghost"
    property alias text: label.text
    readonly property var style: popover.style.style
    property color fill: kind === "accent" ? style.accentFill : style.ghostFill
    property color ink: kind === "accent" ? style.accentInk : style.ghostInk
    // A tooltip; none when empty.
    property string tip
    signal clicked()

    implicitWidth: Math.ceil(label.implicitWidth) + style.buttonPadding.leading + style.buttonPadding.trailing
    implicitHeight: Math.ceil(label.implicitHeight) + style.buttonPadding.top + style.buttonPadding.bottom

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: button.fill
        opacity: area.pressed ? 0.75 : 1
    }
    Text {
        id: label
        x: button.style.buttonPadding.leading
        y: button.style.buttonPadding.top
        color: button.ink
        font: button.style.button
    }
    MouseArea {
        id: area
        objectName: "button:" + label.text
        anchors.fill: parent
        hoverEnabled: button.tip !== ""
        onClicked: button.clicked()
        ToolTip.visible: containsMouse && button.tip !== ""
        ToolTip.delay: 600
        ToolTip.text: button.tip
    }
}
