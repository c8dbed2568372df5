import QtQuick
import QtQuick.Layouts

// The dense footer: add or cancel the add bar, settings, the version and
// quit, 16 pt apart; no "Clear". Its slot insets it by the gutter and the
// copy padding.
RowLayout {
    id: row
    readonly property var theme: popover.style.palette
    spacing: 16

    TrayFooterButton {
        title: popover.adding ? "Cancel" : "Add channel"
        ink: row.theme.textChrome
        Layout.minimumWidth: implicitWidth
        onClicked: popover.toggleAdding()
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
