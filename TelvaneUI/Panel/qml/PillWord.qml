import QtQuick

// A pill's word: rounded 10 pt, heavy, spaced 0.6 pt, shown as it is
// (never looked up for translation).
Text {
    property real size: 10
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    font.pixelSize: size
    font.weight: Font.ExtraBold
    font.letterSpacing: 0.6
    maximumLineCount: 1
}
