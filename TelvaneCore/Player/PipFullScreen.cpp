/*
 * Pure rules for filling a screen: the toggle key test, the choice of screen to fill, whether a
 * screen change ends the fill, and the stacking level. targetFrame first looks for the largest
 * positive overlap. Only a strictly larger area replaces the current pick, so the earlier screen
 * wins a tie. When no screen overlaps, it falls back to the screen nearest the window's centre by
 * squared distance.
 */
#include "TelvaneCore/Player/PipFullScreen.h"

#include <algorithm>

#include "TelvaneCore/Player/PipWindowPolicy.h"

namespace telvane::PipFullScreen {

bool isToggle(std::uint16_t keyCode, bool shift, bool command, bool option, bool control) {
    return (keyCode == returnKeyCode || keyCode == keypadEnterKeyCode) && shift && !command && !option && !control;
}

std::optional<Rect> targetFrame(const Rect& window, const std::vector<Rect>& screens) {
    if (screens.empty()) return std::nullopt;
    // Frames that only touch at an edge, or do not meet at all, count as zero area, so a window
    // lying beside a screen does not pick it.
    const auto overlapArea = [&](const Rect& s) {
        const Overlap o = signedOverlap(s, window);
        return o.width > 0 && o.height > 0 ? o.area() : 0.0;
    };
    const Rect* best = &screens.front();
    double bestArea = overlapArea(*best);
    for (const auto& s : screens) {
        if (const double a = overlapArea(s); a > bestArea) {
            best = &s;
            bestArea = a;
        }
    }
    if (bestArea > 0) return *best;
    // On no screen: the one nearest the window's centre.
    const Point centre{window.midX(), window.midY()};
    // Clamping the centre into the frame gives the frame's nearest point, so the distance is zero
    // when the centre lies inside. Example: centre x 2000 and a screen spanning x 0 to 1440 gives
    // dx = 560.
    const auto squaredDistance = [&](const Rect& s) {
        const double dx = centre.x - std::clamp(centre.x, s.minX(), s.maxX());
        const double dy = centre.y - std::clamp(centre.y, s.minY(), s.maxY());
        return dx * dx + dy * dy;
    };
    best = &screens.front();
    double bestDistance = squaredDistance(*best);
    for (const auto& s : screens) {
        if (const double d = squaredDistance(s); d < bestDistance) {
            best = &s;
            bestDistance = d;
        }
    }
    return *best;
}

bool screenChangeEnds(const Rect& filling, const std::vector<Rect>& screens) {
    // Frames are compared exactly, so a screen that moved or resized by even one point ends the
    // fill.
    return std::ranges::find(screens, filling) == screens.end();
}

int stackingLevel(bool pinned, bool appActive) {
    return pinned || appActive ? PipWindowPolicy::statusBarLevel : PipWindowPolicy::normalLevel;
}

}  // namespace telvane::PipFullScreen
