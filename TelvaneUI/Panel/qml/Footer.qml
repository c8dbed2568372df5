import QtQuick
import QtQuick.Layouts

// The footer slot: the layout's footer row, as tall as its geometry's
// footer. Behind it lies the grab strip: every point not on a button takes
// hold of the panel.
Item {
    id: footer
    objectName: "footer"
    readonly property var theme: popover.style.palette
    readonly property var style: popover.style.style
    height: style.geometry.footer

    MouseArea {
        id: grabStrip
        objectName: "grabStrip"
        anchors.fill: parent
        cursorShape: popover.grabShowsOpenHand ? Qt.OpenHandCursor : Qt.ArrowCursor
        onPressed: popover.grabPressed()
        onPositionChanged: popover.grabMoved()
        onReleased: popover.grabReleased()
    }

    // The footer by layout: one slot per layout, in the order classic, tidy, quiet, dense.
    Loader {
        objectName: "footerRow"
        anchors.fill: parent
        sourceComponent: [classicFooter, tidyFooter, quietFooter, denseFooter][footer.style.layout]
    }
    // Each slot pads its row as the layout asks.
    Component {
        id: classicFooter
        Item { ClassicFooter { anchors.fill: parent; anchors.leftMargin: 12; anchors.rightMargin: 12 } }
    }
    Component {
        id: tidyFooter
        Item {
            TidyFooter {
                anchors.fill: parent
                anchors.leftMargin: footer.style.gutter
                anchors.rightMargin: footer.style.gutter
            }
        }
    }
    // The quiet bar pads itself by the gutter.
    Component {
        id: quietFooter
        Item { QuietFooterBar { anchors.fill: parent } }
    }
    Component {
        id: denseFooter
        Item {
            DenseFooter {
                anchors.fill: parent
                anchors.leftMargin: footer.style.gutter + footer.style.copyPadding.leading
                anchors.rightMargin: footer.style.gutter + footer.style.copyPadding.leading
            }
        }
    }
}
