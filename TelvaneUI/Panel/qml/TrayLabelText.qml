import QtQuick

// A text in one of the style's types: in the pixel face at its scale, else
// in the type's font.
Item {
    id: label
    property string text
    property font font
    // The type's pixel scale (the style's `…PixelScale`); 0: not the pixel face.
    property int pixelScale: 0
    property color ink: "white"
    // From the top of this item to the text's baseline.
    readonly property real textBaseline: pixelScale > 0 ? pixel.y + pixel.height : plain.y + plain.baselineOffset

    implicitWidth: pixelScale > 0 ? pixel.implicitWidth : plain.implicitWidth
    implicitHeight: pixelScale > 0 ? pixel.implicitHeight : plain.implicitHeight

    PixelText {
        id: pixel
        visible: label.pixelScale > 0
        width: label.width
        height: implicitHeight
        anchors.verticalCenter: parent.verticalCenter
        text: label.text
        ink: label.ink
        scale: label.pixelScale
    }
    Text {
        id: plain
        visible: label.pixelScale === 0
        width: label.width
        anchors.verticalCenter: parent.verticalCenter
        text: label.text
        color: label.ink
        font: label.font
        elide: Text.ElideRight
        maximumLineCount: 1
    }
}
