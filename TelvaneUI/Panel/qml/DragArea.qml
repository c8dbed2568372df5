import QtQuick

// A vertical drag recognised after 2 pt of movement and measured on
// screen, since the dragged item moves under the pointer. Reports the
// translation from where it was pressed, then the drop (not "released":
// that name would hide MouseArea's own signal, and no release would end a drag).
MouseArea {
    id: area
    signal moved(real translation)
    signal dropped()
    property point start
    property bool moving: false

    preventStealing: true
    onPressed: (mouse) => { start = mapToGlobal(mouse.x, mouse.y); moving = false }
    onPositionChanged: (mouse) => {
        const at = mapToGlobal(mouse.x, mouse.y)
        if (!moving && Math.hypot(at.x - start.x, at.y - start.y) < 2) return
        moving = true
        area.moved(at.y - start.y)
    }
    onReleased: if (moving) { moving = false; area.dropped() }
    onCanceled: if (moving) { moving = false; area.dropped() }
}
