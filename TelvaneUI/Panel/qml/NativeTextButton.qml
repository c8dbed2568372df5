import QtQuick

// A borderless text button in an exact font and tint. It asks for the
// title's width rounded up plus 12 pt, and 28 pt of height.
Item {
    id: button
    property alias text: label.text
    property color tint
    property real pixelSize: 11
    property int weight: Font.Bold
    signal clicked()

    implicitWidth: Math.ceil(label.implicitWidth) + 12
    implicitHeight: 28

    Text {
        id: label
        anchors.centerIn: parent
        color: button.tint
        opacity: area.pressed ? 0.55 : 1
        font.pixelSize: button.pixelSize
        font.weight: button.weight
    }
    MouseArea {
        id: area
        objectName: "button:" + label.text
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
