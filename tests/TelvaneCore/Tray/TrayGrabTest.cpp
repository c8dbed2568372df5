/*
 * Checks the tray panel's drag logic. windowOrigin moves the window by the pointer's travel since
 * the press, and holds the window's top under the top of the visible frame of the display under
 * the pointer. A TrayGrab turns one press, later drags and a release into steps. Each step pairs a
 * flag, set in these cases only on the drag that tears a docked panel off, with an optional new
 * origin. The press must come first because drags are timed from its date, and a release must
 * leave the grab idle.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Tray/TrayGrab.h"

using namespace telvane;

namespace {

using GrabStep = TrayGrab::Step;

// A main display with a 25 pt menu bar, and a second one to its right.
const std::vector<DisplayInfo> displays{
    {{0, 0, 1920, 1080}, {0, 0, 1920, 1055}, true},
    {{1920, 0, 1280, 1024}, {1920, 0, 1280, 1000}, false},
};

// A step that moves the window to x, y without tearing it off.
GrabStep moveTo(double x, double y) { return {false, Point{x, y}}; }

}  // namespace

TEST(TrayGrab, WindowFollowsThePointerBelowTheMenuBar) {
    const Point origin{1400, 300};
    const Point start{1500, 500};
    struct Case {
        Point pointer;
        Point expected;
        const char* what;
    };
    // The window is 600 tall and the pointer starts 100, 200 from the origin, which every free
    // case keeps. Holding the top at the main display's visible top of 1055 gives 1055 − 600 =
    // 455, and on the second display 1000 − 600 = 400.
    const Case cases[] = {
        {{1450, 520}, {1350, 320}, "moved with the pointer"},
        {{1500, 800}, {1400, 455}, "its top held at the visible frame's top"},
        {{1500, 100}, {1400, -100}, "downwards not held"},
        {{2500, 900}, {2400, 400}, "held by the display under the pointer"},
        {{1500, 2000}, {1400, 1800}, "a pointer on no display: not held"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrayGrab::windowOrigin(origin, start, c.pointer, 600, displays), c.expected) << c.what;
    }
}

TEST(TrayGrab, PressDragAndRelease) {
    enum class Kind { drag, release };
    struct Event {
        Kind kind;
        Point pointer;
        double at;  // seconds after the press
        GrabStep expected;
    };
    struct Case {
        TrayPinState pin;
        GrabStep pressed;
        std::vector<Event> events;
        const char* what;
    };
    // The press is at 1500, 320 on a frame at 1400, 300, so a free panel sits at the pointer less
    // 100, 20, and 1600, 420 gives 1500, 400. A docked panel tears off only on a move of 4 pt or
    // more within the wait. In the held-still case the wait is over by 1.6 s, while the wiggle at
    // 0.5 s lets the move at 1.9 s still tear off.
    const Case cases[] = {
        {TrayPinState::tray, {}, {{Kind::release, {1500, 320}, 0.2, {}}}, "a click on a docked panel changes nothing"},
        {TrayPinState::floating,
         moveTo(1400, 300),
         {{Kind::release, {1500, 320}, 0.2, moveTo(1400, 300)}},
         "a click on a floating panel leaves it in place"},
        {TrayPinState::tray,
         {},
         {{Kind::drag, {1502, 322}, 0.5, {}},
          {Kind::drag, {1503, 323}, 1.9, {true, Point{1403, 303}}},
          {Kind::drag, {1600, 420}, 9.0, moveTo(1500, 400)},
          {Kind::release, {1610, 420}, 9.1, moveTo(1510, 400)}},
         "a wiggle restarts the wait; torn off, the panel follows without a time limit"},
        {TrayPinState::tray,
         {},
         {{Kind::drag, {1504, 320}, 0.2, {true, Point{1404, 300}}}},
         "the slack itself tears off"},
        {TrayPinState::tray,
         {},
         {{Kind::drag, {1600, 320}, 1.6, {}},
          {Kind::drag, {1700, 320}, 1.7, {}},
          {Kind::release, {1700, 320}, 1.8, {}}},
         "held still past the wait: a new press is needed"},
        {TrayPinState::pinned,
         {},
         {{Kind::drag, {1700, 320}, 0.1, {}}, {Kind::release, {1700, 320}, 0.2, {}}},
         "a pinned panel stays"},
        {TrayPinState::floating,
         moveTo(1400, 300),
         {{Kind::drag, {1500, 900}, 0.1, moveTo(1400, 455)}, {Kind::drag, {1300, 100}, 0.2, moveTo(1200, 80)}},
         "held under the menu bar, free downwards and sideways"},
    };
    for (const auto& c : cases) {
        TrayGrab grab;
        const Date pressedAt{1000};
        EXPECT_EQ(grab.press(c.pin, {1500, 320}, {1400, 300, 420, 600}, displays, pressedAt), c.pressed) << c.what;
        for (const auto& e : c.events) {
            const GrabStep step =
                e.kind == Kind::drag ? grab.dragged(e.pointer, pressedAt + e.at) : grab.released(e.pointer);
            EXPECT_EQ(step, e.expected) << c.what << " at " << e.at;
        }
        // Only cases that end on a release check the phase, and each such release must leave the
        // grab idle whatever the pin state.
        if (c.events.back().kind == Kind::release) {
            EXPECT_EQ(grab.phase(), TrayGrab::Phase::idle) << c.what;
        }
    }
}
