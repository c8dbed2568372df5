/*
 * Works out where the marquee line sits from the hover start and the clock alone, so the view can
 * ask at any frame and get the same position. Entering and leaving only set the hover flag and
 * stamp the start; moving also needs enough overflow and motion not reduced.
 */
#include "TelvaneCore/Tray/MarqueeText.h"

#include <algorithm>
#include <cmath>

namespace telvane {

namespace {

bool overflowsEnough(double overflow) { return overflow > MarqueeText::slack; }

// Fast at first, slowing into the end.
double easedOut(double u) { return 1 - std::pow(1 - std::min(u, 1.0), 4); }

}  // namespace

void MarqueeText::enter(Date at) {
    hovering = true;
    hoverStart = at;
}

void MarqueeText::leave() { hovering = false; }

bool MarqueeText::moves() const { return hovering && overflowsEnough(overflow()) && !reduceMotion; }

double MarqueeText::passSeconds() const {
    return std::clamp(overflow() / pointsPerSecond, shortestPass, longestPass);
}

double MarqueeText::scrollOffset(Date at) const {
    const double distance = overflow();
    if (!overflowsEnough(distance) || reduceMotion) return 0;
    const double since = at - hoverStart;
    // A time at or before the hover start, or one that is not a number, leaves the line at rest.
    if (!(since > 0)) return 0;
    const double pass = passSeconds();
    // One cycle is rest, glide out, rest, glide back; e.g. 180 points of overflow give a 2 s pass
    // (180 / 90, inside the clamp), so the cycle is 4.32 s.
    const double p = std::fmod(since, cycleSeconds());
    if (p < rest) return 0;
    if (p < pass + rest) return -distance * easedOut((p - rest) / pass);
    if (p < pass + 2 * rest) return -distance;
    return -distance * (1 - easedOut((p - pass - 2 * rest) / pass));
}

}  // namespace telvane
