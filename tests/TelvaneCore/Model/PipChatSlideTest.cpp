/*
 * Tests the slide timing of the chat column. Each direction has its own duration and cubic curve
 * control points. progress maps an elapsed fraction x to an eased fraction held to 0…1.
 */
#include "TelvaneCore/Model/PipChatSlide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace telvane {
namespace {

using Direction = PipChatSlide::Direction;

TEST(PipChatSlide, ProgressFollowsEachCurve) {
    struct Case {
        Direction direction;
        double x;
        double expected;
    };
    // Opening rises fast and settles (0.1 gives 0.401), while closing starts slowly and speeds up
    // (0.9 gives 0.599). Each value is checked within 0.0006.
    const Case cases[] = {
        {Direction::open, 0.1, 0.401},  {Direction::open, 0.25, 0.765},  {Direction::open, 0.5, 0.961},
        {Direction::open, 0.75, 0.997}, {Direction::open, 0.9, 1.000},   {Direction::close, 0.1, 0.000},
        {Direction::close, 0.25, 0.003}, {Direction::close, 0.5, 0.039}, {Direction::close, 0.75, 0.235},
        {Direction::close, 0.9, 0.599},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(PipChatSlide::progress(c.direction, c.x), c.expected, 0.0006)
            << (c.direction == Direction::open ? "open " : "close ") << c.x;
    }
}

TEST(PipChatSlide, ProgressIsClampedOutsideTheSlide) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Direction direction : {Direction::open, Direction::close}) {
        // x at or below 0, NaN included, gives 0, and x at or above 1 gives 1, in both directions.
        EXPECT_EQ(PipChatSlide::progress(direction, 0), 0);
        EXPECT_EQ(PipChatSlide::progress(direction, -3), 0);
        EXPECT_EQ(PipChatSlide::progress(direction, nan), 0);
        EXPECT_EQ(PipChatSlide::progress(direction, 1), 1);
        EXPECT_EQ(PipChatSlide::progress(direction, 7), 1);
    }
}

TEST(PipChatSlide, DurationAndCurvePerDirection) {
    EXPECT_EQ(PipChatSlide::seconds(Direction::open), 0.38);
    EXPECT_EQ(PipChatSlide::seconds(Direction::close), 0.30);
    // controlPoints holds floats, so the checks compare against float literals.
    EXPECT_EQ(PipChatSlide::controlPoints(Direction::open)[0], 0.22f);
    EXPECT_EQ(PipChatSlide::controlPoints(Direction::close)[2], 0.78f);
}

}  // namespace
}  // namespace telvane
