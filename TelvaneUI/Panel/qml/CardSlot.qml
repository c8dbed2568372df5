import QtQuick

// A card's place in a scrolled section: as tall as its card, which is built
// only while the place is within a screen of the visible part (or dragged),
// so a section of hundreds of channels keeps a dozen cards in memory. It
// takes the card's roles and hands them on.
Item {
    id: slot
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
    required property string denseStatusText
    required property string denseStatusInk
    required property bool thumbWashed
    required property string pagerName
    required property var quietLook
    required property var tidyLook
    // The scrolled part of the area, in the area's content coordinates.
    property real viewTop: 0
    property real viewHeight: 0
    // Whether the slots have their places yet.
    property bool placed: true
    readonly property bool near: placed && y + height > viewTop - viewHeight && y < viewTop + 2 * viewHeight

    height: cardHeight
    z: isDragging ? 10 : 0

    Loader {
        objectName: "cardSlot"
        active: slot.near || slot.isDragging
        width: slot.width
        sourceComponent: ChannelCard {
            width: slot.width
            index: slot.index
            cards: slot.cards
            handle: slot.handle
            compact: slot.compact
            name: slot.name
            title: slot.title
            pillKind: slot.pillKind
            pillWord: slot.pillWord
            pillTone: slot.pillTone
            pillPhase: slot.pillPhase
            badge: slot.badge
            statusWord: slot.statusWord
            showsShortsPill: slot.showsShortsPill
            showsPager: slot.showsPager
            positionLabel: slot.positionLabel
            thumbnail: slot.thumbnail
            fallbackThumbnail: slot.fallbackThumbnail
            cachedThumbnail: slot.cachedThumbnail
            avatar: slot.avatar
            online: slot.online
            placeholderInitial: slot.placeholderInitial
            placeholderName: slot.placeholderName
            showsMarkSeen: slot.showsMarkSeen
            showsRemove: slot.showsRemove
            contentOpacity: slot.contentOpacity
            cardHeight: slot.cardHeight
            chips: slot.chips
            dragOffset: slot.dragOffset
            isDragging: slot.isDragging
            animatesOffset: slot.animatesOffset
            denseStatusText: slot.denseStatusText
            denseStatusInk: slot.denseStatusInk
            thumbWashed: slot.thumbWashed
            pagerName: slot.pagerName
            quietLook: slot.quietLook
            tidyLook: slot.tidyLook
        }
    }
}
