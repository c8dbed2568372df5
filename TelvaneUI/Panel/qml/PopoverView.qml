import QtQuick
import Telvane.Panel

// The panel's root: top to bottom the warning line, the group sections (or
// the empty state), the add-channel bar while open, a separator and the
// footer with the grab strip behind it; the removal confirmation above all.
// Every value comes from `popover` (PopoverModel); this file lays them out.
Rectangle {
    id: root
    readonly property var style: popover.style.style
    readonly property var theme: popover.style.palette
    readonly property var geometry: style.geometry

    // The controller sizes the window to the fitted height; the root fills it.
    width: 420
    color: style.ground
    clip: true

    Column {
        id: stack
        width: parent.width
        spacing: 0

        // The promotional banner or its strip, at the very top.
        PromoArea { id: promoArea; width: parent.width }

        WarningLine {
            id: warning
            visible: popover.hasWarning
            width: parent.width
        }

        EmptyState {
            objectName: "emptyState"
            visible: popover.empty
            width: parent.width
            // The window's least height is more than an empty panel needs:
            // the empty state takes the rest, so the footer stays at the bottom.
            height: Math.max(84, root.height - promoArea.height - (warning.visible ? warning.height : 0)
                                 - (addBar.visible ? addBar.height : 0) - root.geometry.chromeRules - footer.height)
        }

        Column {
            id: sectionList
            objectName: "sectionList"
            visible: !popover.empty
            x: root.style.gutter
            width: parent.width - 2 * root.style.gutter
            spacing: 0

            Item { width: 1; height: root.geometry.listTop }

            Repeater {
                model: popover.sections
                delegate: Item {
                    id: item
                    required property int index
                    required property var model
                    objectName: "section:" + model.sectionId
                    width: sectionList.width
                    height: content.height
                    // The dragged section passes over the others, with its shadow.
                    z: dragging ? 10 : 0
                    transform: Translate { y: offset.value }

                    ReorderSpring {
                        id: offset
                        springs: item.model.springs && popover.animates
                        target: item.model.groupOffset
                    }

                    PanelShadow {
                        id: shadow
                        objectName: "dragShadow"
                        visible: item.dragging
                        x: offsetX - margin
                        y: offsetY - margin
                        width: implicitWidth
                        height: implicitHeight
                    }

                    Column {
                        id: content
                        width: parent.width
                        Item {
                            visible: item.index > 0
                            width: parent.width
                            height: root.geometry.hairlineBlock
                            TraySeparator { y: popover.separatorPad; width: parent.width }
                        }
                        GroupSectionView {
                            width: parent.width
                            section: item.model
                        }
                    }

                    readonly property bool dragging: model.dragging
                    onDraggingChanged: if (dragging) content.grabToImage(result => shadow.source = result.image)
                }
            }

            Item {
                width: parent.width
                height: root.geometry.hairlineBlock
                TraySeparator { y: popover.separatorPad; width: parent.width }
            }

            AddGroupRow { width: parent.width }

            Item { width: 1; height: root.geometry.listBottom }
        }

        // The window's least height is more than a short list needs: the
        // rest stands above the add bar, so the footer stays at the bottom.
        Item {
            objectName: "listFill"
            visible: !popover.empty
            width: parent.width
            height: Math.max(0, root.height - promoArea.height - (warning.visible ? warning.height : 0) - sectionList.height
                                - (addBar.visible ? addBar.height : 0) - root.geometry.chromeRules - footer.height)
        }

        AddBar {
            id: addBar
            visible: popover.adding
            width: parent.width
        }

        Item {
            width: parent.width
            height: root.geometry.chromeRules
            TraySeparator { x: root.style.gutter; width: parent.width - 2 * root.style.gutter }
        }

        Footer { id: footer; width: parent.width }
    }

    // Over the sections, its bottom 4 pt above the add bar, kept inside the
    // panel, which grows to hold it there.
    SearchResults {
        id: searchResults
        x: root.style.gutter
        width: parent.width - 2 * root.style.gutter
        y: Math.max(0, stack.y + addBar.y - height - 4)
    }
    Binding {
        target: popover
        property: "searchResultsHeight"
        value: searchResults.visible ? searchResults.height : 0
    }

    RemovalConfirmation {
        anchors.fill: parent
        visible: popover.confirming
    }
}
