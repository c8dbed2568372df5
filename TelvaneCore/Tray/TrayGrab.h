#pragma once

#include <optional>
#include <vector>

#include "TelvaneCore/Model/DisplayPlacement.h"
#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Tray/TrayPin.h"

namespace telvane {

// One press on the grab strip behind the panel's footer. A docked panel
// waits for the pointer to travel the tear-off slack, then tears off and
// follows it; a floating one follows it at once; a pinned one stays. Points
// are in the layout rules' screen space (bottom-left origin, y up).
class TrayGrab {
public:
    // A docked panel stops waiting when no drag comes this long after the
    // press or the last drag too short to tear it off.
    static constexpr double tearOffWaitSeconds = 1.5;

    enum class Phase { idle, waiting, following };

    // What the view does after an event, in this order.
    struct Step {
        bool tearOff = false;               // AppController.tearOffTray
        std::optional<Point> windowOrigin;  // the window's new bottom-left origin

        bool operator==(const Step&) const = default;
    };

    // The open-hand cursor shows over the strip unless the panel is pinned.
    static bool showsOpenHand(TrayPinState pin);
    // The window moved with the pointer since the press; its top held at or
    // below the top of the visible frame of the first display whose frame
    // holds the pointer, so it never rises over the menu bar. x is not held.
    static Point windowOrigin(Point origin, Point start, Point pointer, double windowHeight,
                              const std::vector<DisplayInfo>& displays);

    Phase phase() const { return phase_; }

    // The press, with the window's frame and the displays as they are then.
    Step press(TrayPinState pin, Point pointer, const Rect& window, std::vector<DisplayInfo> displays, Date now);
    Step dragged(Point pointer, Date now);
    Step released(Point pointer);

private:
    Step follow(Point pointer) const;

    Phase phase_ = Phase::idle;
    Point start_;
    Point origin_;
    double windowHeight_ = 0;
    std::vector<DisplayInfo> displays_;
    Date lastEvent_;
};

}  // namespace telvane
