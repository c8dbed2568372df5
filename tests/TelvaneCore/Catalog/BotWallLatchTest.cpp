#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "TelvaneCore/Catalog/BotWallLatch.h"
#include "TelvaneCore/Support/TelLog.h"

using namespace telvane;

namespace {

const Date t = fromCivilUTC(2026, 10, 1, 12);

long countContaining(const LogCapture& capture, std::string_view fragment) {
    long n = 0;
    for (const auto& m : capture.messages("catalog")) n += m.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace

TEST(BotWallLatch, FreshLatchNeverHolds) {
    LogCapture capture;
    BotWallLatch latch;
    EXPECT_FALSE(latch.holdsFanOut(t));
    EXPECT_FALSE(latch.holdsFanOut(t + 1));
    latch.recordAnswer(t);
    EXPECT_TRUE(capture.messages("catalog").empty());
}

TEST(BotWallLatch, HoldsForAWindowThenLetsOneReprobeThrough) {
    BotWallLatch latch;
    latch.recordWalled(t);
    EXPECT_TRUE(latch.holdsFanOut(t + 599));
    EXPECT_FALSE(latch.holdsFanOut(t + 600));  // the re-probe
    EXPECT_TRUE(latch.holdsFanOut(t + 600));   // a second caller in the same moment
    EXPECT_TRUE(latch.holdsFanOut(t + 1199));
    EXPECT_FALSE(latch.holdsFanOut(t + 1200));
}

TEST(BotWallLatch, RepeatedWallsLatchOnceAndMoveTheWindow) {
    LogCapture capture;
    BotWallLatch latch;
    latch.recordWalled(t);
    latch.recordWalled(t + 300);
    EXPECT_EQ(countContaining(capture, "bot wall: latched"), 1);
    EXPECT_EQ(capture.messages("catalog").front(),
              "bot wall: latched — per-video refresh stops until a player answer comes back; the live tab decides");
    EXPECT_TRUE(latch.holdsFanOut(t + 899));
    EXPECT_FALSE(latch.holdsFanOut(t + 900));
}

TEST(BotWallLatch, ClockGoingBackLetsTheFanOutThrough) {
    BotWallLatch latch;
    latch.recordWalled(t);
    EXPECT_FALSE(latch.holdsFanOut(t - 10));
    // The window now runs from the earlier time.
    EXPECT_TRUE(latch.holdsFanOut(t - 10 + 599));
    EXPECT_FALSE(latch.holdsFanOut(t - 10 + 600));
}

TEST(BotWallLatch, AnAnswerLiftsTheWall) {
    LogCapture capture;
    BotWallLatch latch;
    latch.recordWalled(t);
    latch.recordAnswer(t + 5);
    latch.recordAnswer(t + 6);
    EXPECT_EQ(countContaining(capture, "bot wall: lifted — a player answer came back; per-video refresh resumes"), 1);
    EXPECT_FALSE(latch.holdsFanOut(t + 7));
    EXPECT_FALSE(latch.holdsFanOut(t + 8));
}

TEST(BotWallLatch, OneReprobePerWindowUnderConcurrentCallers) {
    BotWallLatch latch;
    latch.recordWalled(t);
    std::atomic<int> letThrough = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 16; ++i) {
        threads.emplace_back([&] {
            for (int k = 0; k < 50; ++k) {
                if (!latch.holdsFanOut(t + 700)) ++letThrough;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(letThrough.load(), 1);
}
