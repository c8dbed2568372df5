import QtQuick
import QtQuick.Controls

// The tidy layout's capsule label: a text as written, led by a dot (which
// may glow) or a play triangle, in the style's pill type and padding. `pill`
// is one of the card's tidy pills ({text, mark, glows, ink, bed, tooltip}),
// its colours already the theme's.
Pill {
    id: tidyPill
    property var pill: ({})
    // The text's object name.
    property string textName: "tidyPillText"
    readonly property var style: popover.style.style
    readonly property color ink: pill.ink !== undefined ? pill.ink : "white"

    bed: pill.bed !== undefined ? pill.bed : "transparent"
    padding: style.pillPadding
    implicitHeight: Math.ceil(Math.max(word.implicitHeight, 6)) + padding.top + padding.bottom

    Item {
        objectName: "tidyPillDot"
        visible: tidyPill.pill.mark === "dot"
        anchors.verticalCenter: parent.verticalCenter
        width: 6
        height: 6
        // The glow is drawn as fading rings (no shadow effect in the
        // software renderer); the dot's size is the same either way.
        Repeater {
            model: tidyPill.pill.glows ? 3 : 0
            Rectangle {
                required property int index
                readonly property real spread: 4 * (3 - index) / 3
                anchors.centerIn: parent
                width: 6 + 2 * spread
                height: width
                radius: width / 2
                color: Qt.rgba(tidyPill.ink.r, tidyPill.ink.g, tidyPill.ink.b, 0.9 * 0.22)
            }
        }
        Rectangle { anchors.fill: parent; radius: 3; color: tidyPill.ink }
    }
    Symbol {
        visible: tidyPill.pill.mark === "play"
        anchors.verticalCenter: parent.verticalCenter
        name: "play.fill"
        pixelSize: 7
        color: tidyPill.ink
    }
    Text {
        id: word
        objectName: tidyPill.textName
        anchors.verticalCenter: parent.verticalCenter
        text: tidyPill.pill.text !== undefined ? tidyPill.pill.text : ""
        color: tidyPill.ink
        textFormat: Text.PlainText
        font: Qt.font({ family: tidyPill.style.pill.family, pointSize: tidyPill.style.pill.pointSize,
                        weight: tidyPill.style.pill.weight, letterSpacing: 0.6 })
    }
    HoverHandler { id: hover; enabled: tidyPill.pill.tooltip !== undefined && tidyPill.pill.tooltip !== "" }
    ToolTip.visible: hover.hovered
    ToolTip.delay: 600
    ToolTip.text: tidyPill.pill.tooltip !== undefined ? tidyPill.pill.tooltip : ""
}
