import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The classic section header: the chevron, the upper-cased title, "no
// alerts", the count in its capsule and the group's drag handle. A click
// opens or closes the section; the handle reorders the groups.
Item {
    id: header
    required property var section
    readonly property var style: popover.style.style
    readonly property var theme: popover.style.palette
    readonly property var geometry: style.geometry

    MouseArea {
        objectName: "sectionToggle:" + header.section.sectionId
        width: parent.width - handleBox.width
        height: parent.height
        onClicked: popover.toggleSection(header.section.sectionId)
        Accessible.role: Accessible.Button
        Accessible.name: header.section.title
        Accessible.description: header.section.collapsed ? "collapsed" : "expanded"
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0
        Item {
            Layout.preferredWidth: 24
            Layout.fillHeight: true
            Symbol {
                anchors.centerIn: parent
                name: header.section.collapsed ? "chevron.right" : "chevron.down"
                pixelSize: 9
                weight: 2.6
                color: header.theme.textLabel
            }
        }
        Item { Layout.preferredWidth: 16 }
        TrayLabelText {
            id: title
            objectName: "sectionTitle"
            Layout.fillHeight: true
            Layout.preferredWidth: implicitWidth
            Layout.maximumWidth: header.width - 130
            text: header.section.title
            font: header.style.sectionLabel
            pixelScale: header.style.sectionLabelPixelScale
            ink: header.theme.textLabel
        }
        Item {
            visible: header.section.alertsOff
            Layout.preferredWidth: 8 + noAlerts.implicitWidth
            Layout.fillHeight: true
            PixelText {
                id: noAlerts
                x: 8
                // Its box ends on the title's baseline.
                y: title.textBaseline - height
                height: implicitHeight
                text: "no alerts"
                ink: header.theme.alertsOffInk
            }
        }
        Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
        Rectangle {
            objectName: "sectionCount"
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: count.implicitWidth + 20
            implicitHeight: count.implicitHeight + 6
            radius: height / 2
            color: header.theme.countCapsule
            Text {
                id: count
                anchors.centerIn: parent
                text: header.section.count
                color: header.theme.countInk
                font.pixelSize: 11
                font.weight: Font.Bold
            }
        }
        Item {
            id: handleBox
            Layout.preferredWidth: 24
            // A fixed box sets the row's least height: never past the header.
            Layout.preferredHeight: Math.min(20, header.height)
            Symbol {
                visible: header.section.movable
                anchors.centerIn: parent
                name: "line.3.horizontal"
                pixelSize: 11
                weight: 2.2
                color: header.section.dragging ? header.theme.handleInkDragging : header.theme.handleInk
            }
            // The group drag: recognised after 2 pt, measured on screen
            // since the section itself moves under the pointer.
            MouseArea {
                objectName: "dragHandle:" + header.section.sectionId
                enabled: header.section.movable
                anchors.fill: parent
                preventStealing: true
                property point start
                property bool moving: false
                onPressed: (mouse) => { start = mapToGlobal(mouse.x, mouse.y); moving = false }
                onPositionChanged: (mouse) => {
                    const at = mapToGlobal(mouse.x, mouse.y)
                    if (!moving && Math.hypot(at.x - start.x, at.y - start.y) < 2) return
                    moving = true
                    popover.groupDragChanged(header.section.sectionId, at.y - start.y)
                }
                onReleased: if (moving) popover.groupDragEnded()
                onCanceled: if (moving) popover.groupDragEnded()
                HoverHandler { id: handleHover }
                ToolTip.visible: handleHover.hovered && header.section.movable
                ToolTip.delay: 600
                ToolTip.text: "Drag to reorder groups"
            }
        }
    }
}
