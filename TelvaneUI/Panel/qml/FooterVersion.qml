import QtQuick
import QtQuick.Layouts

// The version in the tidy and dense footers, at its full width.
Text {
    objectName: "versionLabel"
    text: popover.versionLabel
    color: popover.style.palette.textDim
    font.pixelSize: 11
    font.weight: Font.Medium
    maximumLineCount: 1
    Layout.minimumWidth: implicitWidth
}
