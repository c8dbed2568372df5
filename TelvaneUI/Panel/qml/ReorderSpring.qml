import QtQuick

// A value that follows `target` with the reorder spring, or at once while
// `springs` is false (the dragged item, an instant redraw, reduced motion).
QtObject {
    id: spring
    property real target: 0
    property bool springs: true
    property real value: 0

    property real from: 0
    property real to: 0
    property real elapsed: 0
    property NumberAnimation motion: NumberAnimation {
        target: spring
        property: "elapsed"
        from: 0
        to: popover.springSeconds
        duration: popover.springSeconds * 1000
    }

    onTargetChanged: {
        if (!springs) {
            motion.stop()
            value = target
            return
        }
        from = value
        to = target
        motion.restart()
    }
    onElapsedChanged: if (motion.running) value = from + (to - from) * popover.spring(elapsed)
}
