import QtQuick
import QtQuick.Layouts

// The classic footer: add or cancel the add bar, clear alerts, settings,
// the version and quit. Its slot sets its margins.
RowLayout {
    id: row
    readonly property var theme: popover.style.palette
    spacing: 8

    NativeTextButton {
        text: popover.adding ? "Cancel" : "Add channel"
        tint: row.theme.textChromeNS
        onClicked: popover.toggleAdding()
    }
    NativeTextButton {
        text: "Clear"
        tint: row.theme.textChromeNS
        onClicked: popover.clearAlerts()
    }
    NativeTextButton {
        text: "Settings"
        tint: row.theme.textChromeNS
        onClicked: popover.openSettings()
    }
    Text {
        objectName: "versionLabel"
        text: popover.versionLabel
        color: row.theme.textDim
        font.pixelSize: 10
        font.weight: Font.Medium
        maximumLineCount: 1
        Layout.minimumWidth: implicitWidth
    }
    Item { Layout.fillWidth: true }
    NativeTextButton {
        text: "Quit"
        tint: row.theme.dangerNS
        onClicked: popover.quit()
    }
}
