import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Telvane.Panel

// The tidy card: an offline row is one line (name, "caught up" outside
// live-stream groups, "Channel" and remove); any other row is the text
// column (name and small buttons, the gliding title, "Watch", "PiP" and
// "Tweet") beside a media block: the thumbnail with its pills and, with
// two or more streams, the pager and the count pill.
Item {
    id: body
    property var card
    readonly property var style: popover.style.style
    readonly property var theme: popover.style.palette
    readonly property var look: card.tidyLook

    Rectangle {
        objectName: "cardBed"
        anchors.fill: parent
        color: body.style.cardBed
        radius: body.style.cardRadius
    }

    // ---- Compact: an offline row ----
    Item {
        objectName: "tidyCompact"
        visible: body.card.compact
        anchors.fill: parent
        DragArea {
            anchors.fill: parent
            onMoved: (translation) => body.card.cards.dragChanged(body.card.index, translation)
            onDropped: body.card.cards.dragEnded()
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: body.style.copyPadding.leading
            anchors.rightMargin: body.style.copyPadding.trailing
            spacing: body.style.buttonGap
            CardNameButton { card: body.card; Layout.maximumWidth: implicitWidth; Layout.fillWidth: true }
            PixelText {
                objectName: "caughtUp"
                visible: body.look.caughtUp
                text: "caught up"
                ink: body.theme.textDim
                scale: 1
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
            CardButton { text: qsTr("Channel"); onClicked: body.card.press("channel") }
            CardActionRow { card: body.card }
        }
    }

    // ---- Expanded: every other row ----
    RowLayout {
        objectName: "tidyExpanded"
        visible: !body.card.compact
        anchors.fill: parent
        spacing: 0
        CardCopy {
            card: body.card
            Layout.fillWidth: true
            Layout.fillHeight: true
            padding: body.style.copyPadding
            spacing: body.style.copySpacing
            buttonGap: body.style.buttonGap
            draggable: true
        }
        Item {
            id: media
            objectName: "tidyMedia"
            Layout.preferredWidth: body.style.thumbWidth
            Layout.preferredHeight: body.style.geometry.expandedCardHeight
            clip: true

            Rectangle { anchors.fill: parent; color: Qt.rgba(0, 0, 0, 0.35) }
            ChannelThumb {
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
                clearTop: status.y + status.height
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
            HoverHandler { onHoveredChanged: body.card.hoveringMedia = hovered }

            TidyPill {
                objectName: "tidyShortsPill"
                visible: body.look.shorts.text !== undefined
                pill: body.look.shorts
                x: body.style.pillInset
                y: body.style.pillInset
            }
            TidyPill {
                id: status
                objectName: "tidyStatusPill"
                textName: "statusWord"
                pill: body.look.status
                x: media.width - width - body.style.pillInset
                y: body.style.pillInset
            }
            TidyPill {
                objectName: "tidyCountPill"
                visible: body.look.count.text !== undefined
                pill: body.look.count
                x: body.style.pillInset
                y: media.height - height - body.style.pillInset
            }
            Item {
                objectName: "tidyPager"
                visible: body.look.count.text !== undefined
                x: body.style.pillInset
                width: parent.width - 2 * body.style.pillInset
                height: parent.height
                DiscArrow {
                    next: false
                    height: parent.height
                    fillOpacity: body.card.hoveringMedia ? 0.9 : 0.72
                    onClicked: body.card.step(-1)
                }
                DiscArrow {
                    x: parent.width - width
                    height: parent.height
                    fillOpacity: body.card.hoveringMedia ? 0.9 : 0.72
                    onClicked: body.card.step(1)
                }
            }
            CornerMask { anchors.fill: parent; radius: body.style.thumbRadius; color: body.style.cardBed }
        }
    }

    CardEdge { anchors.fill: parent }
}
