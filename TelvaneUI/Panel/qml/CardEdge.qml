import QtQuick

// Over a quiet or tidy card: its rounded corners over square content (none
// where the bed is the ground, as there are no corners to see) and, when
// the style has one, its 1 pt edge.
Item {
    id: edge
    readonly property var style: popover.style.style

    CornerMask {
        anchors.fill: parent
        radius: edge.style.cardBed.a > 0 && !Qt.colorEqual(edge.style.cardBed, edge.style.ground)
                ? edge.style.cardRadius : 0
        color: edge.style.ground
    }
    Rectangle {
        anchors.fill: parent
        visible: edge.style.cardEdge !== undefined && edge.style.cardEdge.a > 0
        color: "transparent"
        radius: edge.style.cardRadius
        border.width: 1
        border.color: edge.style.cardEdge !== undefined ? edge.style.cardEdge : "transparent"
    }
}
