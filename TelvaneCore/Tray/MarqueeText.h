#pragma once

#include "TelvaneCore/Support/Date.h"

namespace telvane {

// A one-line title that, while the pointer rests on it and it is too long for
// its box, glides left to show its end, rests, glides back and rests again.
// The view reports the widths and the pointer; this says where the line is.
struct MarqueeText {
    static constexpr double boxHeight = 18;
    // A line at most this much too long is only cut with an ellipsis.
    static constexpr double slack = 8;
    static constexpr double pointsPerSecond = 90;
    static constexpr double shortestPass = 0.7;  // seconds one way
    static constexpr double longestPass = 2.4;
    static constexpr double rest = 0.16;  // seconds at each end
    static constexpr double frameInterval = 1.0 / 30;
    // The moving line fades in over its first points, from this opacity.
    static constexpr double fadeWidth = 7;
    static constexpr double fadeOpacity = 0.35;

    double textWidth = 0;  // the line at its natural width
    double boxWidth = 0;
    bool hovering = false;
    Date hoverStart = Date::distantPast();
    bool reduceMotion = false;

    // Each entry restarts the glide from its first rest; leaving keeps the start.
    void enter(Date at);
    void leave();

    double overflow() const { return textWidth - boxWidth; }
    bool moves() const;
    double passSeconds() const;
    double cycleSeconds() const { return 2 * passSeconds() + 2 * rest; }
    // 0 or negative (left); 0 whenever the line is too short to move or
    // motion is reduced, whether or not the pointer is on it.
    double scrollOffset(Date at) const;

    bool operator==(const MarqueeText&) const = default;
};

}  // namespace telvane
