import QtQuick
import Telvane.Panel

// A system symbol of the panel drawn as a path, in `color`, for a font of
// `pixelSize`; paths are written on a grid of 16 units to the font size.
// Painted (PathPicture), so a clip around it holds.
// Names: "chevron.right", "chevron.down", "checkmark", "line.3.horizontal",
// "folder.badge.plus", "wifi.slash", "exclamationmark.triangle.fill",
// "chevron.left", "minus.circle", "checkmark.circle", "play.fill", "pip",
// "arrow.up.right".
Item {
    id: symbol
    property string name
    property real pixelSize: 11
    property color color: "white"
    // Stroke weight in grid units; bolder fonts draw thicker lines.
    property real weight: 2.4

    readonly property real unit: pixelSize / 16
    readonly property var shapes: ({
        "chevron.right": { w: 9, h: 15, fill: false, d: "M 2 1.5 L 7.5 7.5 L 2 13.5" },
        "chevron.down": { w: 15, h: 9, fill: false, d: "M 1.5 2 L 7.5 7.5 L 13.5 2" },
        "checkmark": { w: 15, h: 12, fill: false, d: "M 1.5 6.5 L 5.5 10.5 L 13.5 1.5" },
        "line.3.horizontal": { w: 20, h: 15, fill: false, d: "M 1.5 1.5 H 18.5 M 1.5 7.5 H 18.5 M 1.5 13.5 H 18.5" },
        "folder.badge.plus": { w: 22, h: 17, fill: false,
            d: "M 11.5 14.5 H 3.5 Q 1.5 14.5 1.5 12.5 V 3.5 Q 1.5 1.5 3.5 1.5 H 7 L 9 3.5 H 15 Q 17 3.5 17 5.5 V 7.5 "
             + "M 17.5 10 V 16 M 14.5 13 H 20.5" },
        "wifi.slash": { w: 20, h: 18, fill: false,
            d: "M 0.8 5.8 A 13 13 0 0 1 19.2 5.8 M 4 9 A 8.5 8.5 0 0 1 16 9 M 10 14.6 L 10 14.7 M 3 1 L 17 17" },
        "exclamationmark.triangle.fill": { w: 18, h: 16, fill: true,
            d: "M 9 0.8 L 17.6 15.4 H 0.4 Z M 8 5 H 10 L 9.7 10.6 H 8.3 Z M 8 11.8 H 10 V 13.8 H 8 Z" },
        "chevron.left": { w: 9, h: 15, fill: false, d: "M 7 1.5 L 1.5 7.5 L 7 13.5" },
        "minus.circle": { w: 16, h: 16, fill: false,
            d: "M 1.25 8 A 6.75 6.75 0 1 1 14.75 8 A 6.75 6.75 0 1 1 1.25 8 M 4.75 8 H 11.25" },
        "checkmark.circle": { w: 16, h: 16, fill: false,
            d: "M 1.25 8 A 6.75 6.75 0 1 1 14.75 8 A 6.75 6.75 0 1 1 1.25 8 M 4.9 8.2 L 7.1 10.4 L 11.2 5.9" },
        "play.fill": { w: 12, h: 14, fill: true, d: "M 1 0.8 L 11.5 7 L 1 13.2 Z" },
        // The dense card's square buttons.
        "pip": { w: 18, h: 14, fill: false, d: "M 1.5 1.5 H 16.5 V 12.5 H 1.5 Z M 9 7 H 13.5 V 10 H 9 Z" },
        "arrow.up.right": { w: 14, h: 14, fill: false, d: "M 2.5 11.5 L 11.5 2.5 M 4.5 2.5 H 11.5 V 9.5" }
    })
    readonly property var shape: shapes[name] || { w: 16, h: 16, fill: false, d: "" }

    implicitWidth: shape.w * unit
    implicitHeight: shape.h * unit

    PathPicture {
        width: symbol.shape.w * symbol.unit
        height: symbol.shape.h * symbol.unit
        path: symbol.shape.d
        viewSize: Qt.size(symbol.shape.w, symbol.shape.h)
        strokeColor: symbol.shape.fill ? "transparent" : symbol.color
        strokeWidth: symbol.shape.fill ? 0 : symbol.weight
        fillColor: symbol.shape.fill ? symbol.color : "transparent"
    }
}
