import QtQuick

// Shown in place of the sections while no channel has a row: the line that
// says so and two buttons, centred in 84 pt (or the room the window leaves).
Item {
    id: empty
    readonly property var theme: popover.style.palette
    height: 84

    Column {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 32)
        spacing: 4
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "No channels yet"
            color: empty.theme.textSecondary
            font.pixelSize: 13
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 4
            NativeTextButton {
                text: "Add a channel"
                tint: empty.theme.accentNS
                onClicked: if (!popover.adding) popover.toggleAdding()
            }
            NativeTextButton {
                text: "Run setup again"
                tint: empty.theme.textChromeNS
                onClicked: popover.runSetup()
            }
        }
    }
}
