import QtQuick

// "Watch", "PiP" and "Tweet" on the stream the card shows; each is usable
// only when its chip is.
Row {
    id: buttons
    property var card
    spacing: popover.style.style.buttonGap

    CardButton {
        kind: "accent"
        text: qsTr("Watch")
        enabled: buttons.card.chips.watch
        onClicked: buttons.card.press("watch")
    }
    CardButton {
        text: qsTr("PiP")
        enabled: buttons.card.chips.pip
        onClicked: buttons.card.press("pip")
    }
    CardButton {
        text: qsTr("Tweet")
        tip: qsTr("Draft a post on X")
        enabled: buttons.card.chips.tweet
        onClicked: buttons.card.press("tweet")
    }
}
