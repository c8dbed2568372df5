/*
 * Checks the logging facade: each accessor names its category, concurrent first calls share one
 * logger, private arguments are redacted, debug calls leave no record, signposts never stop the
 * work they wrap, and console lines reach the sink. A LogCapture in scope collects the records
 * that the tests read.
 */
#include <gtest/gtest.h>

#include <thread>

#include "TelvaneCore/Support/TelLog.h"

using namespace telvane;

TEST(TelLog, CategoriesAndSubsystem) {
    EXPECT_EQ(TelLog::store().category(), "store");
    EXPECT_EQ(TelLog::catalog().category(), "catalog");
    EXPECT_EQ(TelLog::network().category(), "network");
    EXPECT_EQ(TelLog::player().category(), "player");
    EXPECT_EQ(TelLog::chat().category(), "chat");
    EXPECT_EQ(TelLog::plugins().category(), "plugins");
    EXPECT_FALSE(TelLog::subsystem.empty());
}

// Both threads race on the first call; equal addresses show that they were handed a single
// instance.
TEST(TelLog, FirstUseFromTwoThreadsGivesOneLogger) {
    const Logger* a = nullptr;
    const Logger* b = nullptr;
    std::thread t1([&] { a = &TelLog::store(); });
    std::thread t2([&] { b = &TelLog::store(); });
    t1.join();
    t2.join();
    EXPECT_EQ(a, b);
}

TEST(TelLog, PublicValuesShowPrivateOnesAreRedacted) {
    LogCapture capture;
    // Only the argument wrapped in privateValue becomes "<private>"; the plain file name is kept.
    TelLog::player().notice("opened {} titled {}", "settings.json", privateValue(std::string("My Secret Stream")));
    auto records = capture.records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].category, "player");
    EXPECT_EQ(records[0].level, LogLevel::notice);
    EXPECT_EQ(records[0].message, "opened settings.json titled <private>");
}

TEST(TelLog, DebugIsNeverFormatted) {
    LogCapture capture;
    TelLog::store().log(LogLevel::debug, "{}", 1);
    EXPECT_TRUE(capture.records().empty());
}

TEST(TelLog, DisabledSignpostsEmitNothingAndWorkRuns) {
    LogCapture capture;
    int ran = 0;
    {
        auto interval = TelLog::watcherSignposter().beginInterval("tick");
        ++ran;
    }
    EXPECT_EQ(ran, 1);
    // The empty-capture check runs only when the signposter is off, so with signposts on only the
    // work count is checked.
    if (!TelLog::watcherSignposter().enabled()) {
        EXPECT_TRUE(capture.records().empty());
    }
}

TEST(TelLog, ConsoleLinesReachTheSink) {
    LogCapture capture;
    TelLog::console("hello");
    EXPECT_EQ(capture.messages("console"), std::vector<std::string>{"hello"});
}
