import QtQuick
import Telvane.Panel

// Rounds the corners of square content: Qt Quick's software renderer clips
// to rectangles only, so `color` (what lies behind) is painted outside a
// quarter circle of `radius` in each chosen corner (painted, so a clip
// around it holds).
PathPicture {
    id: mask
    property real radius
    property color color
    property bool leftCorners: true
    property bool rightCorners: true

    visible: radius > 0
    path: {
        const r = Math.min(radius, width / 2, height / 2)
        const w = width, h = height
        let d = ""
        if (leftCorners) {
            d += `M 0 0 L ${r} 0 A ${r} ${r} 0 0 0 0 ${r} Z `
            d += `M 0 ${h} L 0 ${h - r} A ${r} ${r} 0 0 0 ${r} ${h} Z `
        }
        if (rightCorners) {
            d += `M ${w} 0 L ${w} ${r} A ${r} ${r} 0 0 0 ${w - r} 0 Z `
            d += `M ${w} ${h} L ${w - r} ${h} A ${r} ${r} 0 0 0 ${w} ${h - r} Z`
        }
        return d
    }

    viewSize: Qt.size(width, height)
    fillColor: mask.color
}
