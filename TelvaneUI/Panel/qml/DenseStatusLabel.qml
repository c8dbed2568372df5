import QtQuick

// The status of a dense card: a 6 pt dot and the word, both in the status
// ink, never truncated.
Row {
    id: label
    property string text
    property color ink
    spacing: 4

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: 6
        height: 6
        radius: 3
        color: label.ink
    }
    Text {
        objectName: "denseStatus"
        anchors.verticalCenter: parent.verticalCenter
        text: label.text
        color: label.ink
        font.pixelSize: 10
        font.weight: Font.Black
        font.letterSpacing: 0.4
        maximumLineCount: 1
    }
}
