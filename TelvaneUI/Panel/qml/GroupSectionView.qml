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
    property real overflowOffset: 0
    spacing: geometry.cardGap

    // The header by layout: one slot per layout, in the order classic, tidy, quiet, dense.
    Loader {
        id: header
        objectName: "sectionHeader:" + sectionView.section.sectionId
        width: parent.width
        height: sectionView.geometry.groupHeader - sectionView.geometry.cardGap
        sourceComponent: [classicHeader, tidyHeader, quietHeader, tidyHeader][sectionView.style.layout]
    }
    Component {
        id: classicHeader
        ClassicSectionHeader { section: sectionView.section }
    }
    // The tidy header, which the dense layout shows too.
    Component {
        id: tidyHeader
        TidySectionHeader {
            areaName: "sectionToggle:" + sectionView.section.sectionId
            label: sectionView.section.title
            count: sectionView.section.count
            alertsOff: sectionView.section.alertsOff
            collapsed: sectionView.section.collapsed
            isMovable: sectionView.section.movable
            onToggle: popover.toggleSection(sectionView.section.sectionId)
            onDragChanged: (translation) => popover.groupDragChanged(sectionView.section.sectionId, translation.y)
            onDragEnded: popover.groupDragEnded()
        }
    }
    Component {
        id: quietHeader
        QuietSectionHeader {
            areaName: "sectionToggle:" + sectionView.section.sectionId
            label: sectionView.section.title
            count: sectionView.section.count
            alertsOff: sectionView.section.alertsOff
            collapsed: sectionView.section.collapsed
            isMovable: sectionView.section.movable
            onToggle: popover.toggleSection(sectionView.section.sectionId)
            onDragChanged: (translation) => popover.groupDragChanged(sectionView.section.sectionId, translation.y)
            onDragEnded: popover.groupDragEnded()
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
                placed: overflow.placed
            }
        }
    }
}
