import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The dense card: one row with a 96 × 54 thumbnail carrying a single
// counter pill in its corner (two arrows and two pills would cover a
// thumbnail this small), the status word, the name and the title; the bed
// and the row's buttons only while the pointer is over it. An offline row
// has no height and draws nothing. The text column carries the drag.
DenseHoverRow {
    id: body
    property var card
    readonly property var theme: popover.style.palette
    readonly property color behind: showsBed ? style.cardBed : style.ground
    readonly property color statusInk: card.denseStatusInk === "live" ? theme.live
                                       : card.denseStatusInk === "accent" ? theme.accent : style.lastSeenInk

    visible: !card.compact
    lifted: card.isDragging
    Accessible.role: Accessible.ListItem
    Accessible.name: card.name

    RowLayout {
        anchors.fill: parent
        spacing: 12

        Item {
            id: thumb
            objectName: "denseThumb"
            Layout.preferredWidth: 96
            Layout.preferredHeight: 54
            Layout.alignment: Qt.AlignVCenter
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
            }
            // Qt Quick's software renderer has no colour filters: a grey veil
            // stands in for the washed-out picture of a stream last seen live.
            Rectangle {
                objectName: "washVeil"
                anchors.fill: parent
                visible: body.card.thumbWashed
                color: Qt.rgba(0.16, 0.16, 0.16, 0.6)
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

            Item {
                objectName: "densePager"
                visible: body.card.showsPager
                readonly property var padding: body.style.pillPadding
                x: parent.width - width - body.style.pillInset
                y: parent.height - height - body.style.pillInset
                width: Math.ceil(counter.implicitWidth) + padding.leading + padding.trailing
                height: Math.ceil(counter.implicitHeight) + padding.top + padding.bottom
                Accessible.role: Accessible.Button
                Accessible.name: body.card.pagerName
                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: Qt.rgba(body.theme.ground.r, body.theme.ground.g, body.theme.ground.b,
                                   body.card.hoveringMedia ? 0.9 : 0.75)
                }
                Text {
                    id: counter
                    x: parent.padding.leading
                    y: parent.padding.top
                    text: body.card.positionLabel
                    font: body.style.pill
                    color: body.theme.textPrimary
                    maximumLineCount: 1
                }
                MouseArea {
                    objectName: "densePagerButton"
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: body.card.step(1)
                    ToolTip.visible: containsMouse
                    ToolTip.delay: 600
                    ToolTip.text: qsTr("Next stream")
                }
            }
            CornerMask { anchors.fill: parent; radius: body.style.thumbRadius; color: body.behind }
        }

        Item {
            id: copy
            objectName: "denseCopy"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 0

            // Under the words, so the name stays a button.
            DragArea {
                objectName: "denseDrag"
                anchors.fill: parent
                onMoved: (translation) => body.card.cards.dragChanged(body.card.index, translation)
                onDropped: body.card.cards.dragEnded()
            }
            ColumnLayout {
                width: parent.width
                anchors.verticalCenter: parent.verticalCenter
                spacing: body.style.copySpacing
                RowLayout {
                    spacing: 6
                    Layout.fillWidth: true
                    DenseStatusLabel {
                        text: body.card.denseStatusText
                        ink: body.statusInk
                        Layout.minimumWidth: implicitWidth
                    }
                    CardNameButton {
                        card: body.card
                        Layout.fillWidth: true
                        Layout.maximumWidth: implicitWidth
                        Layout.minimumWidth: 0
                    }
                    Item { Layout.fillWidth: true }
                }
                MarqueeText {
                    Layout.fillWidth: true
                    text: body.card.title
                    opacity: body.card.contentOpacity
                    ground: body.behind
                }
            }
        }

        Row {
            objectName: "denseButtons"
            visible: body.hovering
            spacing: 6
            Layout.alignment: Qt.AlignVCenter
            CardActionRow { card: body.card; anchors.verticalCenter: parent.verticalCenter }
            DenseActionButtons { card: body.card }
        }
    }
}
