import QtQuick
import QtQuick.Controls

// One of the pager's arrows over a card's thumbnail: a chevron in a dark
// disc, brighter while the pointer is over the media; its click area is
// 26 pt wide and as tall as the media.
Item {
    id: arrow
    property bool next: true
    property bool hovering: false
    signal clicked()

    width: 26
    Accessible.role: Accessible.Button
    Accessible.name: tip.text

    // The disc's shadow: black at 55 %, 1 pt down.
    Rectangle {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: 1
        width: 23; height: 23; radius: 11.5
        color: Qt.rgba(0, 0, 0, 0.55 * 0.35)
    }
    Rectangle {
        anchors.centerIn: parent
        width: 21; height: 21; radius: 10.5
        color: Qt.rgba(0, 0, 0, arrow.hovering ? 0.66 : 0.5)
        border.width: 0.5
        border.color: Qt.rgba(1, 1, 1, 0.22)
        Symbol {
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: arrow.next ? 0.5 : -0.5
            name: arrow.next ? "chevron.right" : "chevron.left"
            pixelSize: 13
            weight: 3
            color: "white"
            opacity: arrow.hovering ? 1 : 0.92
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
