import QtQuick
import QtQuick.Controls
import Telvane.Panel

// The click-or-drag shell of a section header (tidy, quiet and dense): its
// label fills it, and a press anywhere on it is either a click, which opens
// or closes the section, or, after 4 pt on a header that may move, a drag
// that reorders the groups (SectionHeaderGesture decides). The header draws
// nothing of the drag itself: the panel moves the section.
Item {
    id: shell
    property bool collapsed: false
    property bool isMovable: false
    // The pointer area's object name.
    property string areaName
    default property alias content: holder.data
    signal toggle()
    signal dragChanged(point translation)
    signal dragEnded()

    Accessible.role: Accessible.Button
    Accessible.description: collapsed ? "collapsed" : "expanded"
    Accessible.onPressAction: shell.toggle()

    Item { id: holder; anchors.fill: parent }

    SectionHeaderGesture { id: gesture }

    // Over the label, so every press is the gesture's, the flexible space included.
    MouseArea {
        id: area
        objectName: shell.areaName
        anchors.fill: parent
        hoverEnabled: true
        preventStealing: true
        property point start

        function translation(mouse) {
            const at = mapToGlobal(mouse.x, mouse.y)
            return Qt.point(at.x - start.x, at.y - start.y)
        }
        function perform(call, moved) {
            if (call === "dragChanged") shell.dragChanged(moved)
            else if (call === "dragEnded") shell.dragEnded()
            else if (call === "toggle") shell.toggle()
        }
        onPressed: (mouse) => { start = mapToGlobal(mouse.x, mouse.y) }
        onPositionChanged: (mouse) => {
            if (!pressed) return
            const moved = translation(mouse)
            perform(gesture.changed(moved.x, moved.y, shell.isMovable), moved)
        }
        onReleased: (mouse) => {
            const moved = translation(mouse)
            perform(gesture.ended(moved.x, moved.y), moved)
        }
        // A press taken away is no click; a drag under way still ends.
        onCanceled: perform(gesture.ended(Infinity, Infinity), Qt.point(0, 0))
        ToolTip.visible: containsMouse && !pressed
        ToolTip.delay: 600
        ToolTip.text: gesture.tooltip(shell.isMovable)
    }
}
