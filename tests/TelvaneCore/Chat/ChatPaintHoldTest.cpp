/*
 * Tests ChatPaintHold, which keeps the chat drawer's slide-out action in ready until the chat
 * paints or a backstop fires. begin records the start time for waitMilliseconds. paint and
 * backstopFired each return a step whose applies, slideOut, fadeIn and paintNow tell the caller
 * what to do. end closes the wait so nothing slides or fades, takeHeld lets a hand pull take the
 * action without running it, and static helpers build the log lines.
 */
#include "TelvaneCore/Chat/ChatPaintHold.h"

#include <gtest/gtest.h>

namespace telvane {
namespace {

constexpr Date holdStart{800000000};

// Counts how often the held action ran.
struct HeldDrawer {
    int slides = 0;
    // The lambda captures this, so the drawer must outlive any hold that keeps its action.
    std::function<void()> action() {
        return [this] { ++slides; };
    }
};

TEST(ChatPaintHold, APaintWithTheDrawerHeldSlidesItOutOnce) {
    ChatPaintHold hold;
    HeldDrawer drawer;
    hold.begin(holdStart);
    hold.ready = drawer.action();
    // The wait is measured from begin: 1.2 s later gives 1200 ms.
    EXPECT_EQ(hold.waitMilliseconds(Date{holdStart.secondsSinceReferenceDate + 1.2}), 1200);

    // With an action held, the step carries it in slideOut and ready is cleared; running it once
    // moves the count to 1.
    auto step = hold.paint(true);
    ASSERT_TRUE(step.applies);
    ASSERT_TRUE(step.slideOut);
    EXPECT_FALSE(step.fadeIn);
    step.slideOut();
    EXPECT_EQ(drawer.slides, 1);
    EXPECT_FALSE(hold.ready);
    // A second paint report does nothing.
    EXPECT_FALSE(hold.paint(true).applies);
    // The backstop after a paint does nothing either.
    EXPECT_FALSE(hold.backstopFired().applies);
    EXPECT_FALSE(hold.expired);
}

TEST(ChatPaintHold, APaintWithNoDrawerHeldFadesTheContentIn) {
    ChatPaintHold hold;
    hold.begin(holdStart);
    const auto step = hold.paint(true);
    EXPECT_TRUE(step.applies);
    EXPECT_FALSE(step.slideOut);
    EXPECT_TRUE(step.fadeIn);
}

TEST(ChatPaintHold, APaintWithoutAWebViewLeavesTheWaitOpen) {
    ChatPaintHold hold;
    HeldDrawer drawer;
    hold.begin(holdStart);
    hold.ready = drawer.action();
    // paint(false) neither applies nor marks the hold painted. The held action stays, so the
    // backstop can still release it.
    EXPECT_FALSE(hold.paint(false).applies);
    EXPECT_FALSE(hold.painted);
    EXPECT_TRUE(hold.ready);
    EXPECT_TRUE(hold.backstopFired().applies);
}

TEST(ChatPaintHold, TheBackstopReleasesAHeldDrawerAndALandedPageCountsAsPainted) {
    struct Case {
        const char* name;
        bool held;
        bool landed;
    };
    const Case cases[] = {
        {"held, not landed", true, false},
        {"held, landed", true, true},
        {"already out, not landed", false, false},
        {"already out, landed", false, true},
    };
    for (const auto& c : cases) {
        ChatPaintHold hold;
        HeldDrawer drawer;
        hold.begin(holdStart);
        if (c.held) hold.ready = drawer.action();
        // When the page has landed, the backstop step sets paintNow.
        hold.landed = c.landed;
        // The backstop applies and sets expired in every case. slideOut is present only when an
        // action was held, and ready is empty afterwards.
        const auto step = hold.backstopFired();
        EXPECT_TRUE(step.applies) << c.name;
        EXPECT_TRUE(hold.expired) << c.name;
        EXPECT_EQ(static_cast<bool>(step.slideOut), c.held) << c.name;
        EXPECT_EQ(step.paintNow, c.landed) << c.name;
        EXPECT_FALSE(hold.ready) << c.name;
        // A later paint fades the content in: nothing is held any more.
        const auto painted = hold.paint(true);
        EXPECT_TRUE(painted.fadeIn) << c.name;
        EXPECT_FALSE(painted.slideOut) << c.name;
    }
}

TEST(ChatPaintHold, AnEndedWaitNeverSlidesOrFades) {
    ChatPaintHold hold;
    HeldDrawer drawer;
    hold.begin(holdStart);
    hold.ready = drawer.action();
    // end sets over and drops the held action unrun. After it, the backstop does nothing and a
    // paint only marks painted.
    hold.end();
    EXPECT_TRUE(hold.over);
    EXPECT_FALSE(hold.ready);
    EXPECT_FALSE(hold.backstopFired().applies);
    EXPECT_FALSE(hold.expired);
    const auto step = hold.paint(true);
    EXPECT_TRUE(hold.painted);
    EXPECT_FALSE(step.slideOut);
    EXPECT_FALSE(step.fadeIn);
    EXPECT_EQ(drawer.slides, 0);
}

TEST(ChatPaintHold, AHandPullTakesTheHeldDrawerWithoutRunningIt) {
    ChatPaintHold hold;
    HeldDrawer drawer;
    // With nothing held, takeHeld returns an empty function.
    EXPECT_FALSE(hold.takeHeld());
    hold.ready = drawer.action();
    EXPECT_TRUE(hold.takeHeld());
    EXPECT_FALSE(hold.ready);
    EXPECT_EQ(drawer.slides, 0);
}

TEST(ChatPaintHold, WaitIsInWholeMillisecondsRoundedHalfAway) {
    ChatPaintHold hold;
    // Before begin the wait is 0.
    EXPECT_EQ(hold.waitMilliseconds(holdStart), 0);
    hold.begin(Date{100});
    // From a start at 100 s, 0.5 ms rounds up to 1 and 0.4 ms down to 0. A clock half a second
    // behind the start gives −500.
    const std::pair<double, std::int64_t> cases[] = {{100, 0}, {100.0005, 1}, {100.0004, 0}, {104, 4000}, {99.5, -500}};
    for (const auto& [now, ms] : cases) EXPECT_EQ(hold.waitMilliseconds(Date{now}), ms) << now;
}

TEST(ChatPaintHold, LogLinesSayWhatHappened) {
    // The third argument of backstopLine is landed and the fourth is whether a drawer was held;
    // the held flag picks which ending the line gets.
    EXPECT_EQ(ChatPaintHold::slideOutLine("abc", "auto", 1200, true),
              "chat drawer abc: slides out (auto) waited=1200ms painted=true");
    EXPECT_EQ(ChatPaintHold::backstopLine("-", 4000, false, true),
              "chat drawer -: paint backstop — nothing painted in 4000ms (landed=false); slides out (auto) on the "
              "dark placeholder");
    EXPECT_EQ(ChatPaintHold::backstopLine("abc", 4001, true, false),
              "chat drawer abc: paint backstop — nothing painted in 4001ms (landed=true); drawer already out, "
              "content stays dark");
    EXPECT_EQ(ChatPaintHold::handPullLine("abc", 800), "chat drawer abc: hand pull took the held drawer after 800ms");
}

}  // namespace
}  // namespace telvane
