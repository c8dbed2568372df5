import QtQuick

// The panel's slot for the promotional banner: nothing without slides, the
// strip while folded, else the banner. A banner that leaves is discarded.
Item {
    id: area
    objectName: "promoArea"
    visible: popover.promoShown
    width: 420
    height: popover.promoHeight

    Loader {
        active: popover.promoShown && popover.promoFolded
        sourceComponent: Component { TrayPromoStrip {} }
    }
    Loader {
        active: popover.promoShown && !popover.promoFolded
        sourceComponent: Component { TrayPromoBanner {} }
    }
}
