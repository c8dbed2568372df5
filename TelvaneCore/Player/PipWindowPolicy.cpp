/*
 * Builds the stacking and workspace settings for pinned and unpinned player windows, and moves a
 * dragged window by the pointer's travel.
 */
#include "TelvaneCore/Player/PipWindowPolicy.h"

#include <algorithm>

namespace telvane {

PipWindowPolicy PipWindowPolicy::forPinned(bool pinned) {
    if (!pinned) return {};
    return {statusBarLevel, true, true, true, true, false};
}

Point PipWindowPolicy::draggedOrigin(Point windowAtPress, Point pointerAtPress, Point pointerNow, double windowHeight,
                                     std::optional<double> screenTop) {
    const double x = windowAtPress.x + pointerNow.x - pointerAtPress.x;
    double y = windowAtPress.y + pointerNow.y - pointerAtPress.y;
    // With y up, the origin is capped so the window's top stays at or under the screen top.
    if (screenTop) y = std::min(y, *screenTop - windowHeight);
    return {x, y};
}

}  // namespace telvane
