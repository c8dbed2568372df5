/*
 * Tests ChatLoadRetry::afterFailure. Given the attempt count, the video and the dock mode, it says
 * whether to retry, after what delay, the next attempt count and a log line.
 */
#include "TelvaneCore/Player/ChatLoadRetry.h"

#include <gtest/gtest.h>

namespace telvane {
namespace {

using Mode = PipChatDock::Mode;

TEST(ChatLoadRetry, ThreeGrowingRetriesThenTheWatchdog) {
    const std::optional<std::string> video = "abcdefghijk";
    const char* const gaveUp = "chat drawer gave up on abcdefghijk after 3 retries — handing over to the watchdog";
    struct Case {
        std::int64_t attempt;
        bool retries;
        double delay;
        std::int64_t next;
        const char* line;
    };
    // The delay doubles from 3 s: attempt 0 waits 3, 1 waits 6 and 2 waits 12. From attempt 3 on,
    // the count is left as it is, with no delay and the give-up line.
    const Case cases[] = {
        {0, true, 3, 1, "chat drawer retry 1/3 for abcdefghijk in 3s"},
        {1, true, 6, 2, "chat drawer retry 2/3 for abcdefghijk in 6s"},
        {2, true, 12, 3, "chat drawer retry 3/3 for abcdefghijk in 12s"},
        {3, false, 0, 3, gaveUp},
        {7, false, 0, 7, gaveUp},
    };
    for (const auto& c : cases) {
        const auto step = ChatLoadRetry::afterFailure(c.attempt, video, Mode::liveChat);
        EXPECT_EQ(step.retries, c.retries) << c.attempt;
        EXPECT_EQ(step.delay, c.delay) << c.attempt;
        EXPECT_EQ(step.attempt, c.next) << c.attempt;
        EXPECT_EQ(step.line, c.line);
    }
}

TEST(ChatLoadRetry, NothingWithoutAVideoOrInComments) {
    // Without a video, or in comments mode, the attempt count passes through unchanged and no line
    // is written.
    for (const auto& step : {ChatLoadRetry::afterFailure(1, std::nullopt, Mode::liveChat),
                             ChatLoadRetry::afterFailure(1, "abcdefghijk", Mode::comments)}) {
        EXPECT_FALSE(step.retries);
        EXPECT_EQ(step.attempt, 1);
        EXPECT_TRUE(step.line.empty());
    }
}

}  // namespace
}  // namespace telvane
