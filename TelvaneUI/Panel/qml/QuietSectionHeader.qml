import QtQuick
import QtQuick.Layouts

// The quiet layout's section header: the title in the style's section
// type, the number of channels, "no alerts" when the group's alerts are
// off, and the chevron at the trailing edge; a click opens or closes the
// section and a drag moves the group (the shared header shell decides).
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
        spacing: 8
        TrayLabelText {
            id: title
            objectName: "sectionTitle"
            Layout.fillHeight: true
            Layout.preferredWidth: implicitWidth
            Layout.maximumWidth: header.width - 140
            text: header.label
            font: header.style.sectionLabel
            pixelScale: header.style.sectionLabelPixelScale
            ink: header.style.sectionLabelInk
        }
        TrayLabelText {
            id: count
            objectName: "sectionCount"
            Layout.fillHeight: true
            Layout.preferredWidth: implicitWidth
            text: String(header.count)
            font: header.style.sectionLabel
            pixelScale: header.style.sectionLabelPixelScale
            ink: header.theme.textDim
        }
        Item {
            visible: header.alertsOff
            Layout.fillHeight: true
            Layout.preferredWidth: noAlerts.implicitWidth
            // On the title's baseline.
            Text {
                id: noAlerts
                objectName: "noAlerts"
                y: title.textBaseline - baselineOffset
                text: "no alerts"
                color: header.theme.textDim
                font.pointSize: 11.5 * 0.75
                font.weight: Font.Medium
                maximumLineCount: 1
            }
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
        Symbol {
            objectName: "sectionChevron"
            Layout.alignment: Qt.AlignVCenter
            name: header.collapsed ? "chevron.right" : "chevron.down"
            pixelSize: 10
            weight: 2.6
            color: header.theme.textDim
        }
    }
}
