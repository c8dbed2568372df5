import QtQuick
import QtQuick.Layouts

// The footer: add or cancel the add bar, clear alerts, settings, the
// version and quit, in a row padded by the layout's gutter (12 pt in the
// classic layout) and as tall as its geometry's footer. Behind it lies the
// grab strip: every point not on a button takes hold of the panel.
Item {
    id: footer
    objectName: "footer"
    readonly property var theme: popover.style.palette
    readonly property var style: popover.style.style
    height: style.geometry.footer

    MouseArea {
        id: grabStrip
        objectName: "grabStrip"
        anchors.fill: parent
        cursorShape: popover.grabShowsOpenHand ? Qt.OpenHandCursor : Qt.ArrowCursor
        onPressed: popover.grabPressed()
        onPositionChanged: popover.grabMoved()
        onReleased: popover.grabReleased()
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: footer.style.gutter
        anchors.rightMargin: footer.style.gutter
        spacing: 8
        NativeTextButton {
            text: popover.adding ? "Cancel" : "Add channel"
            tint: footer.theme.textChromeNS
            onClicked: popover.toggleAdding()
        }
        NativeTextButton {
            text: "Clear"
            tint: footer.theme.textChromeNS
            onClicked: popover.clearAlerts()
        }
        NativeTextButton {
            text: "Settings"
            tint: footer.theme.textChromeNS
            onClicked: popover.openSettings()
        }
        Text {
            objectName: "versionLabel"
            text: popover.versionLabel
            color: footer.theme.textDim
            font.pixelSize: 10
            font.weight: Font.Medium
            maximumLineCount: 1
            Layout.minimumWidth: implicitWidth
        }
        Item { Layout.fillWidth: true }
        NativeTextButton {
            text: "Quit"
            tint: footer.theme.dangerNS
            onClicked: popover.quit()
        }
    }
}
