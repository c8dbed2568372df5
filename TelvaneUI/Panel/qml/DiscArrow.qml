import QtQuick
import QtQuick.Controls

// A pager arrow of the quiet and tidy cards: a chevron on a 24 pt disc of
// the ground colour, in a strip as tall as the thumbnail that takes the
// click.
Item {
    id: arrow
    property bool next: true
    property real fillOpacity: 0.8
    readonly property var theme: popover.style.palette
    signal clicked()

    width: 24
    Accessible.role: Accessible.Button
    Accessible.name: tip.text

    Rectangle {
        anchors.centerIn: parent
        width: 24; height: 24; radius: 12
        color: Qt.rgba(arrow.theme.ground.r, arrow.theme.ground.g, arrow.theme.ground.b, arrow.fillOpacity)
        Symbol {
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: arrow.next ? 0.5 : -0.5
            name: arrow.next ? "chevron.right" : "chevron.left"
            pixelSize: 11
            weight: 3
            color: arrow.theme.textPrimary
        }
    }
    MouseArea {
        objectName: arrow.next ? "pager:next" : "pager:previous"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: arrow.clicked()
        ToolTip {
            id: tip
            visible: parent.containsMouse
            delay: 600
            text: arrow.next ? qsTr("Next live stream") : qsTr("Previous live stream")
        }
    }
}
