import QtQuick

// The container of a dense card: it fills the row, follows the pointer and
// shows the card bed (and the style's card edge, when it has one) while the
// card is hovered or lifted. The content sits inside the style's copy padding.
Item {
    id: row
    property bool lifted: false
    readonly property bool hovering: hover.hovered
    readonly property bool showsBed: hovering || lifted
    default property alias content: inner.data
    readonly property var style: popover.style.style

    Rectangle {
        objectName: "cardBed"
        anchors.fill: parent
        visible: row.showsBed
        color: row.style.cardBed
        radius: row.style.cardRadius
    }
    Rectangle {
        anchors.fill: parent
        visible: row.showsBed && row.style.cardEdge !== undefined && row.style.cardEdge.a > 0
        color: "transparent"
        radius: row.style.cardRadius
        border.width: 1
        border.color: row.style.cardEdge !== undefined ? row.style.cardEdge : "transparent"
    }
    Item {
        id: inner
        anchors.fill: parent
        anchors.topMargin: row.style.copyPadding.top
        anchors.leftMargin: row.style.copyPadding.leading
        anchors.bottomMargin: row.style.copyPadding.bottom
        anchors.rightMargin: row.style.copyPadding.trailing
    }
    HoverHandler { id: hover }
}
