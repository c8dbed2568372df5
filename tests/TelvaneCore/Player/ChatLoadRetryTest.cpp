#include "TelvaneCore/Player/ChatLoadRetry.h"

#include <gtest/gtest.h>

namespace telvane {
namespace {

using Mode = PipChatDock::Mode;

TEST(ChatLoadRetry, ThreeGrowingRetriesThenTheWatchdog) {
    ChatLoadRetry retry;
    const std::optional<std::string> video = "abcdefghijk";
    struct Expected {
        bool retries;
        double delay;
        const char* line;
    };
    const Expected steps[] = {
        {true, 3, "chat drawer retry 1/3 for abcdefghijk in 3s"},
        {true, 6, "chat drawer retry 2/3 for abcdefghijk in 6s"},
        {true, 12, "chat drawer retry 3/3 for abcdefghijk in 12s"},
        {false, 0, "chat drawer gave up on abcdefghijk after 3 retries — handing over to the watchdog"},
        {false, 0, "chat drawer gave up on abcdefghijk after 3 retries — handing over to the watchdog"},
    };
    for (const auto& expected : steps) {
        const auto step = retry.failed(video, Mode::liveChat);
        EXPECT_EQ(step.retries, expected.retries) << expected.line;
        EXPECT_EQ(step.delay, expected.delay) << expected.line;
        EXPECT_EQ(step.line, expected.line);
    }
    EXPECT_EQ(retry.attempt(), 3);
    retry.reset();
    EXPECT_EQ(retry.failed(video, Mode::liveChat).delay, 3);
}

TEST(ChatLoadRetry, NothingWithoutAVideoOrInComments) {
    ChatLoadRetry retry;
    for (const auto& step : {retry.failed(std::nullopt, Mode::liveChat), retry.failed("abcdefghijk", Mode::comments)}) {
        EXPECT_FALSE(step.retries);
        EXPECT_TRUE(step.line.empty());
    }
    EXPECT_EQ(retry.attempt(), 0);
}

}  // namespace
}  // namespace telvane
