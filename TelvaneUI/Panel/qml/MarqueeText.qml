import QtQuick
import Telvane.Panel

// One line of text (a card's title) in an 18 pt box as wide as offered:
// whole when it fits, else cut with "…"; while the pointer rests on it, a
// line more than 8 pt too long glides left to show its end, rests, glides
// back and rests, for as long as the pointer stays.
Item {
    id: marquee
    property string text
    property font font: popover.style.style.title
    property color ink: popover.style.palette.textPrimary
    // What lies behind the box: the moving line fades into it over its first points.
    property color ground: popover.style.style.cardBed
    property alias reduceMotion: line.reduceMotion

    implicitHeight: line.boxHeight
    height: line.boxHeight
    clip: true

    MarqueeLine {
        id: line
        textWidth: measure.advanceWidth
        boxWidth: marquee.width
        hovering: hover.hovered
    }
    HoverHandler { id: hover }

    TextMetrics {
        id: measure
        font: marquee.font
        text: marquee.text
    }
    Text {
        objectName: "title"
        visible: !line.moves
        width: marquee.width
        anchors.verticalCenter: parent.verticalCenter
        text: marquee.text
        font: marquee.font
        color: marquee.ink
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    Text {
        visible: line.moves
        x: line.offset
        anchors.verticalCenter: parent.verticalCenter
        text: marquee.text
        font: marquee.font
        color: marquee.ink
    }
    // Text gliding out past the leading edge fades (35 % at the edge, whole
    // 7 pt in) before it is cut.
    Rectangle {
        visible: line.moves
        width: line.fadeWidth
        height: parent.height
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop {
                position: 0
                color: Qt.rgba(marquee.ground.r, marquee.ground.g, marquee.ground.b, 1 - line.fadeOpacity)
            }
            GradientStop { position: 1; color: Qt.rgba(marquee.ground.r, marquee.ground.g, marquee.ground.b, 0) }
        }
    }
    Timer {
        interval: line.frameMilliseconds
        repeat: true
        running: line.moves
        onTriggered: line.tick()
    }
}
