/*
 * Tests MarqueeText, which scrolls an overflowing line while hovered. enter() stamps the hover
 * start, and passSeconds() and cycleSeconds() grow with the overflow. scrollOffset() gives the
 * eased leftward shift at an instant, through a rest, a pass out, a rest and a pass back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TelvaneCore/Tray/MarqueeText.h"

using namespace telvane;

namespace {

const Date entered{700000000};
// Instants this far from the reference date carry about a microsecond.
constexpr double tolerance = 1e-4;

MarqueeText hoveredOver(double overflow) {
    MarqueeText m;
    m.boxWidth = 200;
    m.textWidth = 200 + overflow;
    m.enter(entered);
    return m;
}

}  // namespace

TEST(MarqueeText, PassAndCycleFollowTheOverflow) {
    struct Case {
        double overflow;
        double pass;
        double cycle;
    };
    // Each cycle is two passes plus 0.32 s of rest, 0.16 at each end, so 2 × 1.5 + 0.32 = 3.32.
    const Case cases[] = {{9, 0.7, 1.72}, {135, 1.5, 3.32}, {360, 2.4, 5.12}};
    for (const auto& c : cases) {
        const auto m = hoveredOver(c.overflow);
        EXPECT_DOUBLE_EQ(m.passSeconds(), c.pass) << c.overflow;
        EXPECT_DOUBLE_EQ(m.cycleSeconds(), c.cycle) << c.overflow;
    }
}

TEST(MarqueeText, OffsetThroughOneCycle) {
    const auto m = hoveredOver(135);  // a pass of 1.5 s
    struct Case {
        double since;
        double offset;
        const char* what;
    };
    // Halfway through a pass the ease has covered 0.9375 of the way. That puts the line at 0.9375
    // of the overflow going out and 0.0625 coming back. The pattern repeats from 3.32 s, and
    // instants before the entry give 0.
    const Case cases[] = {
        {0, 0, "at the entry"},
        {0.1, 0, "first rest"},
        {0.16 + 0.75, -135 * 0.9375, "half way out, eased"},
        {0.16 + 1.5 + 0.05, -135, "rest at the end"},
        {0.32 + 1.5 + 0.75, -135 * 0.0625, "half way back"},
        {3.32 + 0.1, 0, "the next cycle rests first"},
        {3.32 + 0.16 + 0.75, -135 * 0.9375, "and glides again"},
        {-5, 0, "before the entry"},
    };
    for (const auto& c : cases) EXPECT_NEAR(m.scrollOffset(entered + c.since), c.offset, tolerance) << c.what;
}

TEST(MarqueeText, WhenTheLineStaysStill) {
    // 8 pt of overflow stays still and 9 pt moves. reduceMotion, zero widths and a NaN width all
    // keep the offset at 0.
    auto exact = hoveredOver(8);
    EXPECT_FALSE(exact.moves());
    EXPECT_EQ(exact.scrollOffset(entered + 1), 0);
    EXPECT_TRUE(hoveredOver(9).moves());

    auto reduced = hoveredOver(135);
    reduced.reduceMotion = true;
    EXPECT_FALSE(reduced.moves());
    EXPECT_EQ(reduced.scrollOffset(entered + 1), 0);

    auto unmeasured = hoveredOver(0);
    unmeasured.textWidth = unmeasured.boxWidth = 0;
    EXPECT_FALSE(unmeasured.moves());

    auto broken = hoveredOver(0);
    broken.textWidth = std::nan("");
    EXPECT_EQ(broken.scrollOffset(entered + 1), 0);
}

TEST(MarqueeText, LeavingStopsAndEnteringRestarts) {
    auto m = hoveredOver(135);
    // leave() stops motion but keeps hoverStart. A new enter() restarts from its own time,
    // beginning with the first rest.
    m.leave();
    EXPECT_FALSE(m.moves());
    EXPECT_EQ(m.hoverStart, entered);

    m.enter(entered + 10);
    EXPECT_TRUE(m.moves());
    EXPECT_EQ(m.scrollOffset(entered + 10.1), 0);  // the first rest again
    EXPECT_NEAR(m.scrollOffset(entered + 10.91), -135 * 0.9375, tolerance);
}
