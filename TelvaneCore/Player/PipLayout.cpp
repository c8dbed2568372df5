/*
 * Places player windows beside toasts and screens. `openingFrame` and `clearOf` measure a frame by
 * its footprint (the window plus its resize bar and chat handles) and test it against the
 * keep-clear rects. When a frame is covered, they try moves made by `pushed` and rank the fallback
 * places by covered area. `clampOntoScreen` uses `isReachable` to tell whether the title strip can
 * still be grabbed; if it cannot, it shrinks the frame and slides it onto one screen. Every
 * function is pure and keeps no state between calls.
 */
#include "TelvaneCore/Player/PipLayout.h"

#include <algorithm>
#include <cmath>

#include "TelvaneCore/Model/DisplayPlacement.h"
#include "TelvaneCore/Model/PipChatHandle.h"
#include "TelvaneCore/Player/PipResizeBar.h"

namespace telvane::PipLayout {

namespace {

// Rects that only touch at an edge have zero overlap width or height, so they do not count as
// covering.
bool covers(const Rect& a, const Rect& b) {
    const Overlap o = signedOverlap(a, b);
    return o.width > 0 && o.height > 0;
}

// Adds each covering rect's overlap separately, so two keep-clear rects that overlap each other
// over the footprint count that shared part twice; the total is only a score.
double coveredArea(const Rect& frame, const std::vector<Rect>& keepClear) {
    const Rect all = footprint(frame);
    double area = 0;
    for (const Rect& r : keepClear) {
        if (covers(all, r)) area += signedOverlap(all, r).area();
    }
    return area;
}

// Within the screen less its margin.
bool fits(const Rect& frame, const Rect& screen) {
    return frame.minX() >= screen.minX() + margin && frame.maxX() <= screen.maxX() - margin &&
           frame.minY() >= screen.minY() + margin && frame.maxY() <= screen.maxY() - margin;
}

// On the screen, `inset` in from its edges.
Rect keptOn(Rect frame, const Rect& screen, double inset = margin) {
    // Clamps x into [minX+inset, maxX−inset−width]; the outer max wins when the frame is wider
    // than that room. Example: screen 0..1000, inset 20, width 300: x 900 becomes 680.
    frame.x = std::max(screen.minX() + inset, std::min(frame.x, screen.maxX() - inset - frame.width));
    frame.y = std::max(screen.minY() + inset, std::min(frame.y, screen.maxY() - inset - frame.height));
    return frame;
}

bool liesWithin(const Rect& frame, const Rect& screen) {
    return frame.minX() >= screen.minX() && frame.maxX() <= screen.maxX() && frame.minY() >= screen.minY() &&
           frame.maxY() <= screen.maxY();
}

// The ways a frame moves off a window that covers it.
enum class Away { up, down, left, right };

struct Pushed {
    Rect frame;
    bool clear = false;
};

// The frame moved one way until its bars too are past each window that
// covers it in turn; `step` keeps a later window's distance in the stack.
Pushed pushed(Rect frame, Away away, double step, const std::vector<Rect>& keepClear) {
    // Each move passes one window for good, so there are at most as many as windows.
    for (std::size_t moves = 0; moves <= keepClear.size(); ++moves) {
        // Each pass takes the first keep-clear rect under the footprint and jumps just past it.
        // The bar sizes are added because the footprint, not the frame, must clear it: going up,
        // the resize bar hangs below frame.y, so frame.y = top of cover + clearance + step +
        // barHeight.
        const Rect all = footprint(frame);
        const auto cover = std::ranges::find_if(keepClear, [&](const Rect& r) { return covers(all, r); });
        if (cover == keepClear.end()) return {frame, true};
        switch (away) {
            case Away::up: frame.y = cover->maxY() + clearance + step + PipResizeBar::barHeight; break;
            case Away::down: frame.y = cover->minY() - clearance - step - frame.height; break;
            case Away::left: frame.x = cover->minX() - clearance - PipChatHandle::barWidth - frame.width; break;
            case Away::right: frame.x = cover->maxX() + clearance + PipChatHandle::barWidth; break;
        }
    }
    // The moves ran out while still covered: the frame is where the last move left it, and callers
    // still score it as a fallback.
    return {frame, false};
}

// The distance between origins, used to rank moves; the moves never change the frame's size.
double movedBy(const Rect& a, const Rect& b) { return std::abs(a.x - b.x) + std::abs(a.y - b.y); }

}  // namespace

// The chat handle hangs on both sides, so the width grows by two bar widths. The resize bar hangs
// below, and with y up that lowers y by its height while maxY stays put.
Rect footprint(const Rect& frame) {
    return {frame.x - PipChatHandle::barWidth, frame.y - PipResizeBar::barHeight,
            frame.width + 2 * PipChatHandle::barWidth, frame.height + PipResizeBar::barHeight};
}

Point origin(int index, const Rect& screen, Size size, ScreenCorner corner) {
    return popupOrigin(screen, size, margin, stackSpacing, index, corner);
}

Rect openingFrame(int index, const Rect& screen, Size size, ScreenCorner corner, const std::vector<Rect>& keepClear) {
    const Rect slot = Rect::at(origin(index, screen, size, corner), size);
    // An uncovered slot is used as is; this is always the case when keepClear is empty.
    if (coveredArea(slot, keepClear) == 0) return slot;
    // Away from the corner: down the screen from a top one, up from a bottom one.
    const Pushed upOrDown = pushed(slot, corner.isBottom() ? Away::up : Away::down, stackSpacing * index, keepClear);
    if (upOrDown.clear && fits(upOrDown.frame, screen)) return upOrDown.frame;
    const Pushed aside = pushed(slot, corner.isLeft() ? Away::right : Away::left, 0, keepClear);
    if (aside.clear && fits(aside.frame, screen)) return aside.frame;
    // No room clear of them: the least covered place, on the screen.
    const Rect candidates[] = {slot, keptOn(upOrDown.frame, screen), keptOn(aside.frame, screen)};
    return *std::ranges::min_element(candidates, [&](const Rect& a, const Rect& b) {
        return coveredArea(a, keepClear) < coveredArea(b, keepClear);
    });
}

Rect clearOf(const Rect& frame, const Rect& screen, const std::vector<Rect>& keepClear) {
    if (coveredArea(frame, keepClear) == 0) return frame;
    std::optional<Rect> best;
    // The unmoved frame stays a candidate for the fallback below.
    std::vector<Rect> places{frame};
    for (const Away away : {Away::up, Away::down, Away::left, Away::right}) {
        const Pushed moved = pushed(frame, away, 0, keepClear);
        // liesWithin allows the frame to touch the screen's edge, with no margin as in fits.
        if (moved.clear && liesWithin(moved.frame, screen) &&
            (!best || movedBy(moved.frame, frame) < movedBy(*best, frame)))
            best = moved.frame;
        // Each direction's result is a fallback candidate, clamped with no inset, whether it
        // cleared the toasts or not.
        places.push_back(keptOn(moved.frame, screen, 0));
    }
    if (best) return *best;
    // No room clear of them: the least covered place, the least moved among equals.
    return *std::ranges::min_element(places, [&](const Rect& a, const Rect& b) {
        const double coveredA = coveredArea(a, keepClear);
        const double coveredB = coveredArea(b, keepClear);
        return coveredA != coveredB ? coveredA < coveredB : movedBy(a, frame) < movedBy(b, frame);
    });
}

// The strip is the top 44 points (or the whole frame if it is shorter), measured down from maxY.
// Example: frame x 0..300 and screen x 250..1250 overlap by 50 across, which is under 120, so that
// screen does not count.
bool isReachable(const Rect& frame, const std::vector<Rect>& screens) {
    const double strip = std::min(frame.height, titleStripHeight);
    const double stripBottom = frame.maxY() - strip;
    const double across = std::min(frame.width, titleStripMinimumWidth);
    return std::ranges::any_of(screens, [&](const Rect& s) {
        const double horizontal = std::min(s.maxX(), frame.maxX()) - std::max(frame.minX(), s.minX());
        const double vertical = std::min(s.maxY(), frame.maxY()) - std::max(stripBottom, s.minY());
        return horizontal >= across && vertical >= strip;
    });
}

Rect clampOntoScreen(const Rect& frame, const std::vector<Rect>& screens, const std::optional<Rect>& preferred) {
    // An empty screen list or an already reachable frame comes back untouched.
    if (screens.empty() || isReachable(frame, screens)) return frame;
    const auto area = [&](const Rect& s) {
        const Overlap o = signedOverlap(s, frame);
        return std::max(o.width, 0.0) * std::max(o.height, 0.0);
    };
    // Only a strictly larger overlap replaces the best, so the first screen keeps ties.
    const Rect* best = &screens.front();
    double bestArea = area(*best);
    for (const auto& s : screens) {
        if (const double a = area(s); a > bestArea) {
            best = &s;
            bestArea = a;
        }
    }
    // When no screen overlaps the frame, the target is preferred, else the first screen.
    const Rect target = bestArea > 0 ? *best : preferred.value_or(screens.front());
    // After shrinking, the origin is clamped into the target. Example: target x 0..1000, frame x
    // 1200, width 400: x = min(600, 1200) = 600.
    const double w = std::min(target.width, frame.width);
    const double h = std::min(target.height, frame.height);
    return {std::min(target.maxX() - w, std::max(frame.x, target.x)),
            std::min(target.maxY() - h, std::max(frame.y, target.y)), w, h};
}

}  // namespace telvane::PipLayout
