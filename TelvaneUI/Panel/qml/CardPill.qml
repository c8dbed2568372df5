import QtQuick

// The pill at the top right of a card's thumbnail, as the card's state
// chooses it: a history or upload badge, the last-seen pill, or the status.
Item {
    id: choice
    property var card
    property real cornerRadius: -1
    readonly property var style: popover.style.style
    readonly property Item shown: card.pillKind === "status" ? status
                                  : card.pillKind === "lastSeen" ? lastSeen : upload

    implicitWidth: shown.implicitWidth
    implicitHeight: shown.implicitHeight

    StatusPill {
        id: status
        visible: choice.shown === status
        word: choice.card.pillWord
        tone: choice.card.pillTone
        phase: choice.card.pillPhase
        cornerRadius: choice.cornerRadius
        padding: choice.style.pillPadding
    }
    LastSeenPill {
        id: lastSeen
        visible: choice.shown === lastSeen
        cornerRadius: choice.cornerRadius
        padding: choice.style.pillPadding
    }
    UploadPill {
        id: upload
        visible: choice.shown === upload
        text: choice.card.badge
        cornerRadius: choice.cornerRadius
        padding: choice.style.pillPadding
    }
}
