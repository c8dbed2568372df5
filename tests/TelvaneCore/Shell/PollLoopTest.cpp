#include <gtest/gtest.h>

#include "TelvaneCore/Shell/PollLoop.h"

using namespace telvane;

TEST(PollLoop, OneTickAtATime) {
    PollLoop loop;
    EXPECT_EQ(loop.admit(false), PollLoop::Admission::run);
    loop.ticking = true;
    // A timer tick during a tick is dropped and leaves nothing behind.
    EXPECT_EQ(loop.admit(false), PollLoop::Admission::dropped);
    EXPECT_FALSE(loop.pendingForce);
    // Two forced requests during one tick make one forced tick after it.
    EXPECT_EQ(loop.admit(true), PollLoop::Admission::remembered);
    EXPECT_EQ(loop.admit(true), PollLoop::Admission::remembered);
    EXPECT_TRUE(loop.takePendingForce());
    EXPECT_FALSE(loop.takePendingForce());
}

TEST(PollLoop, Spread) {
    struct Case {
        bool force;
        std::optional<double> armed;
        double spread;
    };
    const Case cases[] = {
        {false, std::nullopt, 0},  // the first tick after launch
        {false, 300, 10},   {false, 25, 5},  {false, 20, 0}, {false, 15, 0},
        {false, 60, 10},    // an offline retry's delay
        {true, 300, 0},     // forced ticks load at once
    };
    for (const auto& c : cases) {
        PollLoop loop;
        loop.armedDelay = c.armed;
        EXPECT_DOUBLE_EQ(loop.spread(c.force), c.spread) << c.force << " " << c.armed.value_or(-1);
    }
}
