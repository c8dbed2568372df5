import QtQuick
import QtQuick.Controls

// The add-channel bar while it is open: the field and the group picker over
// "Paste" and "Add channel". It keeps nothing: the text, the chosen group and
// the search live in `popover`, so they survive closing the bar.
Rectangle {
    id: bar
    objectName: "addBar"
    readonly property var style: popover.style.style
    readonly property var theme: popover.style.palette
    readonly property bool paper: popover.style.paper
    // Field and picker wash.
    readonly property color wash: paper ? Qt.rgba(0, 0, 0, 0.03) : Qt.rgba(1, 1, 1, 0.05)

    height: visible ? style.geometry.addBar : 0
    color: paper ? Qt.rgba(0, 0, 0, 0.018) : Qt.rgba(1, 1, 1, 0.03)

    // Opening the bar puts the keyboard in the field.
    onVisibleChanged: if (visible) field.forceActiveFocus()

    Column {
        x: bar.style.gutter
        width: parent.width - 2 * bar.style.gutter
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Row {
            width: parent.width
            spacing: 8

            Rectangle {
                width: parent.width - picker.width - parent.spacing
                height: Math.ceil(field.implicitHeight) + 14
                radius: 8
                color: bar.wash

                TextInput {
                    id: field
                    objectName: "addField"
                    x: 10
                    width: parent.width - 20
                    anchors.verticalCenter: parent.verticalCenter
                    text: popover.draft
                    onTextEdited: popover.draft = text
                    onAccepted: popover.submitAdd()
                    color: bar.theme.textPrimary
                    selectionColor: bar.theme.accent
                    selectedTextColor: bar.theme.inkOnAccent
                    font.pixelSize: 12
                    selectByMouse: true
                    clip: true

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        visible: field.text === ""
                        text: "Channel name, @handle or URL"
                        color: bar.theme.textFaint
                        font: field.font
                        elide: Text.ElideRight
                    }
                }
            }

            Rectangle {
                id: picker
                objectName: "groupPicker"
                width: Math.ceil(face.implicitWidth) + 18
                height: parent.height
                radius: 8
                color: bar.wash

                Row {
                    id: face
                    anchors.centerIn: parent
                    spacing: 4
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: popover.addGroupLabel
                        color: bar.theme.textChrome
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                    }
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.down"
                        pixelSize: 8
                        weight: 3.2
                        color: bar.theme.textChrome
                    }
                }
                MouseArea {
                    id: pickerArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: groupMenu.popup(picker, 0, picker.height + 4)
                }
                ToolTip.visible: pickerArea.containsMouse && !groupMenu.visible
                ToolTip.delay: 600
                ToolTip.text: "Group the new channel joins"

                Menu {
                    id: groupMenu
                    objectName: "groupMenu"
                    padding: 4
                    // The field keeps the keyboard, as a native menu leaves it.
                    onClosed: field.forceActiveFocus()
                    background: Rectangle {
                        implicitWidth: 160
                        radius: 8
                        color: bar.theme.raised
                        border.width: 1
                        border.color: bar.paper ? Qt.rgba(0, 0, 0, 0.08) : Qt.rgba(1, 1, 1, 0.08)
                    }
                    Instantiator {
                        model: popover.addableGroups
                        delegate: MenuItem {
                            id: item
                            required property var modelData
                            objectName: "group:" + modelData.label
                            text: modelData.label
                            implicitHeight: 24
                            onTriggered: popover.addGroupId = modelData.id
                            contentItem: Text {
                                leftPadding: 6
                                text: item.text
                                color: item.highlighted ? bar.theme.inkOnAccent : bar.theme.textPrimary
                                font.pixelSize: 12
                                font.weight: item.modelData.id === popover.addGroupId ? Font.DemiBold : Font.Normal
                                verticalAlignment: Text.AlignVCenter
                            }
                            background: Rectangle {
                                radius: 5
                                color: item.highlighted ? bar.theme.accent : "transparent"
                            }
                        }
                        onObjectAdded: (index, object) => groupMenu.insertItem(index, object)
                        onObjectRemoved: (index, object) => groupMenu.removeItem(object)
                    }
                }
            }
        }

        Item {
            width: parent.width
            height: paste.implicitHeight
            CardButton {
                id: paste
                kind: "ghost"
                text: "Paste"
                width: implicitWidth
                height: implicitHeight
                onClicked: {
                    popover.pasteAndAdd()
                    if (popover.adding) field.forceActiveFocus()
                }
            }
            CardButton {
                anchors.right: parent.right
                kind: "accent"
                text: "Add channel"
                width: implicitWidth
                height: implicitHeight
                onClicked: popover.submitAdd()
            }
        }
    }
}
