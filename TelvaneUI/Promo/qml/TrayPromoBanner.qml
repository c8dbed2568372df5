import QtQuick

// The expanded banner, 420 × 100: one slide at a time, pushed in from the
// side it travels from; page dots in the slide's ink; on hover the collapse,
// Previous and Next controls; a hairline along the top. Its state, timing
// and input are PromoBannerModel's.
Item {
    id: banner
    objectName: "TrayPromoBanner"
    readonly property var promo: popover.promo
    property int lastShown: promo.shown

    width: 420
    height: 100
    clip: true

    Accessible.role: Accessible.Slider
    Accessible.name: "TrayPromoBanner"
    Accessible.onIncreaseAction: banner.promo.next()
    Accessible.onDecreaseAction: banner.promo.previous()

    HoverHandler {
        onHoveredChanged: banner.promo.setHovered(hovered)
    }

    PromoSlideView {
        id: current
        width: banner.width
        height: banner.height
        index: banner.promo.shown
        slide: banner.promo.slides[banner.promo.shown] || ({})
        onOpened: index => banner.promo.open(index)
        onPriceOpened: index => banner.promo.openPrice(index)
    }
    PromoSlideView {
        id: leaving
        width: banner.width
        height: banner.height
        visible: false
    }

    ParallelAnimation {
        id: push
        NumberAnimation { target: current; property: "x"; to: 0; duration: push.ms; easing.type: Easing.InOutQuad }
        NumberAnimation { target: leaving; property: "x"; to: push.away; duration: push.ms; easing.type: Easing.InOutQuad }
        property int ms: 0
        property real away: 0
        onFinished: leaving.visible = false
    }

    Connections {
        target: banner.promo
        function onMoved() {
            const from = banner.lastShown
            banner.lastShown = banner.promo.shown
            if (from === banner.promo.shown || banner.promo.pushSeconds <= 0) return
            push.stop()
            leaving.slide = banner.promo.slides[from] || ({})
            leaving.x = 0
            leaving.visible = true
            const sign = banner.promo.forward ? 1 : -1
            current.x = sign * banner.width
            push.away = -sign * banner.width
            push.ms = banner.promo.pushSeconds * 1000
            push.start()
        }
    }

    // The page dots, bottom-trailing; a tap anywhere on the strip picks a dot.
    Item {
        id: dotsRow
        visible: banner.promo.count >= 2
        width: banner.promo.dots * 9 + 8
        height: 18
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 1.5
        Accessible.ignored: true

        Row {
            x: 4
            anchors.verticalCenter: parent.verticalCenter
            Repeater {
                model: banner.promo.dots
                delegate: Item {
                    required property int index
                    width: 9
                    height: 5
                    Rectangle {
                        anchors.centerIn: parent
                        width: 5
                        height: 5
                        radius: 2.5
                        color: banner.promo.ink
                        opacity: index === banner.promo.litDot ? 0.95 : 0.35
                    }
                }
            }
        }
        MouseArea {
            objectName: "promoDots"
            anchors.fill: parent
            onClicked: mouse => banner.promo.tapDots(mouse.x)
        }
    }

    // The controls, top-trailing, shown and clickable only under the pointer.
    Row {
        objectName: "promoControls"
        anchors.top: parent.top
        anchors.topMargin: 3
        anchors.right: parent.right
        anchors.rightMargin: 3
        opacity: banner.promo.hovering ? 1 : 0
        enabled: banner.promo.hovering
        Behavior on opacity { NumberAnimation { duration: 150; easing.type: Easing.InOutQuad } }

        PromoControl {
            name: "chevron.down"
            turn: 180
            tip: "Collapse the banner"
            onClicked: banner.promo.collapse()
        }
        PromoControl {
            visible: banner.promo.count >= 2
            name: "chevron.left"
            tip: "Previous"
            onClicked: banner.promo.previous()
        }
        PromoControl {
            visible: banner.promo.count >= 2
            name: "chevron.right"
            tip: "Next"
            onClicked: banner.promo.next()
        }
    }

    Rectangle {
        width: parent.width
        height: 1
        color: banner.promo.hairline
    }
}
