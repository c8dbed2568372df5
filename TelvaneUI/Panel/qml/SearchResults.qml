import QtQuick
import QtQuick.Controls
import Telvane.Panel

// The channel search floating above the add bar: its status line, or the
// found channels with a follow box each. Ticking one follows it into the
// group chosen in the bar. It takes no room in the panel.
Item {
    id: box
    objectName: "searchResults"
    readonly property var search: popover.channelSearch
    readonly property var theme: popover.style.palette
    readonly property bool paper: popover.style.paper
    readonly property int limit: popover.searchVisibleRows
    // Read again whenever the rows change.
    readonly property bool scrolls: search.count > 0 && search.listScrolls(limit)
    readonly property color backdrop: paper ? Qt.rgba(0, 0, 0, 0.048) : Qt.rgba(1, 1, 1, 0.08)

    visible: popover.adding && search.phase !== "idle"
    height: Math.ceil(content.implicitHeight) + 12

    // The shadow, black at 0.35 blurred 8 pt and 2 pt up, in rings (the
    // software renderer has no blur): stacked, they fall off from half the
    // opacity at the edge to nothing 8 pt out, as the blur does.
    Repeater {
        model: 5
        Rectangle {
            required property int index
            readonly property real spread: (index + 1) * 1.6
            x: -spread
            y: -spread - 2
            width: box.width + 2 * spread
            height: box.height + 2 * spread
            radius: 10 + spread
            color: Qt.rgba(0, 0, 0, 1 - Math.pow(1 - 0.35 / 2, 1 / 5))
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: box.theme.card
        border.width: 1
        border.color: box.paper ? Qt.rgba(0, 0, 0, 0.048) : Qt.rgba(1, 1, 1, 0.08)
    }

    Column {
        id: content
        x: 10
        y: 6
        width: parent.width - 20
        spacing: 4

        Text {
            objectName: "searchStatus"
            visible: text !== ""
            width: parent.width
            text: box.search.statusLine
            color: box.theme.textDim
            font.pixelSize: 11
            font.weight: Font.Medium
            elide: Text.ElideRight
        }

        Flickable {
            id: list
            visible: box.search.count > 0
            width: parent.width
            height: box.search.count > 0 ? box.search.listHeight(box.limit) : 0
            contentHeight: rows.height
            clip: true
            interactive: box.scrolls
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
                policy: box.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                contentItem: Rectangle {
                    implicitWidth: 4
                    radius: 2
                    color: box.theme.textFaint
                }
            }

            Column {
                id: rows
                width: list.width - (box.scrolls ? 10 : 0)
                Repeater {
                    model: box.search
                    delegate: Item {
                        id: pick
                        required property int index
                        required property string title
                        required property string detail
                        required property string initial
                        required property var avatar
                        required property bool followed
                        required property string tooltip
                        objectName: "pick:" + title
                        width: rows.width
                        height: 34

                        Row {
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width
                            spacing: 8

                            // The follow box: ticked and dimmed once followed.
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 14
                                height: 14
                                radius: 4
                                opacity: pick.followed ? 0.6 : 1
                                color: pick.followed ? box.theme.accent
                                                     : area.containsMouse ? box.backdrop : "transparent"
                                border.width: pick.followed ? 0 : 1
                                border.color: box.theme.textDim
                                Symbol {
                                    anchors.centerIn: parent
                                    visible: pick.followed
                                    name: "checkmark"
                                    pixelSize: 10
                                    weight: 3
                                    color: box.theme.inkOnAccent
                                }
                            }

                            Item {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 24
                                height: 24
                                Rectangle {
                                    anchors.fill: parent
                                    radius: 12
                                    color: box.backdrop
                                    Text {
                                        anchors.centerIn: parent
                                        text: pick.initial
                                        color: box.theme.textSecondary
                                        font.pixelSize: 11
                                        font.weight: Font.Bold
                                    }
                                }
                                RoundPicture {
                                    anchors.fill: parent
                                    image: pick.avatar
                                }
                            }

                            Column {
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 14 - 24 - 2 * parent.spacing
                                spacing: 1
                                Text {
                                    width: parent.width
                                    text: pick.title
                                    color: pick.followed ? box.theme.textSecondary : box.theme.textPrimary
                                    font.pixelSize: 12
                                    font.weight: Font.DemiBold
                                    elide: Text.ElideRight
                                }
                                Text {
                                    width: parent.width
                                    text: pick.detail
                                    color: box.theme.textDim
                                    font.pixelSize: 10
                                    font.weight: Font.Medium
                                    elide: Text.ElideRight
                                }
                            }
                        }

                        MouseArea {
                            id: area
                            objectName: "follow:" + pick.title
                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: pick.followed ? Qt.ArrowCursor : Qt.PointingHandCursor
                            onClicked: if (!pick.followed) popover.followPick(pick.index)
                        }
                        ToolTip.visible: area.containsMouse
                        ToolTip.delay: 600
                        ToolTip.text: pick.tooltip
                    }
                }
            }
        }
    }
}
