import QtQuick

// The frame the card's pills share: their content in a row, padded, on a
// bed that is a capsule, or a rounded rectangle when `cornerRadius` is set.
Item {
    id: pill
    default property alias content: row.data
    property color bed
    property real cornerRadius: -1  // below 0: a capsule
    property real spacing: 6
    property var padding: ({ top: 3, leading: 8, bottom: 3, trailing: 8 })

    implicitWidth: Math.ceil(row.implicitWidth) + padding.leading + padding.trailing
    implicitHeight: Math.ceil(row.implicitHeight) + padding.top + padding.bottom

    Rectangle {
        anchors.fill: parent
        radius: pill.cornerRadius < 0 ? height / 2 : Math.min(pill.cornerRadius, height / 2)
        color: pill.bed
    }
    Row {
        id: row
        x: pill.padding.leading
        anchors.verticalCenter: parent.verticalCenter
        spacing: pill.spacing
    }
}
