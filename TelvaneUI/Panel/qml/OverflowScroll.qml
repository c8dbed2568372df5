import QtQuick

// The capped scroll area of a section whose cards do not fit: `cap` tall,
// scrolled by the wheel, with a slim indicator at its top-right corner in
// place of scroll bars. Reports how far its content is scrolled.
Item {
    id: area
    property real cap
    default property alias content: column.data
    property alias spacing: column.spacing
    signal scrolled(real offset)
    readonly property real viewTop: flick.contentY
    // Until the column first places its content, every slot sits at the top
    // and would count as near: nothing is built before then.
    property bool placed: false

    height: cap
    clip: true
    readonly property var thin: popover.scroller(cap, column.height, -flick.contentY)

    Flickable {
        id: flick
        objectName: "overflowFlick"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height
        interactive: false
        boundsBehavior: Flickable.StopAtBounds
        Column {
            id: column
            width: flick.width
            onPositioningComplete: area.placed = true
        }
        onContentYChanged: area.scrolled(area.thin.offset)
    }
    // Mouse drags belong to the cards; only the wheel scrolls.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        onWheel: (wheel) => {
            const step = wheel.pixelDelta.y !== 0 ? wheel.pixelDelta.y : wheel.angleDelta.y / 120 * 40
            flick.contentY = Math.max(0, Math.min(flick.contentHeight - flick.height, flick.contentY - step))
        }
    }

    Item {
        objectName: "overflowIndicator"
        x: area.width - 3 - width
        y: 6
        width: 3
        height: area.thin.track
        Rectangle {
            width: 3; height: area.thin.track; radius: 1.5
            color: popover.style.palette.scrollTrack
        }
        Rectangle {
            objectName: "overflowThumb"
            y: area.thin.thumbY
            width: 3; height: area.thin.thumb; radius: 1.5
            color: popover.style.palette.scrollThumb
        }
    }
}
