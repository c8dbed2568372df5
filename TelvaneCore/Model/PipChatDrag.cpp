/*
 * Turns a hand drag of the chat handle into a column position. Press tracks one press from down to
 * up or drop, revealFraction maps its travel onto 0...1 of the tucked-to-docked distance,
 * shouldOpen settles a release, and frame draws the column at a fraction.
 */
#include "TelvaneCore/Model/PipChatDrag.h"

#include <algorithm>
#include <cmath>

namespace telvane::PipChatDrag {

double travel(const Rect& tucked, const Rect& docked) { return std::abs(docked.minX() - tucked.minX()); }

double revealFraction(double delta, double travel, PipChatDock::Side side) {
    // !(travel > 0) also rejects a NaN travel; zero or negative travel gives 0 instead of a
    // division.
    if (!std::isfinite(delta) || !std::isfinite(travel) || !(travel > 0)) return 0;
    // Right side: delta 100 over travel 200 gives 0.5; on the left, delta -100 gives the same 0.5.
    const double raw = (side == PipChatDock::Side::right ? delta : -delta) / travel;
    if (std::isnan(raw)) return 0;
    return std::clamp(raw, 0.0, 1.0);
}

bool shouldOpen(double fraction, double velocity) {
    if (!std::isfinite(fraction)) return false;
    if (std::isfinite(velocity)) {
        if (velocity > flingVelocity) return true;
        if (velocity < -flingVelocity) return false;
    }
    // Without a fling, the column must be more than half out; exactly 0.5 closes.
    return fraction > 0.5;
}

Rect frame(const Rect& tucked, const Rect& docked, double fraction) {
    const double f = std::isfinite(fraction) && fraction > 0 ? std::min(fraction, 1.0) : 0;
    return {tucked.minX() + (docked.minX() - tucked.minX()) * f, docked.y, docked.width, docked.height};
}

void Press::down(double screenX, double seconds) {
    anchorX_ = screenX;
    travelled_ = 0;
    lastX_ = screenX;
    lastTime_ = seconds;
    lastVelocity_ = 0;
    dragging_ = false;
}

Press::Moved Press::dragged(double screenX, double seconds) {
    travelled_ = screenX - anchorX_;
    const double dt = seconds - lastTime_;
    // Two events with the same time keep the previous velocity instead of dividing by zero.
    if (dt > 0) lastVelocity_ = (screenX - lastX_) / dt;
    lastX_ = screenX;
    lastTime_ = seconds;
    if (dragging_) return Moved::changed;
    // Also stops on a travel that is not a number.
    if (!(std::abs(travelled_) >= clickSlop)) return Moved::none;
    dragging_ = true;
    return Moved::began;
}

Press::Released Press::up() {
    // The anchor and last position are left as they are; the next down sets them again.
    const Released released{dragging_, travelled_, lastVelocity_};
    dragging_ = false;
    travelled_ = 0;
    lastVelocity_ = 0;
    return released;
}

void Press::drop() {
    dragging_ = false;
    travelled_ = 0;
    lastVelocity_ = 0;
}

}  // namespace telvane::PipChatDrag
