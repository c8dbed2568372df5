import QtQuick
import QtQuick.Layouts

// A card's text column: the name with the small buttons, the marquee
// title (dimmed for a probable no-show), and at the bottom "Watch", "PiP"
// and "Tweet". Where the layout has no grip, the column carries the drag.
Item {
    id: copy
    property var card
    property var padding: ({ top: 0, leading: 0, bottom: 0, trailing: 0 })
    property real spacing: 5
    property real buttonGap: 6
    property bool draggable: false

    DragArea {
        enabled: copy.draggable
        anchors.fill: parent
        onMoved: (translation) => copy.card.cards.dragChanged(copy.card.index, translation)
        onDropped: copy.card.cards.dragEnded()
    }
    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: copy.padding.top
        anchors.leftMargin: copy.padding.leading
        anchors.bottomMargin: copy.padding.bottom
        anchors.rightMargin: copy.padding.trailing
        spacing: copy.spacing
        RowLayout {
            spacing: 6
            CardNameButton { card: copy.card; Layout.maximumWidth: implicitWidth; Layout.fillWidth: true }
            Item { Layout.fillWidth: true }
            CardActionRow { card: copy.card }
        }
        MarqueeText {
            Layout.fillWidth: true
            text: copy.card.title
            opacity: copy.card.contentOpacity
        }
        Item { Layout.fillHeight: true }
        CardActionButtons {
            card: copy.card
            spacing: copy.buttonGap
        }
    }
}
