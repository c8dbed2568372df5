import QtQuick

// The small "SHORTS" tag on the thumbnail of a card in a shorts section.
Pill {
    id: shorts
    readonly property var theme: popover.style.palette

    bed: Qt.rgba(theme.raised.r, theme.raised.g, theme.raised.b, theme.raised.a * 0.88)
    padding: ({ top: 2.5, leading: 6, bottom: 2.5, trailing: 6 })

    PillWord {
        text: qsTr("SHORTS")
        size: 8
        font.letterSpacing: 0.8
        color: Qt.rgba(shorts.theme.readableInk.r, shorts.theme.readableInk.g, shorts.theme.readableInk.b, 0.85)
    }
}
