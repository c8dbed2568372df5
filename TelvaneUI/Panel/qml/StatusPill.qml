import QtQuick

// A channel's state in a word: a glowing dot and the upper-case word
// ("LIVE", a countdown, "IDLE"), inked by the word's tone on a bed chosen by
// the phase. The word comes from CardStatusWord; this only draws it.
Pill {
    id: status
    property string word
    property string tone: "quiet"  // "live", "accent", "quiet"
    property int phase: 0          // offline, upcoming, live, ended
    readonly property var theme: popover.style.palette
    readonly property color ink: tone === "live" ? theme.live : tone === "accent" ? theme.accent : theme.textFainter

    bed: phase === 1 ? theme.accentWash : phase === 2 ? theme.liveWash : theme.raised

    GlowDot {
        anchors.verticalCenter: parent.verticalCenter
        ink: status.ink
        blur: status.phase === 2 ? 4 : 2
    }
    PillWord {
        objectName: "statusWord"
        text: status.word
        color: status.ink
    }
}
