import QtQuick

// The small buttons at the end of a card's header: mark-as-seen for an
// upload that can be marked, then remove-or-hide (never on a history row).
Row {
    id: actions
    property var card
    readonly property var theme: popover.style.palette
    spacing: 6

    SymbolButton {
        visible: actions.card.showsMarkSeen
        name: "checkmark.circle"
        pixelSize: 13
        color: Qt.rgba(actions.theme.accent.r, actions.theme.accent.g, actions.theme.accent.b, 0.75)
        tip: qsTr("Mark as seen")
        onClicked: actions.card.press("seen")
    }
    SymbolButton {
        visible: actions.card.showsRemove
        name: "minus.circle"
        pixelSize: 13
        color: Qt.rgba(actions.theme.readableInk.r, actions.theme.readableInk.g, actions.theme.readableInk.b, 0.35)
        tip: qsTr("Remove or hide")
        onClicked: actions.card.press("remove")
    }
}
