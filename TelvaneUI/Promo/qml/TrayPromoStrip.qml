import QtQuick
import QtQuick.Controls

// The collapsed banner: a thin red strip whose chevron brings the banner back.
Item {
    id: strip
    objectName: "TrayPromoStrip"
    readonly property var promo: popover.promo

    width: 420
    height: 24
    Accessible.role: Accessible.Grouping
    Accessible.name: "TrayPromoStrip"

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: strip.promo.stripStart }
            GradientStop { position: 1; color: strip.promo.stripEnd }
        }
    }

    Item {
        id: expand
        width: 28
        height: 24
        x: parent.width - 6 - width
        Accessible.role: Accessible.Button
        Accessible.name: "Show the banner"
        Accessible.onPressAction: popover.expandPromo()

        Symbol {
            anchors.centerIn: parent
            name: "chevron.down"
            pixelSize: 9
            weight: 3
            color: strip.promo.stripInk
        }
        MouseArea {
            objectName: "promoExpand"
            anchors.fill: parent
            hoverEnabled: true
            onClicked: popover.expandPromo()
            ToolTip.visible: containsMouse
            ToolTip.delay: 600
            ToolTip.text: "Show the banner"
        }
    }

    Rectangle {
        width: parent.width
        height: 1
        color: strip.promo.hairline
    }
}
