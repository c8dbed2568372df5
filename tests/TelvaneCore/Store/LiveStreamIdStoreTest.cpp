/*
 * Tests the per-channel memory of live stream ids: ageOut drops ids older than maxAge and caps
 * each channel at 50. The store loads livestreamids.json leniently, ages it out, and saves compact
 * JSON.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Polling/LiveStreamIdMemory.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::TempDir;
using telvane::test::writeFile;

namespace {
const Date kLiveStreamIdStoreNow = fromCivilUTC(2026, 12, 12, 12);
}

TEST(LiveStreamIdMemory, AgesOutByDateAndCount) {
    LiveStreamIdMemory::IdDates many;
    for (int i = 0; i < 51; ++i) many["id" + std::to_string(100 + i)] = kLiveStreamIdStoreNow;
    // "old" is one second past maxAge and goes, taking its channel key with it; "edge" is exactly
    // maxAge old and stays, so the age limit is inclusive.
    LiveStreamIdMemory memory({{"chan", many},
                               {"old", {{"a", kLiveStreamIdStoreNow - LiveStreamIdMemory::maxAge - 1}}},
                               {"edge", {{"b", kLiveStreamIdStoreNow - LiveStreamIdMemory::maxAge}}}});
    memory.ageOut(kLiveStreamIdStoreNow);
    EXPECT_EQ(memory.ids.at("chan").size(), 50u);
    EXPECT_FALSE(memory.ids.at("chan").contains("id100"));  // smallest id among equal dates goes
    EXPECT_FALSE(memory.ids.contains("old"));
    EXPECT_TRUE(memory.ids.contains("edge"));
}

TEST(LiveStreamIdStore, LoadsTolerantlyAndAgesOut) {
    TempDir dir;
    const auto store = LiveStreamIdStore(StateDirectory{dir.path()});
    // "b" has fractional seconds, which the loader rejects, so it is skipped and logged. "c"
    // decodes and counts in "kept 2", then is aged out without a log.
    writeFile(store.fileURL(), R"({"a":{"v1":"2026-12-01T00:00:00Z"},"b":{"v2":"2026-12-01T00:00:00.5Z"},)"
                               R"("c":{"v3":"2020-01-01T00:00:00Z"}})");
    LogCapture capture;
    const auto memory = store.load(kLiveStreamIdStoreNow);
    EXPECT_EQ(memory.ids.size(), 1u);
    EXPECT_TRUE(memory.ids.contains("a"));
    EXPECT_EQ(capture.messages("store"),
              std::vector<std::string>{"livestreamids.json: skipped 1 unreadable entry, kept 2"});
    ASSERT_TRUE(store.save(memory).has_value());
    EXPECT_EQ(test::readFile(store.fileURL()), R"({"a":{"v1":"2026-12-01T00:00:00Z"}})");
}
