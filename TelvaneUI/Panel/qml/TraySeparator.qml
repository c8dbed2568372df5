import QtQuick

// The line between sections and above the footer: engraved in the classic
// layout, a plain faint line in the others. Callers pad it.
Item {
    id: separator
    readonly property var style: popover.style.style
    implicitHeight: 1

    Rectangle {
        visible: !separator.style.embossedSeparator
        width: parent.width; height: 1
        color: popover.style.palette.separator
    }
    InsetHairline {
        visible: separator.style.embossedSeparator
        width: parent.width; height: 1
    }
}
