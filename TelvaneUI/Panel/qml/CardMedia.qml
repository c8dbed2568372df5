import QtQuick
import QtQuick.Controls

// A card's media area: the thumbnail on a dark backdrop, the pills over it
// and, with two or more streams, the pager. A click on the picture plays
// the shown stream in a player window.
Item {
    id: media
    property var card
    property real radius: 0
    // What lies around the area, painted outside its rounded corners.
    property color behind: "transparent"
    // The dense card says the state beside the name instead.
    property bool showsPill: true
    // The classic look sets its pills by the Parts' own margins; the other
    // layouts inset them by the style's pill inset.
    readonly property var style: popover.style.style
    readonly property var theme: popover.style.palette
    readonly property bool classic: style.layout === 0
    readonly property real inset: style.pillInset

    clip: true

    Rectangle { anchors.fill: parent; color: Qt.rgba(0, 0, 0, 0.35) }
    ChannelThumb {
        anchors.fill: parent
        opacity: media.card.contentOpacity
        source: media.card.thumbnail
        fallbackSource: media.card.fallbackThumbnail
        cachedSource: media.card.cachedThumbnail
        online: media.card.online
        phase: media.card.pillPhase
        initial: media.card.placeholderInitial
        name: media.card.placeholderName
        avatar: media.card.avatar
        clearTop: pill.visible ? pill.y + pill.height : 0
    }
    MouseArea {
        objectName: "thumbnailClick"
        anchors.fill: parent
        hoverEnabled: true
        onClicked: if (media.card.chips.pip) media.card.press("pip")
        ToolTip.visible: containsMouse
        ToolTip.delay: 600
        ToolTip.text: qsTr("Open in a PiP")
    }
    HoverHandler { onHoveredChanged: media.card.hoveringMedia = hovered }

    ShortsPill {
        visible: media.card.showsShortsPill
        x: media.classic ? 14 : media.inset
        y: media.classic ? 5 : media.inset
    }
    CardPill {
        id: pill
        objectName: "pill"
        visible: media.showsPill
        card: media.card
        cornerRadius: media.classic ? 12 : -1
        x: media.width - width - (media.classic ? 6 : media.inset)
        y: media.classic ? 5 : media.inset
    }
    Pill {
        objectName: "position"
        visible: media.card.showsPager
        x: media.classic ? 16 : media.inset
        y: media.height - height - (media.classic ? 5 : media.inset)
        bed: Qt.rgba(media.theme.raised.r, media.theme.raised.g, media.theme.raised.b, 0.88)
        padding: ({ top: 2.5, leading: 6, bottom: 2.5, trailing: 6 })
        Text {
            text: media.card.positionLabel
            font.pixelSize: 9
            font.weight: Font.Bold
            color: media.theme.accentBright
        }
    }
    PagerArrow {
        visible: media.card.showsPager
        x: media.classic ? 5 : media.inset
        height: parent.height
        next: false
        hovering: media.card.hoveringMedia
        onClicked: media.card.step(-1)
    }
    PagerArrow {
        visible: media.card.showsPager
        x: media.width - width - (media.classic ? 5 : media.inset)
        height: parent.height
        hovering: media.card.hoveringMedia
        onClicked: media.card.step(1)
    }
    CornerMask { anchors.fill: parent; radius: media.radius; color: media.behind }
}
