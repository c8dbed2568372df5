/*
 * Checks two pure helpers of the tray's save indicator: how a save progress maps to the fraction
 * of the ring that is drawn, and whether the pulse starts dimmed depending on a reduced-motion
 * flag.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TelvaneCore/Tray/SaveFeature.h"

using namespace telvane;

TEST(TraySaveRing, ShownFraction) {
    struct Case {
        double progress;
        double shown;
        const char* what;
    };
    const Case cases[] = {
        {0, 0.02, "a stub before it begins"},
        {-3, 0.02, "negative"},
        {0.5, 0.5, "half"},
        {1, 1, "done"},
        {7, 1, "beyond done"},
        {std::nan(""), 1, "not a number draws the whole ring"},
        {std::numeric_limits<double>::infinity(), 1, "infinite"},
    };
    // Each case carries a label so that a failure names its input. EXPECT_DOUBLE_EQ allows only a
    // few ulps, so the 0.02 stub must come out exactly.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TraySaveRing::shownFraction(c.progress), c.shown) << c.what;
}

TEST(TraySavePulse, ReducedMotionNeverDims) {
    EXPECT_DOUBLE_EQ(TraySavePulse::opacity(TraySavePulse::dimsOnAppear(true)), 1.0);
    EXPECT_DOUBLE_EQ(TraySavePulse::opacity(TraySavePulse::dimsOnAppear(false)), 0.4);
}
