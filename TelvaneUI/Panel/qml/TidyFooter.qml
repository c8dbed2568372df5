import QtQuick
import QtQuick.Layouts

// The tidy footer: add or cancel the add bar, clear alerts, settings, the
// version and quit, 16 pt apart inside the style's gutter.
RowLayout {
    id: row
    readonly property var style: popover.style.style
    readonly property var theme: popover.style.palette
    spacing: 16

    TrayFooterButton {
        title: popover.adding ? "Cancel" : "Add channel"
        ink: row.theme.textChrome
        Layout.minimumWidth: implicitWidth
        onClicked: popover.toggleAdding()
    }
    TrayFooterButton {
        title: "Clear"
        ink: row.theme.textChrome
        Layout.minimumWidth: implicitWidth
        onClicked: popover.clearAlerts()
    }
    TrayFooterButton {
        title: "Settings"
        ink: row.theme.textChrome
        Layout.minimumWidth: implicitWidth
        onClicked: popover.openSettings()
    }
    Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
    FooterVersion {}
    TrayFooterButton {
        title: "Quit"
        ink: row.theme.danger
        Layout.minimumWidth: implicitWidth
        onClicked: popover.quit()
    }
}
