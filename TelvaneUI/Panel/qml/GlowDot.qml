import QtQuick

// A 6 pt dot in its ink with a soft glow of the ink at 90 % (blur 2 pt, or
// 4 pt for a live dot), drawn as fading rings: the software renderer has no
// shadow effect.
Item {
    id: dot
    property color ink
    property real blur: 2
    implicitWidth: 6
    implicitHeight: 6

    Repeater {
        model: 3
        Rectangle {
            required property int index
            readonly property real spread: dot.blur * (3 - index) / 3 * 1.5
            anchors.centerIn: parent
            width: 6 + 2 * spread
            height: width
            radius: width / 2
            color: Qt.rgba(dot.ink.r, dot.ink.g, dot.ink.b, dot.ink.a * 0.9 * 0.22)
        }
    }
    Rectangle {
        anchors.fill: parent
        radius: 3
        color: dot.ink
    }
}
