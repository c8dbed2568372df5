import QtQuick
import QtQuick.Layouts

// The add-group control at the end of the section list: a button whose face
// is the layout's add-group row and turns into a name field with "Add group"
// and "Cancel".
Item {
    id: control
    readonly property var style: popover.style.style
    readonly property var theme: popover.style.palette
    height: popover.addingCategory ? style.geometry.addGroupOpen : style.geometry.addGroupRow

    Item {
        id: face
        visible: !popover.addingCategory
        width: parent.width
        height: control.style.geometry.addGroupRow
        // The row by layout: one slot per layout, in the order classic, tidy, quiet, dense.
        Loader {
            objectName: "addGroupRow"
            width: parent.width
            height: parent.height
            sourceComponent: [classicRow, tidyRow, quietRow, tidyRow][control.style.layout]
        }
        Component { id: classicRow; ClassicAddGroupRow {} }
        Component { id: tidyRow; TidyAddGroupRow {} }
        Component { id: quietRow; QuietAddGroupRow {} }
        MouseArea {
            objectName: "addGroupButton"
            anchors.fill: parent
            onClicked: popover.addingCategory = true
        }
    }

    RowLayout {
        visible: popover.addingCategory
        anchors.fill: parent
        spacing: 8
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: field.implicitHeight + 12
            radius: 8
            color: control.theme.fieldFill
            TextInput {
                id: field
                objectName: "groupNameField"
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 10
                verticalAlignment: TextInput.AlignVCenter
                clip: true
                text: popover.categoryDraft
                color: control.theme.textPrimary
                selectionColor: control.theme.accent
                font.pixelSize: 12
                onTextEdited: popover.categoryDraft = text
                onAccepted: popover.createGroup()
                Keys.onEscapePressed: popover.cancelAddGroup()
            }
            Text {
                visible: field.text === ""
                anchors.fill: field
                verticalAlignment: Text.AlignVCenter
                text: "Group name"
                color: control.theme.textFaint
                font: field.font
            }
        }
        CardButton {
            kind: "accent"
            text: "Add group"
            onClicked: popover.createGroup()
        }
        CardButton {
            kind: "ghost"
            text: "Cancel"
            onClicked: popover.cancelAddGroup()
        }
    }

    Connections {
        target: popover
        function onLayoutChanged() { if (popover.addingCategory && !field.activeFocus) field.forceActiveFocus() }
    }
}
