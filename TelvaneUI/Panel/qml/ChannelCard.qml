import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Telvane.Panel

// One channel's card in a group section: its name, the title of the stream
// it shows, a pill and a live thumbnail, the pager between concurrent
// streams, the buttons to the browser and the player, and the drag that
// moves it within its group. Every value is a role of the section's
// CardListModel (worked out by ChannelCardState); presses and pager steps
// go back to it. The body follows the style's layout.
Item {
    id: cardView
    required property int index
    required property var cards
    required property string handle
    required property bool compact
    required property string name
    required property string title
    required property string pillKind
    required property string pillWord
    required property string pillTone
    required property int pillPhase
    required property string badge
    required property string statusWord
    required property bool showsShortsPill
    required property bool showsPager
    required property string positionLabel
    required property string thumbnail
    required property string fallbackThumbnail
    required property string cachedThumbnail
    required property string avatar
    required property bool online
    required property string placeholderInitial
    required property string placeholderName
    required property bool showsMarkSeen
    required property bool showsRemove
    required property real contentOpacity
    required property real cardHeight
    required property var chips
    required property real dragOffset
    required property bool isDragging
    required property bool animatesOffset
    // The dense body's.
    required property string denseStatusText
    required property string denseStatusInk
    required property bool thumbWashed
    required property string pagerName
    // The quiet and tidy bodies' (CardListModel+Looks.cpp).
    required property var quietLook
    required property var tidyLook

    readonly property var style: popover.style.style
    readonly property var theme: popover.style.palette
    readonly property var geometry: style.geometry
    readonly property int layout: style.layout  // classic, tidy, quiet, dense
    // The pointer is over the media (classic, tidy) or the card (quiet, dense).
    property bool hoveringMedia: false

    objectName: "card:" + handle

    function press(chip) { cards.press(index, chip) }
    function step(by) { cards.step(index, by) }

    height: cardHeight
    // The dragged card passes over the others, lifted, with its shadow.
    z: isDragging ? 10 : 0
    transform: Translate { y: offset.value }
    scale: isDragging ? 1.02 : 1
    Behavior on scale {
        enabled: cardView.cards.animates
        NumberAnimation { duration: 280; easing.type: Easing.OutCubic }
    }

    ReorderSpring {
        id: offset
        springs: cardView.animatesOffset && cardView.cards.animates
        target: cardView.dragOffset
    }

    // The shape the shadow is cast from, hidden under the card; only there
    // while dragged, as its rounded edge would show through a bed's.
    Rectangle {
        id: silhouette
        visible: cardView.isDragging
        width: cardView.width
        height: cardView.height
        radius: cardView.style.cardRadius
        color: "black"
    }
    PanelShadow {
        id: shadow
        visible: cardView.isDragging
        x: offsetX - margin
        y: offsetY - margin
        width: implicitWidth
        height: implicitHeight
    }
    onIsDraggingChanged: {
        // Only a window on screen can be grabbed.
        if (isDragging && Window.window && Window.window.visible)
            silhouette.grabToImage((result) => { shadow.source = result.image })
    }

    // The card's body by layout: one slot per layout, in the order classic,
    // tidy, quiet, dense. Each body draws its own bed.
    Loader {
        id: layoutBody
        objectName: "layoutBody"
        anchors.fill: parent
        visible: cardView.height > 0
        sourceComponent: [classicBody, tidyBody, quietBody, denseBody][cardView.layout]
    }
    Component { id: tidyBody; TidyCardBody { card: cardView } }
    Component { id: quietBody; QuietCardBody { card: cardView } }
    Component { id: denseBody; DenseCardBody { card: cardView } }

    // ---- Classic: the bed, the grip column, then the words and the media,
    // or one line for an offline row. ----
    component ClassicCardBody: Item {
        Rectangle {
            objectName: "cardBed"
            anchors.fill: parent
            color: cardView.style.cardBed
            radius: cardView.style.cardRadius
        }
        Loader {
            anchors.fill: parent
            sourceComponent: classicRow
        }
        // The card's rounded corners over square content, and its edge; a
        // card whose bed is the ground (or none) has no corners to round.
        CornerMask {
            anchors.fill: parent
            radius: cardView.style.cardBed.a > 0 && !Qt.colorEqual(cardView.style.cardBed, cardView.style.ground)
                    ? cardView.style.cardRadius : 0
            color: cardView.style.ground
        }
        Rectangle {
            anchors.fill: parent
            visible: cardView.style.cardEdge !== undefined && cardView.style.cardEdge.a > 0
            color: "transparent"
            radius: cardView.style.cardRadius
            border.width: 1
            border.color: cardView.style.cardEdge !== undefined ? cardView.style.cardEdge : "transparent"
        }
    }
    Component { id: classicBody; ClassicCardBody {} }

    Component {
        id: classicRow
        RowLayout {
            spacing: 0
            Item {
                objectName: "grip"
                visible: cardView.style.showsGripColumn
                Layout.preferredWidth: 24
                Layout.fillHeight: true
                Symbol {
                    anchors.centerIn: parent
                    name: "line.3.horizontal"
                    pixelSize: 11
                    weight: 2.4
                    color: cardView.theme.readableInk
                    opacity: cardView.isDragging ? 0.7 : 0.32
                }
                DragArea {
                    objectName: "gripDrag"
                    anchors.fill: parent
                    hoverEnabled: true
                    onMoved: (translation) => cardView.cards.dragChanged(cardView.index, translation)
                    onDropped: cardView.cards.dragEnded()
                    ToolTip.visible: containsMouse && !moving
                    ToolTip.delay: 600
                    ToolTip.text: qsTr("Drag to reorder")
                }
            }
            Item {
                visible: cardView.style.showsGripColumn
                Layout.preferredWidth: 2
                Layout.fillHeight: true
                InsetHairline { vertical: true; y: 6; width: 1; height: parent.height - 12 }
            }
            Loader {
                Layout.fillWidth: true
                Layout.fillHeight: true
                sourceComponent: cardView.compact ? classicCompact : classicExpanded
            }
        }
    }
    Component {
        id: classicCompact
        Item {
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 12
                spacing: 12
                CardNameButton { card: cardView; Layout.maximumWidth: implicitWidth; Layout.fillWidth: true }
                Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
                CardButton { text: qsTr("Channel"); onClicked: cardView.press("channel") }
                CardActionRow { card: cardView }
            }
        }
    }
    Component {
        id: classicExpanded
        RowLayout {
            spacing: 0
            CardCopy {
                card: cardView
                Layout.fillWidth: true
                Layout.fillHeight: true
                padding: ({ top: 8, leading: 14, bottom: 8, trailing: 10 })
                spacing: 5
                buttonGap: 6
            }
            CardMedia {
                card: cardView
                Layout.preferredWidth: cardView.style.thumbWidth
                Layout.fillHeight: true
                radius: 12
                behind: cardView.style.cardBed
            }
        }
    }
}
