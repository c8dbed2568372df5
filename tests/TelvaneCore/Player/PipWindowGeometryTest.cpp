/*
 * Checks the picture-in-picture window geometry in a y-up space, where a rect's origin is its
 * bottom-left corner and its top edge is minY plus height. PipLayout places new windows in a
 * screen corner, steps them aside from toast rects, tests whether a frame can still be grabbed and
 * pulls it back onto a screen. PipAspect keeps sizes on a fixed ratio. PipFullScreen picks a
 * target screen and walks a phase cycle, and PipWindowPolicy gives pinned-window settings and
 * dragged origins. toastIn builds the obstacle rects that most layout cases share.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GeometryPrinters.h"
#include "TelvaneCore/Model/PipAspect.h"
#include "TelvaneCore/Player/PipFullScreen.h"
#include "TelvaneCore/Player/PipLayout.h"
#include "TelvaneCore/Player/PipWindowPolicy.h"

namespace telvane {
namespace {

// mainScreen spans 0–1440 by 0–900; rightScreen sits directly to its right, spanning 1440–3360 by
// 0–1080.
const Rect mainScreen{0, 0, 1440, 900};
const Rect rightScreen{1440, 0, 1920, 1080};

TEST(PipLayout, OriginStacksInTheCorner) {
    const Size size{400, 225};
    // With a 20 margin, the top-right slot is at x = 1440 − 20 − 400 = 1020 and y = 900 − 20 − 225
    // = 655. Each later index moves 36 away from the corner, so index 2 drops by 72 and index 1 at
    // bottom left rises to 56.
    EXPECT_EQ(PipLayout::origin(0, mainScreen, size, ScreenCorner::topRight), (Point{1020, 655}));
    EXPECT_EQ(PipLayout::origin(2, mainScreen, size, ScreenCorner::topRight), (Point{1020, 655 - 72}));
    EXPECT_EQ(PipLayout::origin(1, mainScreen, size, ScreenCorner::bottomLeft), (Point{20, 56}));
}

// A toast (428 by 168) 16 from the corner of `screen`, and the one stacked behind it.
Rect toastIn(const Rect& screen, ScreenCorner corner, int index = 0) {
    // At 16 from the edges of mainScreen, a top-right toast spans x 996–1424 and y 716–884. Each
    // index moves a further 184, which is the toast height 168 plus 16.
    const double x = corner.isLeft() ? screen.minX() + 16 : screen.maxX() - 16 - 428;
    const double y = corner.isBottom() ? screen.minY() + 16 + 184 * index : screen.maxY() - 16 - 168 - 184 * index;
    return {x, y, 428, 168};
}

TEST(PipLayout, ANewWindowOpensClearOfToasts) {
    const Size size{400, 225};
    using C = ScreenCorner;
    struct Case {
        std::string name;
        Rect screen;
        C corner;
        int index;
        std::vector<Rect> toasts;
        Rect expected;
    };
    const Rect shortScreen{0, 0, 1440, 420};
    const Rect justTallEnough{0, 0, 1440, 441};
    const Rect oneShort{0, 0, 1440, 440};
    const Rect small{0, 0, 800, 420};
    // The expected frames keep a 12 gap from any obstacle. As the names say, a 16 resize bar below
    // the window and a chat handle to its left also count as covered. For the top-right toast at y
    // 716, the window goes to 716 − 12 − 225 = 479. At screen height 441 that lands exactly on the
    // 20 bottom margin. At 440 it would fall to 19, so the window moves beside the toast instead,
    // to x 996 − 12 − 16 − 400 = 568 in the top slot. Merely touching an edge is not overlap.
    const Case cases[] = {
        {"no toast: the corner slot", mainScreen, C::topRight, 0, {}, {1020, 655, 400, 225}},
        {"top right: below the toast",
         mainScreen,
         C::topRight,
         0,
         {toastIn(mainScreen, C::topRight)},
         {1020, 716 - 12 - 225, 400, 225}},
        {"top left: below the toast",
         mainScreen,
         C::topLeft,
         0,
         {toastIn(mainScreen, C::topLeft)},
         {20, 716 - 12 - 225, 400, 225}},
        {"bottom left: above the toast, its resize bar too",
         mainScreen,
         C::bottomLeft,
         0,
         {toastIn(mainScreen, C::bottomLeft)},
         {20, 184 + 12 + 16, 400, 225}},
        {"bottom right: above the toast",
         mainScreen,
         C::bottomRight,
         0,
         {toastIn(mainScreen, C::bottomRight)},
         {1020, 184 + 12 + 16, 400, 225}},
        {"second window keeps its step in the stack",
         mainScreen,
         C::topRight,
         1,
         {toastIn(mainScreen, C::topRight)},
         {1020, 716 - 12 - 36 - 225, 400, 225}},
        {"two toasts: below both",
         mainScreen,
         C::topRight,
         0,
         {toastIn(mainScreen, C::topRight), toastIn(mainScreen, C::topRight, 1)},
         {1020, 532 - 12 - 225, 400, 225}},
        {"toast in another corner: the slot",
         mainScreen,
         C::topRight,
         0,
         {toastIn(mainScreen, C::topLeft)},
         {1020, 655, 400, 225}},
        {"toast on another screen: the slot",
         mainScreen,
         C::topRight,
         0,
         {toastIn(rightScreen, C::topLeft)},
         {1020, 655, 400, 225}},
        {"a window only touching the slot's edge",
         mainScreen,
         C::topRight,
         0,
         {{1020, 880, 400, 20}},
         {1020, 655, 400, 225}},
        {"a window under the resize bar only",
         mainScreen,
         C::topRight,
         0,
         {{1020, 640, 400, 10}},
         {1020, 640 - 12 - 225, 400, 225}},
        {"a window beside, by the chat handle only",
         mainScreen,
         C::topRight,
         0,
         {{990, 700, 20, 20}},
         {1020, 700 - 12 - 225, 400, 225}},
        {"just room below the toast, at the bottom margin",
         justTallEnough,
         C::topRight,
         0,
         {toastIn(justTallEnough, C::topRight)},
         {1020, 20, 400, 225}},
        {"no room below: beside the toast",
         oneShort,
         C::topRight,
         0,
         {toastIn(oneShort, C::topRight)},
         {996 - 12 - 16 - 400, 440 - 20 - 225, 400, 225}},
        {"short screen, bottom left: beside the toast",
         shortScreen,
         C::bottomLeft,
         0,
         {toastIn(shortScreen, C::bottomLeft)},
         {16 + 428 + 12 + 16, 20, 400, 225}},
        {"no room anywhere: covered least, on the screen",
         small,
         C::topRight,
         0,
         {toastIn(small, C::topRight)},
         {380, 20, 400, 225}},
    };
    for (const auto& c : cases) {
        const Rect frame = PipLayout::openingFrame(c.index, c.screen, size, c.corner, c.toasts);
        EXPECT_EQ(frame, c.expected) << c.name;
    }
}

TEST(PipLayout, AFrameOfItsOwnMovesTheLeastWayOffAToast) {
    struct Case {
        std::string name;
        Rect screen;
        Rect frame;
        std::vector<Rect> toasts;
        Rect expected;
    };
    const Rect small{0, 0, 800, 420};
    // clearOf keeps a frame that is already clear and otherwise moves it the shorter way. The
    // frame at x 600–1000 overlaps the toast's left edge at 996, so it slides left to 568 rather
    // than down. When nothing fits, the frame ends at y 0, the screen's bottom edge, not the 20
    // margin that openingFrame uses.
    const Case cases[] = {
        {"nothing over it: where it was", mainScreen, {1020, 20, 400, 225}, {}, {1020, 20, 400, 225}},
        {"a toast elsewhere: where it was",
         mainScreen,
         {1020, 20, 400, 225},
         {toastIn(mainScreen, ScreenCorner::topLeft)},
         {1020, 20, 400, 225}},
        {"under a bottom-right toast: up past it, its resize bar too",
         mainScreen,
         {1020, 20, 400, 225},
         {toastIn(mainScreen, ScreenCorner::bottomRight)},
         {1020, 184 + 12 + 16, 400, 225}},
        {"touching a top-right toast's side: aside, the shorter way",
         mainScreen,
         {600, 600, 400, 225},
         {toastIn(mainScreen, ScreenCorner::topRight)},
         {996 - 12 - 16 - 400, 600, 400, 225}},
        {"no way clear within the screen: the place covered least",
         small,
         {380, 175, 400, 225},
         {toastIn(small, ScreenCorner::topRight)},
         {380, 0, 400, 225}},
    };
    for (const auto& c : cases) EXPECT_EQ(PipLayout::clearOf(c.frame, c.screen, c.toasts), c.expected) << c.name;
}

TEST(PipLayout, Reachability) {
    struct Case {
        std::string name;
        Rect frame;
        std::vector<Rect> screens;
        bool reachable;
    };
    // A frame is reachable when its top title strip lies on some screen across at least 120
    // points, or across its whole width if narrower. At x 1321 only 119 points remain on
    // mainScreen, so that frame fails, and a top edge at 901 is off the screen. The strip may be
    // on any screen in the list. A 30-high frame counts as strip throughout.
    const Case cases[] = {
        {"no screens", {0, 0, 400, 225}, {}, false},
        {"wholly on screen", {100, 100, 400, 225}, {mainScreen}, true},
        {"119 points across", {1440 - 119, 100, 400, 225}, {mainScreen}, false},
        {"120 points across", {1440 - 120, 100, 400, 225}, {mainScreen}, true},
        {"narrow frame needs its own width", {1440 - 100, 100, 100, 225}, {mainScreen}, true},
        {"narrow frame 99 across", {1440 - 99, 100, 100, 225}, {mainScreen}, false},
        {"title strip above the top", {100, 900 - 225 + 1, 400, 225}, {mainScreen}, false},
        {"title strip just inside", {100, 900 - 225, 400, 225}, {mainScreen}, true},
        {"only the bottom on screen", {100, 880, 400, 225}, {mainScreen}, false},
        {"strip on the second screen", {1300, 800, 400, 225}, {mainScreen, rightScreen}, true},
        {"short frame: whole height is the strip", {100, 100, 400, 30}, {mainScreen}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(PipLayout::isReachable(c.frame, c.screens), c.reachable) << c.name;
}

TEST(PipLayout, ClampOntoScreen) {
    const Rect preferred{3360, 0, 1280, 800};
    struct Case {
        std::string name;
        Rect frame;
        std::vector<Rect> screens;
        std::optional<Rect> preferred;
        Rect expected;
    };
    // An unreachable frame goes to the preferred rect's origin when one is given. Otherwise it
    // goes to the top-left of the first screen listed: x 1440, y 1080 − 225 = 855 on rightScreen.
    // A frame hanging past a screen is slid inside it at its own size, unless it is larger than
    // the screen, in which case it is cut to the screen. With no screens the frame is left alone.
    const Case cases[] = {
        {"reachable: unchanged", {100, 100, 400, 225}, {mainScreen}, std::nullopt, {100, 100, 400, 225}},
        {"no screens: unchanged", {-5000, 0, 400, 225}, {}, std::nullopt, {-5000, 0, 400, 225}},
        {"off every screen: preferred",
         {-5000, 0, 400, 225},
         {mainScreen, rightScreen},
         preferred,
         {3360, 0, 400, 225}},
        {"off every screen: first",
         {-5000, 3000, 400, 225},
         {rightScreen, mainScreen},
         std::nullopt,
         {1440, 1080 - 225, 400, 225}},
        {"top hanging above: slid down", {200, 800, 400, 225}, {mainScreen}, std::nullopt, {200, 675, 400, 225}},
        {"larger than the screen: shrunk", {-100, -100, 2000, 1200}, {mainScreen}, std::nullopt, {0, 0, 1440, 900}},
        {"mostly on the right screen",
         {3300, 1000, 400, 225},
         {mainScreen, rightScreen},
         std::nullopt,
         {2960, 855, 400, 225}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PipLayout::clampOntoScreen(c.frame, c.screens, c.preferred), c.expected) << c.name;
    }
}

TEST(PipAspect, SizesAndConstraint) {
    const PipAspect wide = PipAspect::widescreen;
    const PipAspect tall = PipAspect::vertical;
    // Widescreen is 16:9 and vertical is 9:16. Both have a minimum width of 280, so the vertical
    // minimum height is 280 × 16 / 9 ≈ 497.78. Smaller requests come back at that minimum.
    EXPECT_EQ(wide.widthOverHeight(), 1.7777777777777777);
    EXPECT_EQ(tall.widthOverHeight(), 0.5625);
    EXPECT_EQ(PipAspect::defaultFor(true), PipAspect::vertical);
    EXPECT_EQ(PipAspect::defaultFor(false), PipAspect::widescreen);
    EXPECT_EQ(PipAspect::defaultWidthFor(tall), 360);
    EXPECT_EQ(PipAspect::defaultWidthFor(wide), 400);
    EXPECT_EQ(wide.minWindowSize(), (Size{280, 157.5}));
    EXPECT_EQ(tall.minWindowSize(), (Size{280, 497.77777777777777}));
    EXPECT_EQ(wide.windowSize(100), (Size{280, 157.5}));
    EXPECT_EQ(wide.videoHeight(400), 225);
    EXPECT_EQ(textOf(tall), "vertical");

    struct Case {
        PipAspect aspect;
        Size proposed;
        Size expected;
    };
    // constrain fits the proposal to the ratio by keeping either its width or its height,
    // whichever changes the other side less. It then raises the result to the minimum size.
    // Negative sizes also end at the minimum.
    const Case cases[] = {
        {wide, {100, 100}, {280, 157.5}},
        {tall, {100, 100}, {280, 497.77777777777777}},
        {wide, {640, 300}, {640, 360}},                 // width-led changes 60, height-led 106.7
        {wide, {500, 360}, {500, 281.25}},              // width-led changes 78.75, height-led 140
        {wide, {400, 225}, {400, 225}},                 // already on the ratio
        {tall, {360, 800}, {450, 800}},                 // height-led changes 90, width-led 160
        {tall, {300, 400}, {280, 497.77777777777777}},  // height-led changes 117.8, width-led 133.3
        {wide, {200, 400}, {280, 157.5}},               // width-led changes 322.5, height-led 511.1
        {wide, {-50, -50}, {280, 157.5}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.aspect.constrain(c.proposed), c.expected) << c.proposed.width << "x" << c.proposed.height;
    }
}

TEST(PipFullScreen, TargetFrame) {
    struct Case {
        std::string name;
        Rect window;
        std::vector<Rect> screens;
        std::optional<Rect> expected;
    };
    // targetFrame picks the screen the window overlaps most, choosing the earlier screen on a tie.
    // When the window overlaps none, it picks the screen nearest the window's centre. With a
    // single screen it returns that screen; with none it returns nullopt.
    const Case cases[] = {
        {"no screens", {0, 0, 10, 10}, {}, std::nullopt},
        {"one screen, window elsewhere", {5000, 5000, 400, 225}, {mainScreen}, mainScreen},
        {"mostly on the right", {1400, 100, 400, 225}, {mainScreen, rightScreen}, rightScreen},
        {"equal overlap: earlier", {1240, 100, 400, 225}, {rightScreen, mainScreen}, rightScreen},
        {"nowhere: nearest to the centre", {3500, 100, 400, 225}, {mainScreen, rightScreen}, rightScreen},
        {"nowhere, left: nearest", {-900, 100, 400, 225}, {rightScreen, mainScreen}, mainScreen},
    };
    for (const auto& c : cases) EXPECT_EQ(PipFullScreen::targetFrame(c.window, c.screens), c.expected) << c.name;
}

TEST(PipFullScreen, ScreenChangeKeysAndPhases) {
    // A screen change ends full screen unless the exact original frame is still among the screens.
    // One point of extra height counts as gone, and an empty list also ends it.
    EXPECT_FALSE(PipFullScreen::screenChangeEnds(mainScreen, {rightScreen, mainScreen}));
    EXPECT_TRUE(PipFullScreen::screenChangeEnds(mainScreen, {rightScreen, {0, 0, 1440, 901}}));
    EXPECT_TRUE(PipFullScreen::screenChangeEnds(mainScreen, {}));

    struct Key {
        std::uint16_t code;
        bool shift, command, option, control;
        bool toggles;
    };
    // Only codes 36 and 76 with Shift alone toggle. Adding Command, Option or Control, or using
    // code 49, does not.
    const Key keys[] = {
        {36, true, false, false, false, true},  {76, true, false, false, false, true},
        {36, true, true, false, false, false},  {36, false, false, false, false, false},
        {49, true, false, false, false, false}, {76, true, false, true, false, false},
        {36, true, false, false, true, false},
    };
    for (const auto& k : keys) {
        EXPECT_EQ(PipFullScreen::isToggle(k.code, k.shift, k.command, k.option, k.control), k.toggles) << k.code;
    }

    using P = PipFullScreen::Phase;
    // Exiting and windowed both toggle to entering, and full and entering both toggle to exiting,
    // so a second press during a transition reverses it.
    EXPECT_EQ(PipFullScreen::toggled(P::exiting), P::entering);
    EXPECT_EQ(PipFullScreen::toggled(P::full), P::exiting);
    EXPECT_EQ(PipFullScreen::toggled(P::entering), P::exiting);
    EXPECT_EQ(PipFullScreen::toggled(P::windowed), P::entering);
    EXPECT_FALSE(PipFullScreen::isActive(P::windowed));
    EXPECT_TRUE(PipFullScreen::isActive(P::exiting));
    EXPECT_EQ(PipFullScreen::stackingLevel(false, false), 0);
    EXPECT_EQ(PipFullScreen::stackingLevel(true, false), 25);
    EXPECT_EQ(PipFullScreen::stackingLevel(false, true), 25);
    EXPECT_EQ(textOf(PipFullScreen::ExitReason::screenChange), "screen-change");
}

TEST(PipWindowPolicy, PinnedAndDragging) {
    // Pinned windows get stacking level 25, the same value PipFullScreen::stackingLevel gives, and
    // every flag flips between the two policies.
    EXPECT_EQ(PipWindowPolicy::forPinned(true), (PipWindowPolicy{25, true, true, true, true, false}));
    EXPECT_EQ(PipWindowPolicy::forPinned(false), (PipWindowPolicy{0, false, false, false, false, true}));
    EXPECT_FALSE(PipWindowPolicy::allowsResize(true));
    EXPECT_TRUE(PipWindowPolicy::remembersFrame(false));

    // draggedOrigin adds the mouse movement to the start origin, here (100, 100) + (30, 200).
    // Given a screen top of 900, it lowers the origin so the 225-high frame's top stays at 900. It
    // does not stop the frame from moving below 0 or to the left.
    EXPECT_EQ(PipWindowPolicy::draggedOrigin({100, 100}, {500, 500}, {530, 700}, 225, std::nullopt), (Point{130, 300}));
    EXPECT_EQ(PipWindowPolicy::draggedOrigin({100, 100}, {500, 500}, {530, 1200}, 225, 900), (Point{130, 675}));
    EXPECT_EQ(PipWindowPolicy::draggedOrigin({100, 100}, {500, 500}, {400, 0}, 225, 900), (Point{0, -400}));
}

}  // namespace
}  // namespace telvane
