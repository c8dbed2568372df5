/*
 * Gives each slide direction its duration and timing curve, and places a toast's start or end
 * point a fixed travel sideways from where it rests.
 */
#include "TelvaneCore/Alerts/ToastSlide.h"

namespace telvane::ToastSlide {

double seconds(Direction direction) { return direction == Direction::enter ? enterSeconds : exitSeconds; }

ControlPoints controlPoints(Direction direction) {
    return direction == Direction::enter ? enterControlPoints : exitControlPoints;
}

Size offset(ScreenCorner corner) { return {corner.isLeft() ? -travel : travel, 0}; }

// For a left corner with travel 10, a toast resting at x 100 launches from x 90, and y never
// changes.
Point launchOrigin(Point resting, ScreenCorner corner) {
    const Size by = offset(corner);
    return {resting.x + by.width, resting.y + by.height};
}

}  // namespace telvane::ToastSlide
