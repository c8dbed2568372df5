import QtQuick
import QtQuick.Layouts

// The quiet layout's footer: one line of text buttons ("Add channel" or
// "Cancel", "Settings"), the version, and "Quit" at the end, padded by the
// gutter and as tall as the geometry's footer.
Item {
    id: bar
    objectName: "quietFooterBar"
    readonly property var style: popover.style.style
    readonly property var theme: popover.style.palette
    implicitHeight: style.geometry.footer

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: bar.style.gutter
        anchors.rightMargin: bar.style.gutter
        spacing: 18
        TrayFooterButton {
            title: popover.adding ? "Cancel" : "Add channel"
            ink: bar.theme.textChrome
            size: 12
            weight: Font.DemiBold
            onClicked: popover.toggleAdding()
        }
        TrayFooterButton {
            title: "Settings"
            ink: bar.theme.textChrome
            size: 12
            weight: Font.DemiBold
            onClicked: popover.openSettings()
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
        Text {
            objectName: "versionLabel"
            text: popover.versionLabel
            textFormat: Text.PlainText
            color: bar.theme.textDim
            font.pointSize: 12 * 0.75
            font.weight: Font.Medium
            maximumLineCount: 1
            Layout.minimumWidth: implicitWidth
        }
        TrayFooterButton {
            title: "Quit"
            ink: bar.theme.danger
            size: 12
            weight: Font.DemiBold
            onClicked: popover.quit()
        }
    }
}
