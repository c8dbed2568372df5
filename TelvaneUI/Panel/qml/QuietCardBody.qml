import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Telvane.Panel

// The quiet card: an offline row is one line with the name (and "· caught
// up" outside live-stream groups); any other row is a 16:9 picture with
// the words beside it: the status line, a title of up to two lines and a
// count line. The buttons, the pager's arrows and the compact row's
// buttons show only while the pointer is over the card; the count line
// gives way to "Watch", "PiP" and "Tweet" in its place.
Item {
    id: body
    property var card
    readonly property var style: popover.style.style
    readonly property var theme: popover.style.palette
    readonly property var look: card.quietLook
    readonly property bool hovering: card.hoveringMedia

    HoverHandler { onHoveredChanged: body.card.hoveringMedia = hovered }

    Rectangle {
        objectName: "cardBed"
        anchors.fill: parent
        color: body.style.cardBed
        radius: body.style.cardRadius
    }

    // One grab for the changes of one turn of the event loop.
    function mute() { Qt.callLater(body.grabThumb) }
    function grabThumb() {
        if (body.look.unconfirmed && thumb.pictured && !body.card.compact && Window.window)
            muted.grab(thumb)
    }
    readonly property bool mutes: look.unconfirmed && thumb.pictured && !card.compact
    onMutesChanged: mute()

    // ---- Compact: an offline row ----
    Item {
        objectName: "quietCompact"
        visible: body.card.compact
        anchors.fill: parent
        DragArea {
            anchors.fill: parent
            onMoved: (translation) => body.card.cards.dragChanged(body.card.index, translation)
            onDropped: body.card.cards.dragEnded()
        }
        RowLayout {
            anchors.fill: parent
            spacing: 10
            CardNameButton { card: body.card; Layout.maximumWidth: implicitWidth; Layout.fillWidth: true }
            Text {
                objectName: "caughtUp"
                visible: body.look.caughtUp
                text: "\u00B7 caught up"
                color: body.theme.textDim
                font.pointSize: 11.5 * 0.75
                font.weight: Font.Medium
                maximumLineCount: 1
                Layout.minimumWidth: implicitWidth
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
            QuietReveal {
                objectName: "quietCompactButtons"
                shown: body.hovering
                spacing: body.style.buttonGap
                CardButton {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Channel")
                    onClicked: body.card.press("channel")
                }
                CardActionRow { card: body.card; anchors.verticalCenter: parent.verticalCenter }
            }
        }
    }

    // ---- Expanded: every other row ----
    Item {
        objectName: "quietExpanded"
        visible: !body.card.compact
        anchors.fill: parent

        Item {
            id: media
            objectName: "quietMedia"
            width: body.style.thumbWidth
            height: body.style.geometry.expandedCardHeight
            clip: true

            Rectangle { anchors.fill: parent; color: Qt.rgba(0, 0, 0, 0.35) }
            ChannelThumb {
                id: thumb
                anchors.fill: parent
                opacity: body.card.contentOpacity
                source: body.card.thumbnail
                fallbackSource: body.card.fallbackThumbnail
                cachedSource: body.card.cachedThumbnail
                online: body.card.online
                phase: body.card.pillPhase
                initial: body.card.placeholderInitial
                name: body.card.placeholderName
                avatar: body.card.avatar
            }
            // A live row not yet confirmed shows its picture drained and
            // darker: a muted copy of the thumbnail lies over it.
            MutedPicture {
                id: muted
                objectName: "mutedThumbnail"
                anchors.fill: parent
                visible: body.look.unconfirmed && thumb.pictured
            }
            Connections {
                target: thumb.loading
                function onStatusChanged() { body.mute() }
            }
            MouseArea {
                objectName: "thumbnailClick"
                anchors.fill: parent
                hoverEnabled: true
                onClicked: if (body.card.chips.pip) body.card.press("pip")
                ToolTip.visible: containsMouse
                ToolTip.delay: 600
                ToolTip.text: qsTr("Open in a PiP")
            }
            Rectangle {
                objectName: "quietCounter"
                visible: body.look.showsCounter
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: body.style.pillInset
                width: counterText.implicitWidth + body.style.pillPadding.leading + body.style.pillPadding.trailing
                height: counterText.implicitHeight + body.style.pillPadding.top + body.style.pillPadding.bottom
                radius: height / 2
                color: Qt.rgba(body.theme.ground.r, body.theme.ground.g, body.theme.ground.b, 0.72)
                Text {
                    id: counterText
                    x: body.style.pillPadding.leading
                    y: body.style.pillPadding.top
                    text: body.look.counter
                    color: body.theme.textPrimary
                    font: body.style.pill
                }
            }
            QuietReveal {
                objectName: "quietPager"
                visible: body.look.showsCounter
                shown: body.hovering
                x: 6
                width: parent.width - 12
                height: parent.height
                spacing: width - 48
                DiscArrow { next: false; height: media.height; onClicked: body.card.step(-1) }
                DiscArrow { height: media.height; onClicked: body.card.step(1) }
            }
            CornerMask { anchors.fill: parent; radius: body.style.thumbRadius; color: body.style.cardBed }
        }

        Item {
            id: copy
            objectName: "quietCopy"
            x: media.width
            width: parent.width - media.width
            height: parent.height
            DragArea {
                anchors.fill: parent
                onMoved: (translation) => body.card.cards.dragChanged(body.card.index, translation)
                onDropped: body.card.cards.dragEnded()
            }
            ColumnLayout {
                anchors.fill: parent
                anchors.topMargin: body.style.copyPadding.top
                anchors.leftMargin: body.style.copyPadding.leading
                anchors.bottomMargin: body.style.copyPadding.bottom
                anchors.rightMargin: body.style.copyPadding.trailing
                spacing: body.style.copySpacing

                RowLayout {
                    objectName: "quietStatusLine"
                    Layout.fillWidth: true
                    Layout.preferredHeight: 18
                    spacing: 6
                    Rectangle {
                        objectName: "quietLiveDot"
                        visible: body.look.statusLive
                        Layout.preferredWidth: 6
                        Layout.preferredHeight: 6
                        radius: 3
                        color: body.look.statusInk
                    }
                    Text {
                        objectName: "statusWord"
                        text: body.look.statusWord
                        color: body.look.statusInk
                        font.pointSize: 11.5 * 0.75
                        font.weight: body.look.statusHeavy ? Font.ExtraBold : Font.DemiBold
                        maximumLineCount: 1
                        Layout.minimumWidth: implicitWidth
                        HoverHandler { id: wordHover; enabled: body.look.statusHelp !== "" }
                        ToolTip.visible: wordHover.hovered
                        ToolTip.delay: 600
                        ToolTip.text: body.look.statusHelp
                    }
                    Text {
                        text: "\u00B7"
                        color: body.theme.textDim
                        font: body.style.cardName
                    }
                    CardNameButton { card: body.card; Layout.maximumWidth: implicitWidth; Layout.fillWidth: true }
                    Item { Layout.fillWidth: true; Layout.minimumWidth: 4 }
                    QuietReveal {
                        objectName: "quietActionRow"
                        shown: body.hovering
                        spacing: body.style.buttonGap
                        CardActionRow { card: body.card }
                    }
                }
                Text {
                    objectName: "title"
                    Layout.fillWidth: true
                    text: body.card.title
                    font: body.style.title
                    lineHeightMode: Text.FixedHeight
                    lineHeight: fontInfo.pixelSize * 1.25 + 2
                    color: body.look.titleInk
                    opacity: body.card.contentOpacity
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Item {
                    objectName: "quietCountSlot"
                    Layout.fillWidth: true
                    Layout.topMargin: 2
                    Layout.preferredHeight: buttons.implicitHeight
                    QuietReveal {
                        objectName: "quietCountLine"
                        visible: body.look.countLine !== ""
                        shown: !body.hovering
                        anchors.verticalCenter: parent.verticalCenter
                        Text {
                            text: body.look.countLine
                            color: body.look.countLineInk
                            font.pointSize: 11.5 * 0.75
                            font.weight: Font.Medium
                            maximumLineCount: 1
                        }
                    }
                    QuietReveal {
                        id: buttons
                        objectName: "quietActionButtons"
                        shown: body.hovering
                        CardActionButtons { card: body.card }
                    }
                }
                Item { Layout.fillHeight: true }
            }
        }
    }

    CardEdge { anchors.fill: parent }
}
