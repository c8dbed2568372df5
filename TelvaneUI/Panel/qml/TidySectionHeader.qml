import QtQuick
import QtQuick.Layouts

// The tidy section header, which the dense layout shows too: the title,
// the count, "no alerts" for a group whose alerts are off, and the
// chevron, in the style's section type, inside the click-or-drag shell.
DraggableSectionHeader {
    id: header
    property string label
    property int count: 0
    property bool alertsOff: false
    readonly property var style: popover.style.style
    readonly property var theme: popover.style.palette

    height: style.geometry.groupHeader - style.geometry.cardGap

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: header.style.copyPadding.leading
        anchors.rightMargin: header.style.copyPadding.trailing
        spacing: 8
        TrayLabelText {
            objectName: "sectionTitle"
            // A long title gives way first; the count and the chevron stay.
            Layout.fillWidth: true
            Layout.maximumWidth: implicitWidth
            Layout.fillHeight: true
            clip: true
            text: header.label
            font: header.style.sectionLabel
            pixelScale: header.style.sectionLabelPixelScale
            ink: header.style.sectionLabelInk
        }
        TrayLabelText {
            objectName: "sectionCount"
            Layout.preferredWidth: implicitWidth
            Layout.fillHeight: true
            text: header.count
            font: header.style.sectionLabel
            pixelScale: header.style.sectionLabelPixelScale
            ink: header.theme.textDim
        }
        TrayLabelText {
            objectName: "noAlerts"
            visible: header.alertsOff
            Layout.preferredWidth: implicitWidth
            Layout.fillHeight: true
            text: "no alerts"
            font: header.style.sectionLabel
            pixelScale: header.style.sectionLabelPixelScale
            ink: header.theme.textDim
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
        Symbol {
            objectName: "sectionChevron"
            Layout.alignment: Qt.AlignVCenter
            name: header.collapsed ? "chevron.right" : "chevron.down"
            pixelSize: 9
            weight: 2.6
            color: header.theme.textDim
        }
    }
}
