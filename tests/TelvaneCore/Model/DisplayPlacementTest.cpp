/*
 * Checks the geometry that decides where notifications and the tray panel appear. DisplayPlacement
 * picks one display's visible frame from a preference, the pointer or the window's position. It
 * also places the tray panel relative to its button, and `popupOrigin` stacks popups from a
 * corner. The coordinates have y growing upward: the bottom-left popup sits at the frame's lowest
 * y.
 */
#include "TelvaneCore/Model/DisplayPlacement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GeometryPrinters.h"

namespace telvane {
namespace {

// A laptop screen (main, with a menu bar and dock) and an external one to
// its right whose dock eats more of it.
const DisplayInfo laptop{{0, 0, 1512, 982}, {0, 0, 1512, 950}, true};
// The external display's full frame is larger than the laptop's, but its visible area of 1920×700
// = 1,344,000 is smaller than the laptop's 1512×950 = 1,436,400. The largest-display cases rest on
// this.
const DisplayInfo external{{1512, 0, 1920, 1080}, {1512, 350, 1920, 700}, false};
// Has the same visible size as `external`, so area ties can be tested.
const DisplayInfo externalTwin{{3432, 0, 1920, 1080}, {3432, 350, 1920, 700}, false};

// Pointer hit-testing is half-open: x = 1512 is outside the laptop and inside the external
// display. A pointer on no display falls back to the largest visible area, as does builtIn when no
// display is built in. With no displays the result is an empty Rect, and area ties go to the
// display listed earlier.
TEST(DisplayPlacement, PreferredVisibleFrame) {
    struct Case {
        std::string name;
        NotificationScreen preference;
        std::vector<DisplayInfo> displays;
        Point pointer;
        Rect expected;
    };
    const Case cases[] = {
        {"no displays", NotificationScreen::followPointer, {}, {10, 10}, {}},
        {"no displays, largest", NotificationScreen::largest, {}, {10, 10}, {}},
        {"pointer on the external",
         NotificationScreen::followPointer,
         {laptop, external},
         {2000, 500},
         external.visible},
        {"pointer on the laptop", NotificationScreen::followPointer, {external, laptop}, {5, 5}, laptop.visible},
        {"pointer on a max edge belongs to the next",
         NotificationScreen::followPointer,
         {laptop, external},
         {1512, 10},
         external.visible},
        {"pointer nowhere: largest",
         NotificationScreen::followPointer,
         {external, laptop},
         {-500, -500},
         laptop.visible},
        {"largest compares visible areas", NotificationScreen::largest, {external, laptop}, {}, laptop.visible},
        {"equal areas: earlier", NotificationScreen::largest, {external, externalTwin}, {}, external.visible},
        {"equal areas other order", NotificationScreen::largest, {externalTwin, external}, {}, externalTwin.visible},
        {"built-in", NotificationScreen::builtIn, {external, laptop}, {}, laptop.visible},
        {"no built-in: largest", NotificationScreen::builtIn, {external, externalTwin}, {}, external.visible},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayPlacement::preferredVisibleFrame(c.preference, c.displays, c.pointer), c.expected) << c.name;
    }
}

// The display with the largest overlap wins. A window spanning x 1300–1700 has 212 on the laptop
// and 188 on the external display, so the laptop wins. From 1400 the split is 112 to 288, so the
// external display wins. From 1312 it is 200 each, so the display listed earlier wins. Touching an
// edge overlaps nothing, which gives the fallback.
TEST(DisplayPlacement, VisibleFrameContainingWindow) {
    const Rect fallback{0, 0, 1440, 900};
    struct Case {
        std::string name;
        Rect window;
        std::vector<DisplayInfo> displays;
        Rect expected;
    };
    const Case cases[] = {
        {"no displays", {10, 10, 100, 100}, {}, fallback},
        {"wholly on the external", {2000, 400, 400, 225}, {laptop, external}, external.visible},
        {"only touches the laptop's right edge", {1512, 100, 100, 100}, {laptop}, fallback},
        {"straddles, more on the laptop", {1300, 400, 400, 225}, {laptop, external}, laptop.visible},
        {"straddles, more on the external", {1400, 400, 400, 225}, {laptop, external}, external.visible},
        {"equal parts: earlier", {1312, 400, 400, 225}, {external, laptop}, external.visible},
        {"on no display", {-900, -900, 100, 100}, {laptop, external}, fallback},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayPlacement::visibleFrame(c.window, c.displays, fallback), c.expected) << c.name;
    }
}

// With a gap of 6 and a margin of 8, the panel is centred on the button, at 1012 - 210 = 802. Its
// top sits `gap` below the target's top edge, so y = 950 - 6 - 600 = 344. The result is clamped to
// the margin on each side. On a target that is too short, y = -106 is clamped to 8. On another
// display the button keeps its distance from the right edge. On a target narrower than the panel,
// the right margin is kept and x goes negative: 400 - 420 - 8.
TEST(DisplayPlacement, TrayOrigin) {
    const Size tray{420, 600};
    // Button 500 points from its screen's right edge (centre at 1012).
    const Rect button{1000, 950, 24, 22};
    struct Case {
        std::string name;
        Rect button;
        Rect buttonScreen;
        Rect target;
        Size size;
        Point expected;
    };
    const Case cases[] = {
        {"same screen", button, laptop.visible, laptop.visible, tray, {1012 - 210, 950 - 6 - 600}},
        {"target shorter than panel and gap", button, laptop.visible, {0, 0, 1512, 500}, tray, {802, 8}},
        {"button at the right edge: clamped",
         {1500, 950, 12, 22},
         laptop.visible,
         laptop.visible,
         tray,
         {1512 - 420 - 8, 344}},
        {"button at the left edge: clamped", {0, 950, 12, 22}, laptop.visible, laptop.visible, tray, {8, 344}},
        {"other display: same distance from the right",
         button,
         laptop.visible,
         external.visible,
         tray,
         {1512 + 1920 - 500 - 210, 350 + 700 - 6 - 600}},
        {"target narrower than panel: right margin kept",
         button,
         laptop.visible,
         {0, 0, 400, 950},
         tray,
         {400 - 420 - 8, 344}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayPlacement::trayOrigin(c.button, c.buttonScreen, c.target, c.size, 6, 8), c.expected) << c.name;
    }
}

// With a margin of 16 and a step of 184 (168 + 16), the bottom corners start at y = 50 + 16 and
// move up by index × step. The top corners start at 850 - 16 - 168 and move down. Right corners
// start at x = 1100 - 16 - 428.
TEST(PopupOrigin, StacksFromEachCorner) {
    const Rect s{100, 50, 1000, 800};
    const Size w{428, 168};
    struct Case {
        ScreenCorner corner;
        int index;
        Point expected;
    };
    const Case cases[] = {
        {ScreenCorner::bottomLeft, 0, {116, 66}},
        {ScreenCorner::bottomLeft, 1, {116, 66 + 184}},
        {ScreenCorner::bottomRight, 2, {1100 - 16 - 428, 66 + 368}},
        {ScreenCorner::topLeft, 1, {116, 850 - 16 - 168 - 184}},
        {ScreenCorner::topRight, 0, {1100 - 16 - 428, 850 - 16 - 168}},
        {ScreenCorner::topRight, 2, {1100 - 16 - 428, 850 - 16 - 168 - 368}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(popupOrigin(s, w, 16, 184, c.index, c.corner), c.expected) << textOf(c.corner) << " #" << c.index;
    }
}

TEST(NotificationScreen, TitlesAndDetails) {
    EXPECT_EQ(titleOf(NotificationScreen::largest), "Largest display");
    EXPECT_EQ(detailOf(NotificationScreen::builtIn), "The laptop screen");
    EXPECT_EQ(titleOf(NotificationScreen::followPointer), "Follow pointer");
    EXPECT_EQ(detailOf(NotificationScreen::followPointer), "The display the pointer is on");
}

}  // namespace
}  // namespace telvane
