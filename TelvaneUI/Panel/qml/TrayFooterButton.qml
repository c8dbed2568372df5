import QtQuick

// A text button of the tidy, quiet and dense footers: the title as written,
// in the rounded system font, never truncated. `ink` is the theme's
// counterpart already (the palette's field).
Item {
    id: button
    property alias title: label.text
    property color ink
    property real size: 11
    property int weight: Font.Bold
    signal clicked()

    implicitWidth: Math.ceil(label.implicitWidth)
    implicitHeight: Math.ceil(label.implicitHeight)

    Text {
        id: label
        anchors.centerIn: parent
        color: button.ink
        opacity: area.pressed ? 0.55 : 1
        font.pixelSize: button.size
        font.weight: button.weight
        maximumLineCount: 1
    }
    MouseArea {
        id: area
        objectName: "button:" + label.text
        anchors.fill: parent
        // A little more than the glyphs to aim at.
        anchors.margins: -4
        onClicked: button.clicked()
    }
}
