import QtQuick
import QtQuick.Controls

// One of the banner's round controls: a bold symbol in a dim circle, with
// its text as tooltip and accessible name.
Item {
    id: control
    property string name
    property real turn: 0
    property string tip
    signal clicked()

    width: 24
    height: 24
    Accessible.role: Accessible.Button
    Accessible.name: tip
    Accessible.onPressAction: control.clicked()

    Rectangle {
        anchors.centerIn: parent
        width: 20
        height: 20
        radius: 10
        color: Qt.rgba(0, 0, 0, 0.38)
    }
    Symbol {
        anchors.centerIn: parent
        name: control.name
        rotation: control.turn
        pixelSize: 9
        weight: 3
        color: "white"
    }
    MouseArea {
        objectName: "promoControl:" + control.tip
        anchors.fill: parent
        hoverEnabled: true
        onClicked: control.clicked()
        ToolTip.visible: containsMouse
        ToolTip.delay: 600
        ToolTip.text: control.tip
    }
}
