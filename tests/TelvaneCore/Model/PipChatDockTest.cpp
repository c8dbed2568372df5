/*
 * Tests the pure rules behind the chat column beside a picture-in-picture player: width clamping,
 * whether the column fits, which side it docks on, and its docked and tucked frames. It also
 * covers the drawer's open state, drag-to-reveal maths, press tracking, the handle bar and when
 * chat flips to comments. Each helper is a function of its inputs, so most cases are tables of
 * rects, widths and sides with the expected result. Many helpers are also fed NaN and infinity to
 * pin their fallbacks.
 */
#include "TelvaneCore/Model/PipChatDock.h"

#include <gtest/gtest.h>

#include <limits>

#include "TelvaneCore/Model/PipChatDrag.h"
#include "TelvaneCore/Model/PipChatDrawer.h"
#include "TelvaneCore/Model/PipChatFlip.h"
#include "TelvaneCore/Model/PipChatHandle.h"

namespace telvane {
namespace {

using Side = PipChatDock::Side;
using Mode = PipChatDock::Mode;

constexpr double dockNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double dockInf = std::numeric_limits<double>::infinity();
constexpr Rect dockScreen{0, 0, 2000, 1200};

// A 640 x 360 player whose left edge leaves `left` points of room and whose
// right edge leaves `right`, on a screen just wide enough.
Rect playerWithRoom(double left) { return {left, 100, 640, 360}; }
// The screen is exactly the left room plus the player's 640 plus the right room, so each side's
// room can be set alone; a negative right makes the player overhang.
Rect screenFor(double left, double right) { return {0, 0, left + 640 + right, 1200}; }

TEST(PipChatDock, WidthsAreClampedAndTheOldDefaultIsRead) {
    const std::pair<double, double> clamps[] = {
        {250, 300}, {300, 300}, {500, 500}, {720, 720}, {800, 720}, {dockInf, 394}, {-dockInf, 394}, {dockNaN, 394},
    };
    for (const auto& [in, out] : clamps) EXPECT_EQ(PipChatDock::clampWidth(in), out) << in;
    // Only a stored width of exactly 380 is read as 394; 380.5 is kept as stored.
    EXPECT_EQ(PipChatDock::rememberedWidth(380), 394);
    EXPECT_EQ(PipChatDock::rememberedWidth(380.5), 380.5);
}

TEST(PipChatDock, FitsFromEachModesMinimumHeight) {
    struct Case {
        double height;
        Mode mode;
        bool fits;
    };
    const Case cases[] = {
        {360, Mode::liveChat, true},    {359.9, Mode::liveChat, false},   {220, Mode::comments, true},
        {219.9, Mode::comments, false}, {dockNaN, Mode::liveChat, false}, {dockNaN, Mode::comments, false},
    };
    for (const auto& c : cases) EXPECT_EQ(PipChatDock::chatFits(c.height, c.mode), c.fits) << c.height;
}

TEST(PipChatDock, SaysWhyTheColumnCannotShow) {
    EXPECT_EQ(PipChatDock::unavailableHelp(Mode::liveChat), "Make the window taller for live chat");
    EXPECT_EQ(PipChatDock::unavailableHelp(Mode::comments), "Make the window taller for comments");
    // The second argument, when true, picks the vertical-video message instead of the height
    // message.
    EXPECT_EQ(PipChatDock::unavailableHelp(Mode::liveChat, true), "No live chat beside a vertical video");
    EXPECT_EQ(PipChatDock::unavailableHelp(Mode::comments, true), "No comments beside a vertical video");
}

TEST(PipChatDock, ChoosesASideWithHysteresis) {
    struct Case {
        const char* name;
        double left;
        double right;
        std::optional<Side> current;
        Side expected;
    };
    // When the 394 column fits on the current side, or on the right when there is none, that side
    // is kept even if the other has more room. With no current side and no fit, more room wins and
    // a tie goes right. When the current side is too small, the other must offer at least 40 more
    // points: 239 against 200 stays, 240 moves. An overhanging player, at −50 on the right, goes
    // left.
    const Case cases[] = {
        {"fits right, more room left", 1000, 394, std::nullopt, Side::right},
        {"fits on the current left", 394, 1000, Side::left, Side::left},
        {"no current side, more room left", 300, 200, std::nullopt, Side::left},
        {"no current side, a tie stays right", 250, 250, std::nullopt, Side::right},
        {"right too small, left 39 more", 239, 200, Side::right, Side::right},
        {"right too small, left 40 more", 240, 200, Side::right, Side::left},
        {"left too small, right 40 more", 100, 140, Side::left, Side::right},
        {"player overhangs the right edge", 300, -50, Side::right, Side::left},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PipChatDock::side(playerWithRoom(c.left), 394, screenFor(c.left, c.right), c.current), c.expected)
            << c.name;
    }
}

TEST(PipChatDock, FramesBesideThePlayerStayOnTheScreen) {
    struct Case {
        const char* name;
        Rect pip;
        double width;
        Side side;
        Rect expected;
    };
    // Traced: right with room puts x at 100 + 640 = 740, and left puts it at 1000 − 394 = 606. At
    // 1010 only 2000 − 1650 = 350 points remain, so the width shrinks to 350. At 1110 only 250
    // remain, so the column keeps 394 and x becomes 2000 − 394 = 1606. Height and y always follow
    // the player.
    const Case cases[] = {
        {"right with room", {100, 100, 640, 360}, 394, Side::right, {740, 100, 394, 360}},
        {"left with room", {1000, 100, 640, 360}, 394, Side::left, {606, 100, 394, 360}},
        {"right shrinks to 350", {1010, 50, 640, 400}, 394, Side::right, {1650, 50, 350, 400}},
        // 250 points of room: the column keeps its width and is pushed over the player.
        {"right, too little to shrink", {1110, 50, 640, 400}, 394, Side::right, {1606, 50, 394, 400}},
        {"player touching the right edge", {1360, 0, 640, 360}, 394, Side::right, {1606, 0, 394, 360}},
        {"left, pushed back onto the screen", {100, 0, 640, 360}, 394, Side::left, {0, 0, 394, 360}},
        {"width clamped first", {100, 100, 640, 360}, 9000, Side::right, {740, 100, 720, 360}},
    };
    for (const auto& c : cases) EXPECT_EQ(PipChatDock::frame(c.pip, c.width, dockScreen, c.side), c.expected) << c.name;
    // A screen narrower than the column: its left edge wins.
    EXPECT_EQ(PipChatDock::frame(Rect{0, 0, 100, 400}, 394, Rect{50, 0, 300, 800}, Side::right),
              (Rect{50, 0, 394, 400}));
    // fittedWidth returns the shrunk width alone: 2000 − (1010 + 640) = 350.
    EXPECT_EQ(PipChatDock::fittedWidth(Rect{1010, 50, 640, 400}, 394, dockScreen, Side::right), 350);
    // The side-choosing frame docks where the side rule says.
    EXPECT_EQ(PipChatDock::frame(Rect{1360, 0, 640, 360}, 394, dockScreen, std::optional<Side>{}),
              (Rect{966, 0, 394, 360}));
}

TEST(PipChatDock, TuckedFramesHideBehindThePlayer) {
    const Rect pip{1000, 80, 640, 360};
    // Tucked frames sit under the player, inset 6 points: on the right x = 1000 + 640 − 394 − 6 =
    // 1240, and on the left x = 1000 + 6 = 1006.
    EXPECT_EQ(PipChatDock::tuckedFrame(pip, 394, Side::right), (Rect{1240, 80, 394, 360}));
    EXPECT_EQ(PipChatDock::tuckedFrame(pip, 394, Side::left), (Rect{1006, 80, 394, 360}));
    EXPECT_EQ(PipChatDock::tuckedFrame(pip, dockNaN, Side::left).width, 394);
}

TEST(PipChatDock, CasesReadOnlyFromTheirExactNames) {
    EXPECT_EQ(enumFromText<Mode>("liveChat"), Mode::liveChat);
    EXPECT_EQ(enumFromText<Mode>("comments"), Mode::comments);
    EXPECT_EQ(enumFromText<Mode>("livechat"), std::nullopt);
    EXPECT_EQ(enumFromText<Side>("left"), Side::left);
    EXPECT_EQ(enumFromText<Side>("Right"), std::nullopt);
    EXPECT_EQ(allCases<Mode>()[0], Mode::liveChat);
}

TEST(PipChatDrawer, OpensOnlyWhenItFits) {
    // wanted is only set by requestOpen or toggle when fits is true, and both return false when
    // they change nothing. effectiveOpen needs both wanted and fits.
    PipChatDrawer shortPlayer{.wanted = false, .fits = false};
    EXPECT_FALSE(shortPlayer.requestOpen());
    EXPECT_FALSE(shortPlayer.wanted);
    EXPECT_FALSE(shortPlayer.toggle());
    EXPECT_EQ(shortPlayer, (PipChatDrawer{false, false}));

    PipChatDrawer drawer{.wanted = false, .fits = true};
    EXPECT_TRUE(drawer.toggle());
    EXPECT_TRUE(drawer.effectiveOpen());
    EXPECT_TRUE(drawer.toggle());
    EXPECT_FALSE(drawer.wanted);
    EXPECT_TRUE(drawer.requestOpen());
    drawer.fits = false;
    EXPECT_FALSE(drawer.effectiveOpen());
    // Still wanted: a toggle clears it even though it does not fit.
    EXPECT_TRUE(drawer.toggle());
    EXPECT_FALSE(drawer.wanted);
    drawer = {true, true};
    drawer.requestClose();
    EXPECT_FALSE(drawer.wanted);
}

TEST(PipChatDrag, RevealFractionByDirectionAndSide) {
    struct Case {
        double delta;
        double travel;
        Side side;
        double expected;
    };
    // The reveal fraction is the delta toward the side's direction over the travel, clamped to
    // 0…1. Rightward deltas reveal a right column and leftward ones a left column, so 200 of 400
    // gives 0.5 and 900 gives 1. Zero, negative or infinite travel and a non-finite delta give 0.
    const Case cases[] = {
        {200, 400, Side::right, 0.5},   {-200, 400, Side::left, 0.5},   {50, 400, Side::left, 0},
        {900, 400, Side::right, 1},     {100, 0, Side::right, 0},       {100, -5, Side::right, 0},
        {dockNaN, 400, Side::right, 0}, {dockInf, 400, Side::right, 0}, {100, dockInf, Side::right, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PipChatDrag::revealFraction(c.delta, c.travel, c.side), c.expected) << c.delta << "/" << c.travel;
    }
}

TEST(PipChatDrag, ReleaseOpensOnAFlingOrPastHalfway) {
    struct Case {
        double fraction;
        double velocity;
        bool opens;
    };
    // A velocity of ±400 decides by its sign alone. At 320 the fraction decides and must be
    // strictly above 0.5, except that −320 with a fraction of 0.9 still opens. A NaN velocity also
    // leaves it to the fraction, an infinite one does not open at 0.4, and a NaN fraction never
    // opens.
    const Case cases[] = {
        {0.3, 400, true},  {0.9, -400, false}, {0.5, 0, false},      {0.51, 0, true},       {0.9, 320, true},
        {0.2, 320, false}, {0.9, -320, true},  {0.6, dockNaN, true}, {0.4, dockInf, false}, {dockNaN, 900, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PipChatDrag::shouldOpen(c.fraction, c.velocity), c.opens) << c.fraction << " at " << c.velocity;
    }
}

TEST(PipChatDrag, FrameFollowsTheFraction) {
    const Rect tucked{1240, 80, 394, 360};
    const Rect docked{1640, 80, 394, 360};
    // Travel is the absolute x distance, 1640 − 1240 = 400 either way.
    EXPECT_EQ(PipChatDrag::travel(tucked, docked), 400);
    EXPECT_EQ(PipChatDrag::travel(docked, tucked), 400);
    // frame moves x by the fraction clamped to 0…1, with NaN as 0: 0.25 gives 1240 + 0.25 × 400 =
    // 1340.
    const std::pair<double, double> cases[] = {{0, 1240}, {0.25, 1340}, {1, 1640},
                                               {3, 1640}, {-1, 1240},   {dockNaN, 1240}};
    for (const auto& [fraction, x] : cases) {
        EXPECT_EQ(PipChatDrag::frame(tucked, docked, fraction), (Rect{x, 80, 394, 360})) << fraction;
    }
}

TEST(PipChatDrag, APressIsAClickUntilItTravelsTheSlop) {
    PipChatDrag::Press press;
    press.down(500, 1.0);
    // A 2-point move stays a click and a 3-point move begins a drag; travel is always measured
    // from the down point.
    EXPECT_EQ(press.dragged(502, 1.1), PipChatDrag::Press::Moved::none);
    auto released = press.up();
    EXPECT_FALSE(released.dragEnded);

    press.down(500, 2.0);
    EXPECT_EQ(press.dragged(497, 2.1), PipChatDrag::Press::Moved::began);
    EXPECT_EQ(press.travelled(), -3);
    EXPECT_EQ(press.dragged(497, 2.2), PipChatDrag::Press::Moved::changed);
    released = press.up();
    EXPECT_TRUE(released.dragEnded);
    EXPECT_EQ(released.travel, -3);
    EXPECT_FALSE(press.dragging());
}

TEST(PipChatDrag, ADragReportsItsWholeTravelAndLastVelocity) {
    PipChatDrag::Press press;
    // Velocity comes from the last two samples: (220 − 160) / 0.1 = 600, then (110 − 220) / 0.2 =
    // −550. Travel stays relative to the down point: 110 − 100 = 10.
    press.down(100, 10.0);
    EXPECT_EQ(press.dragged(160, 10.1), PipChatDrag::Press::Moved::began);
    EXPECT_EQ(press.dragged(220, 10.2), PipChatDrag::Press::Moved::changed);
    EXPECT_EQ(press.travelled(), 120);
    EXPECT_NEAR(press.velocity(), 600, 1e-6);
    EXPECT_EQ(press.dragged(110, 10.4), PipChatDrag::Press::Moved::changed);
    EXPECT_EQ(press.travelled(), 10);
    EXPECT_NEAR(press.velocity(), -550, 1e-6);
    // The same time stamp leaves the velocity as it was.
    press.dragged(111, 10.4);
    EXPECT_NEAR(press.velocity(), -550, 1e-6);
    const auto released = press.up();
    EXPECT_TRUE(released.dragEnded);
    EXPECT_EQ(released.travel, 11);
    EXPECT_NEAR(released.velocity, -550, 1e-6);
    // up returns the last velocity and then resets it to 0.
    EXPECT_EQ(press.velocity(), 0);
}

TEST(PipChatDrag, ADroppedPressReportsNoDrag) {
    PipChatDrag::Press press;
    press.down(100, 1);
    press.dragged(150, 1.1);
    // drop abandons the press, so the following up reports no drag end.
    press.drop();
    EXPECT_FALSE(press.up().dragEnded);
}

TEST(PipChatHandle, BarLiesOutsideThePlayerAndColumn) {
    const Rect pip{1000, 200, 640, 360};
    struct Case {
        const char* name;
        std::optional<Rect> chat;
        Side side;
        double x;
    };
    // On the left the bar sits 16 points left of an extended column (606 − 16 = 590), else of the
    // player (1000 − 16 = 984). On the right it starts at the extended column's far edge (1640 +
    // 394 = 2034), else at the player's edge 1640. A tucked column counts as none. The bar is 16
    // wide and begins 16 above the player: y 184, height 360 + 16 = 376.
    const Case cases[] = {
        {"left, column left of the player", Rect{606, 200, 394, 360}, Side::left, 590},
        {"left, no column", std::nullopt, Side::left, 984},
        {"left, tucked column", Rect{1006, 200, 394, 360}, Side::left, 984},
        {"right, column out", Rect{1640, 200, 394, 360}, Side::right, 2034},
        {"right, tucked column", Rect{1240, 200, 394, 360}, Side::right, 1640},
        {"right, no column", std::nullopt, Side::right, 1640},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PipChatHandle::barFrame(pip, c.chat, c.side), (Rect{c.x, 184, 16, 376})) << c.name;
    }
}

TEST(PipChatHandle, HelpNamesTheVerbAndTheContent) {
    EXPECT_EQ(PipChatHandle::help(Mode::liveChat, false), "Drag or click to show live chat");
    EXPECT_EQ(PipChatHandle::help(Mode::liveChat, true), "Drag or click to hide live chat");
    EXPECT_EQ(PipChatHandle::help(Mode::comments, false), "Drag or click to show comments");
}

TEST(PipChatHandle, GripCentresAboveTheResizeBarsPart) {
    // The grip is inset (16 − 12) / 2 = 2 from the bar's side. Its y is 16 plus half of the bar
    // height less 16 and the grip's 14: 16 + (360 − 14) / 2 = 189.
    EXPECT_EQ(PipChatHandle::gripFrame({16, 376}, {12, 14}), (Rect{2, 16 + (360 - 14) / 2.0, 12, 14}));
    // No room above the bottom 16 points: centred on y = 16 minus half its height.
    EXPECT_EQ(PipChatHandle::gripFrame({16, 12}, {12, 14}), (Rect{2, 9, 12, 14}));
}

TEST(PipChatFlip, OnlyAConfirmedEndFlips) {
    // Only an ended phase flips, and only when the second argument is true.
    EXPECT_TRUE(PipChatFlip::shouldFlipToComments(StreamPhase::ended, true));
    EXPECT_FALSE(PipChatFlip::shouldFlipToComments(StreamPhase::ended, false));
    EXPECT_FALSE(PipChatFlip::shouldFlipToComments(StreamPhase::live, true));
    EXPECT_FALSE(PipChatFlip::shouldFlipToComments(StreamPhase::offline, true));
}

}  // namespace
}  // namespace telvane
