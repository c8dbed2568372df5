#pragma once

#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Model/PipChatDock.h"

namespace telvane {

// Pulling a chat column out from behind its player by hand. Travel is the
// horizontal pointer movement in points from the press (positive to the
// right); velocity is that of the last movement in points per second.
namespace PipChatDrag {

inline constexpr double flingVelocity = 320;
// A press that moves less than this is a click.
inline constexpr double clickSlop = 3;

double travel(const Rect& tucked, const Rect& docked);
// How far out the column is, 0...1; dragging away from the player reveals it.
double revealFraction(double delta, double travel, PipChatDock::Side side);
// The velocity's sign is turned for the left side, so positive points away from the player.
bool shouldOpen(double fraction, double velocity);
Rect frame(const Rect& tucked, const Rect& docked, double fraction);

// One press on the handle bar: a click unless it travels the click slop,
// then a drag reporting its whole travel from the press, ending with the
// velocity measured between its last two events (unsmoothed).
class Press {
public:
    enum class Moved { none, began, changed };
    struct Released {
        bool dragEnded = false;  // else a click
        double travel = 0;
        double velocity = 0;
    };

    void down(double screenX, double seconds);
    // `began` comes once, when the travel first reaches the slop; the caller
    // then reports the travel as changed too, unless it dropped the press.
    Moved dragged(double screenX, double seconds);
    Released up();
    // Back to idle with no report (the bar became unavailable).
    void drop();

    bool dragging() const { return dragging_; }
    double travelled() const { return travelled_; }
    double velocity() const { return lastVelocity_; }

private:
    double anchorX_ = 0;
    double travelled_ = 0;
    bool dragging_ = false;
    double lastX_ = 0;
    double lastTime_ = 0;
    double lastVelocity_ = 0;
};

}  // namespace PipChatDrag

}  // namespace telvane
