import QtQuick

// An engraved one-point line: a dark groove whose soft shadow falls 0.6 pt
// across it, and a light edge one point across, outside its own frame.
Item {
    id: line
    property bool vertical: false
    readonly property var theme: popover.style.palette

    implicitWidth: vertical ? 1 : 0
    implicitHeight: vertical ? 0 : 1

    // The shadow's 0.6 pt offset shared between the two pixel rows it covers.
    Rectangle {
        width: line.vertical ? 1 : line.width; height: line.vertical ? line.height : 1
        color: Qt.rgba(0, 0, 0, line.theme.hairlineShadow.a * 0.4)
    }
    Rectangle {
        x: line.vertical ? 1 : 0; y: line.vertical ? 0 : 1
        width: line.vertical ? 1 : line.width; height: line.vertical ? line.height : 1
        color: Qt.rgba(0, 0, 0, line.theme.hairlineShadow.a * 0.6)
    }
    Rectangle {
        width: line.vertical ? 1 : line.width; height: line.vertical ? line.height : 1
        color: line.theme.hairlineDark
    }
    Rectangle {
        x: line.vertical ? 1 : 0; y: line.vertical ? 0 : 1
        width: line.vertical ? 1 : line.width; height: line.vertical ? line.height : 1
        color: line.theme.hairlineLight
    }
}
