import QtQuick

// A label in the pixel face at a whole-number scale: 8 × scale pixels of
// font on a 6 × scale line box whose bottom edge is the baseline, hard
// edged. Offered less than its width, it ends in "…".
Item {
    id: pixel
    property alias text: label.text
    property color ink: "white"
    property int scale: 1
    readonly property int k: Math.max(scale, 1)

    implicitWidth: Math.ceil(label.implicitWidth)
    implicitHeight: 6 * k
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Text {
        id: label
        width: pixel.width
        // Whole pixels: the baseline on the box's bottom edge.
        y: Math.round(pixel.height - baselineOffset)
        color: pixel.ink
        font: popover.style.pixelFont(pixel.k)
        renderType: Text.NativeRendering
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
