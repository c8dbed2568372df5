import QtQuick
import QtQuick.Controls

// The grey pill of a live row the watcher has not confirmed yet.
Pill {
    id: lastSeen
    readonly property var theme: popover.style.palette

    bed: theme.raised

    GlowDot {
        anchors.verticalCenter: parent.verticalCenter
        ink: lastSeen.theme.textFainter
    }
    PillWord {
        text: qsTr("LAST SEEN")
        color: lastSeen.theme.textFainter
    }
    HoverHandler { id: hover }
    ToolTip.visible: hover.hovered
    ToolTip.delay: 600
    ToolTip.text: qsTr("Last seen live before the app was last open — not yet confirmed")
}
