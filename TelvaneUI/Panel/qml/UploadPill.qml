import QtQuick

// The accent pill with a play mark that carries an upload or history
// badge; its text is shown verbatim.
Pill {
    id: upload
    property string text
    readonly property var theme: popover.style.palette

    bed: theme.accentWash
    spacing: 5

    Symbol {
        anchors.verticalCenter: parent.verticalCenter
        name: "play.fill"
        pixelSize: 7
        color: upload.theme.accent
    }
    PillWord {
        objectName: "badge"
        text: upload.text
        color: upload.theme.accent
    }
}
