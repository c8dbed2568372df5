/*
 * Checks the stats smoother, which folds raw player samples into a reading. Frame rate and buffer
 * are exponential averages that give the new sample three tenths of the weight. Dropped frames are
 * measured as a percentage over a window of at most twenty counter samples, and the window
 * restarts when the counters go backwards. The tests reach into frameSamples to check the window's
 * size and its oldest entry.
 */
#include <gtest/gtest.h>

#include <limits>

#include "TelvaneCore/Player/PipStatsSmoother.h"

using namespace telvane;

// A rate of zero gives no rate. The first real sample seeds the average: 30, then 30×0.7+20×0.3 =
// 27, then 27×0.7+20×0.3 = 24.9. A sample without a rate keeps 24.9.
TEST(PipStatsSmoother, FrameRateAverages) {
    PipStatsSmoother smoother;
    EXPECT_EQ(smoother.accept({.fps = 0.0}).stats.fps, std::nullopt);
    const double samples[] = {30, 20, 20};
    const double expected[] = {30, 27, 24.9};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(*smoother.accept({.fps = samples[i]}).stats.fps, expected[i], 1e-9);
    EXPECT_NEAR(*smoother.accept({.vw = 1}).stats.fps, 24.9, 1e-9);
}

// A negative buffer is clamped to 0, and that 0 seeds the average, so 10 gives 0×0.7+10×0.3 = 3.
// An infinite buffer is ignored and leaves 3.
TEST(PipStatsSmoother, Buffer) {
    PipStatsSmoother smoother;
    EXPECT_EQ(smoother.accept({.buf = -4.0}).stats.buf, 0);
    EXPECT_NEAR(*smoother.accept({.buf = 10.0}).stats.buf, 3, 1e-9);
    EXPECT_NEAR(*smoother.accept({.buf = std::numeric_limits<double>::infinity()}).stats.buf, 3, 1e-9);
}

// The percentage is the drop in dropped frames over the drop in total frames between the window's
// ends: (5−0)×100/(1000−0) = 0.5, and (10−0)×100/(2000−0) = 0.5. A single sample gives nullopt.
TEST(PipStatsSmoother, DroppedWindow) {
    PipStatsSmoother smoother;
    EXPECT_EQ(smoother.accept({.df = 0, .tf = 0}).droppedWindowPercent, std::nullopt);
    EXPECT_EQ(smoother.accept({.df = 5, .tf = 1000}).droppedWindowPercent, 0.5);
    EXPECT_EQ(smoother.accept({.df = 10, .tf = 2000}).droppedWindowPercent, 0.5);
    // Counters that start over restart the window.
    EXPECT_EQ(smoother.accept({.df = 1, .tf = 100}).droppedWindowPercent, std::nullopt);
    EXPECT_EQ(smoother.frameSamples.size(), 1u);
    // Same total twice: nothing to divide by.
    EXPECT_EQ(smoother.accept({.df = 1, .tf = 100}).droppedWindowPercent, std::nullopt);
    // A sample without counters leaves the window alone.
    smoother.accept({.df = 1});
    // Two, not one: the repeated {1, 100} sample was added, while the sample without a total was
    // not.
    EXPECT_EQ(smoother.frameSamples.size(), 2u);

    smoother.reset();
    // Twenty-five samples leave the newest twenty, i = 5…24, so the oldest total is 500 and the
    // window gives (576−25)×100/(2400−500) = 29%.
    for (std::int64_t i = 0; i < 25; ++i) smoother.accept({.df = i * i, .tf = i * 100});
    ASSERT_EQ(smoother.frameSamples.size(), 20u);
    EXPECT_EQ(smoother.frameSamples.front().total, 500);
    EXPECT_DOUBLE_EQ(*smoother.droppedWindowPercent(), (24.0 * 24 - 25) * 100 / (2400 - 500));
}

// The reading's lines carry resolution with the rate, the latest raw counters with the window's
// percentage, (10−0)×100/(2000−1000) = 1.00%, and the quality. Limit, decode and usage rows are
// left to the overlay.
TEST(PipStatsSmoother, ReadingLinesLeaveOutLimitDecodeAndUsage) {
    PipStatsSmoother smoother;
    smoother.accept({.df = 0, .tf = 1000});
    const auto reading = smoother.accept({.vw = 1280, .vh = 720, .fps = 30.0, .df = 10, .tf = 2000, .q = "hd720"});
    EXPECT_EQ(reading.stats.q, "hd720");
    EXPECT_EQ(reading.lines, (std::vector<std::string>{"res     1280\u00D7720 \u00B7 30fps", "dropped 10/2000 (1.00%)",
                                                       "quality hd720"}));
}
