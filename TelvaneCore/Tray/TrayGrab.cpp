/*
 * Turns one press, its drags and its release on the grab strip into steps that move the window and
 * may tear the panel off. Later events read what press saved, and the phase decides: idle ignores
 * events, waiting tests time and distance, following moves the window.
 */
#include "TelvaneCore/Tray/TrayGrab.h"

#include <algorithm>

namespace telvane {

bool TrayGrab::showsOpenHand(TrayPinState pin) { return pin != TrayPinState::pinned; }

Point TrayGrab::windowOrigin(Point origin, Point start, Point pointer, double windowHeight,
                             const std::vector<DisplayInfo>& displays) {
    // Shifts the saved origin by the pointer's travel since the press: origin (100, 200), start
    // (110, 210) and pointer (130, 205) give (120, 195).
    Point out{origin.x + (pointer.x - start.x), origin.y + (pointer.y - start.y)};
    const auto screen =
        std::find_if(displays.begin(), displays.end(), [&](const DisplayInfo& d) { return d.frame.contains(pointer); });
    // Keeps the window's top at or below the visible top: a visible maxY of 875 and a height of
    // 400 cap y at 475. With no matching display, y is left as it is.
    if (screen != displays.end()) out.y = std::min(out.y, screen->visible.maxY() - windowHeight);
    return out;
}

TrayGrab::Step TrayGrab::press(TrayPinState pin, Point pointer, const Rect& window, std::vector<DisplayInfo> displays,
                               Date now) {
    // A pinned press leaves the grab idle, so its drags and release return empty steps.
    phase_ = Phase::idle;
    if (pin == TrayPinState::pinned) return {};
    start_ = pointer;
    origin_ = window.origin();
    windowHeight_ = window.height;
    displays_ = std::move(displays);
    lastEvent_ = now;
    if (pin == TrayPinState::tray) {
        phase_ = Phase::waiting;
        return {};
    }
    // The first step keeps the window where it is, since the pointer is still at start.
    phase_ = Phase::following;
    return follow(pointer);
}

TrayGrab::Step TrayGrab::dragged(Point pointer, Date now) {
    switch (phase_) {
        case Phase::idle: return {};
        case Phase::following: return follow(pointer);
        case Phase::waiting: break;
    }
    // A drag after the wait ran out is not taken; a new press is needed.
    if (now - lastEvent_ > tearOffWaitSeconds) {
        phase_ = Phase::idle;
        return {};
    }
    if (!TrayPinPolicy::isTearOffDrag(pointer.x - start_.x, pointer.y - start_.y)) {
        // A short drag restarts the wait, so small slow moves keep the grab waiting.
        lastEvent_ = now;
        return {};
    }
    phase_ = Phase::following;
    Step step = follow(pointer);
    // Only the drag that ends the wait carries tearOff; later drags only move the window.
    step.tearOff = true;
    return step;
}

TrayGrab::Step TrayGrab::released(Point pointer) {
    const bool following = phase_ == Phase::following;
    phase_ = Phase::idle;
    // A release while waiting gives an empty step.
    return following ? follow(pointer) : Step{};
}

TrayGrab::Step TrayGrab::follow(Point pointer) const {
    return {false, windowOrigin(origin_, start_, pointer, windowHeight_, displays_)};
}

}  // namespace telvane
