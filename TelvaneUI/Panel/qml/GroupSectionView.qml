import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One group section: its header and, when open, its cards, held to the
// height the panel allots them (in a scroll area when they need more).
// `section` is the section's row of popover.sections.
Column {
    id: sectionView
    required property var section
    readonly property var style: popover.style.style
    readonly property var theme: popover.style.palette
    readonly property var geometry: style.geometry
    // The classic header; tidy, quiet and dense draw a lighter one from the
    // same values.
    readonly property bool classic: section.headerKind === "classic"
    property real overflowOffset: 0
    spacing: geometry.cardGap

    Item {
        id: header
        objectName: "sectionHeader:" + sectionView.section.sectionId
        width: parent.width
        height: sectionView.geometry.groupHeader - sectionView.geometry.cardGap

        MouseArea {
            objectName: "sectionToggle:" + sectionView.section.sectionId
            width: parent.width - handleBox.width
            height: parent.height
            onClicked: popover.toggleSection(sectionView.section.sectionId)
            Accessible.role: Accessible.Button
            Accessible.name: sectionView.section.title
            Accessible.description: sectionView.section.collapsed ? "collapsed" : "expanded"
        }

        RowLayout {
            anchors.fill: parent
            spacing: 0
            Item {
                Layout.preferredWidth: sectionView.classic ? 24 : 14
                Layout.fillHeight: true
                Symbol {
                    anchors.centerIn: parent
                    name: sectionView.section.collapsed ? "chevron.right" : "chevron.down"
                    pixelSize: 9
                    weight: 2.6
                    color: sectionView.classic ? sectionView.theme.textLabel : sectionView.style.sectionLabelInk
                }
            }
            Item { Layout.preferredWidth: sectionView.classic ? 16 : 4 }
            TrayLabelText {
                id: title
                objectName: "sectionTitle"
                Layout.fillHeight: true
                Layout.preferredWidth: implicitWidth
                Layout.maximumWidth: header.width - 130
                text: sectionView.section.title
                font: sectionView.style.sectionLabel
                pixelScale: sectionView.style.sectionLabelPixelScale
                ink: sectionView.classic ? sectionView.theme.textLabel : sectionView.style.sectionLabelInk
            }
            Item {
                visible: sectionView.section.alertsOff
                Layout.preferredWidth: 8 + noAlerts.implicitWidth
                Layout.fillHeight: true
                PixelText {
                    id: noAlerts
                    x: 8
                    // Its box ends on the title's baseline.
                    y: title.textBaseline - height
                    height: implicitHeight
                    text: "no alerts"
                    ink: sectionView.theme.alertsOffInk
                }
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
            Rectangle {
                objectName: "sectionCount"
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: count.implicitWidth + (sectionView.classic ? 20 : 8)
                implicitHeight: count.implicitHeight + (sectionView.classic ? 6 : 2)
                radius: height / 2
                color: sectionView.classic ? sectionView.theme.countCapsule : "transparent"
                Text {
                    id: count
                    anchors.centerIn: parent
                    text: sectionView.section.count
                    color: sectionView.classic ? sectionView.theme.countInk : sectionView.theme.textDim
                    font.pixelSize: sectionView.classic ? 11 : 10
                    font.weight: Font.Bold
                }
            }
            Item {
                id: handleBox
                Layout.preferredWidth: 24
                // A fixed box sets the row's least height: never past a short header (tidy's is 16).
                Layout.preferredHeight: Math.min(20, header.height)
                Symbol {
                    visible: sectionView.section.movable
                    anchors.centerIn: parent
                    name: "line.3.horizontal"
                    pixelSize: 11
                    weight: 2.2
                    color: sectionView.section.dragging ? sectionView.theme.handleInkDragging
                                                        : sectionView.theme.handleInk
                }
                // The group drag: recognised after 2 pt, measured on screen
                // since the section itself moves under the pointer.
                MouseArea {
                    objectName: "dragHandle:" + sectionView.section.sectionId
                    enabled: sectionView.section.movable
                    anchors.fill: parent
                    preventStealing: true
                    property point start
                    property bool moving: false
                    onPressed: (mouse) => { start = mapToGlobal(mouse.x, mouse.y); moving = false }
                    onPositionChanged: (mouse) => {
                        const at = mapToGlobal(mouse.x, mouse.y)
                        if (!moving && Math.hypot(at.x - start.x, at.y - start.y) < 2) return
                        moving = true
                        popover.groupDragChanged(sectionView.section.sectionId, at.y - start.y)
                    }
                    onReleased: if (moving) popover.groupDragEnded()
                    onCanceled: if (moving) popover.groupDragEnded()
                    HoverHandler { id: handleHover }
                    ToolTip.visible: handleHover.hovered && sectionView.section.movable
                    ToolTip.delay: 600
                    ToolTip.text: "Drag to reorder groups"
                }
            }
        }
    }

    Column {
        objectName: "cardStack"
        visible: sectionView.section.open && !sectionView.section.scrolls
        width: parent.width
        spacing: sectionView.geometry.cardGap
        Repeater {
            model: parent.visible ? sectionView.section.cards : null
            delegate: ChannelCard { width: sectionView.width }
        }
    }

    OverflowScroll {
        id: overflow
        objectName: "overflowScroll"
        visible: sectionView.section.open && sectionView.section.scrolls
        width: parent.width
        cap: sectionView.section.allotted
        spacing: sectionView.geometry.cardGap
        onScrolled: (offset) => sectionView.overflowOffset = offset
        Repeater {
            model: parent.visible ? sectionView.section.cards : null
            delegate: CardSlot {
                width: sectionView.width
                viewTop: overflow.viewTop
                viewHeight: overflow.cap
            }
        }
    }
}
