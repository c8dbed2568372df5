import QtQuick
import QtQuick.Controls

// A plain button that shows one symbol, with a tooltip that is also its
// accessible name.
Item {
    id: button
    property alias name: symbol.name
    property alias color: symbol.color
    property alias pixelSize: symbol.pixelSize
    property alias weight: symbol.weight
    property string tip
    signal clicked()

    implicitWidth: symbol.implicitWidth
    implicitHeight: symbol.implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: tip

    Symbol {
        id: symbol
        anchors.centerIn: parent
        weight: 1.5
        opacity: area.pressed ? 0.6 : 1
    }
    MouseArea {
        id: area
        objectName: "button:" + button.tip
        anchors.fill: parent
        anchors.margins: -3
        hoverEnabled: true
        onClicked: button.clicked()
        ToolTip.visible: containsMouse && button.tip !== ""
        ToolTip.delay: 600
        ToolTip.text: button.tip
    }
}
