/*
 * Exercises the store that keeps a watch history in history.json under a state directory. Loading
 * tolerates absent, empty, malformed and partly broken files, and keeps only the newest 200
 * entries. Saving writes compact JSON with sorted keys that loads back equal.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Store/HistoryStore.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::readFile;
using telvane::test::TempDir;
using telvane::test::writeFile;

namespace {
const Date kNow = fromCivilUTC(2026, 12, 12, 12);
// Builds one entry with only videoId, tickedAt and kind, so the loader must accept entries that
// carry no channel or title keys.
std::string item(const std::string& id, Date at) {
    return R"({"videoId":")" + id + R"(","tickedAt":")" + formatISO8601(at) + R"(","kind":"upload"})";
}
}  // namespace

TEST(HistoryStore, Loading) {
    struct Case {
        std::optional<std::string> bytes;
        size_t count;
        std::vector<std::string> logs;
    };
    // Each case gives the file's bytes (nullopt writes no file), how many entries load, and the
    // exact store log lines. An entry without tickedAt is dropped and logged, an unknown kind is
    // kept without a log, and an entry 90000 seconds (25 hours) old is dropped with no log.
    const Case cases[] = {
        {std::nullopt, 0, {}},
        {"[]", 0, {}},
        {"{}", 0, {"history.json: unreadable, starting empty"}},
        {"[" + item("a", kNow - 10) + R"(,{"videoId":"b"},)" + item("c", kNow - 20) + "]",
         2,
         {"history.json: skipped 1 unreadable entries, kept 2"}},
        {"[" + item("a", kNow - 10) + R"(,{"videoId":"b","tickedAt":"2026-12-12T10:00:00Z","kind":"weird"}])", 2, {}},
        {"[" + item("expired", kNow - 90000) + "]", 0, {}},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto store = HistoryStore(StateDirectory{dir.path()});
        if (c.bytes) writeFile(store.fileURL, *c.bytes);
        LogCapture capture;
        EXPECT_EQ(store.load(kNow).count(), c.count) << c.bytes.value_or("(none)");
        EXPECT_EQ(capture.messages("store"), c.logs);
    }
}

TEST(HistoryStore, LoadsTheNewestTwoHundred) {
    TempDir dir;
    const auto store = HistoryStore(StateDirectory{dir.path()});
    std::string list = "[";
    // Entry i is i seconds older than kNow, so v0 is the newest and v199 the oldest kept; v200 to
    // v249 fall past the cap of 200.
    for (int i = 0; i < 250; ++i) list += (i ? "," : "") + item("v" + std::to_string(i), kNow - i);
    writeFile(store.fileURL, list + "]");
    const auto h = store.load(kNow);
    EXPECT_EQ(h.count(), 200u);
    EXPECT_TRUE(h.contains("v0"));
    EXPECT_FALSE(h.contains("v200"));
}

TEST(HistoryStore, SavesCompactSortedAndRoundTrips) {
    TempDir dir;
    const auto store = HistoryStore(StateDirectory{dir.path()});
    ASSERT_TRUE(store.save(WatchHistory()).has_value());
    EXPECT_EQ(readFile(store.fileURL), "[]");
    WatchHistory h;
    h.record("vid", "@chan", "UCabcdefghijklmnopqrstuv", "Chan", "Title", std::nullopt, WatchHistory::Kind::live, kNow);
    ASSERT_TRUE(store.save(h).has_value());
    // Keys come out in alphabetical order with no spaces, and the nullopt argument adds no key of
    // its own.
    EXPECT_EQ(readFile(store.fileURL),
              R"([{"channelHandle":"@chan","channelId":"UCabcdefghijklmnopqrstuv","channelName":"Chan",)"
              R"("kind":"live","tickedAt":"2026-12-12T12:00:00Z","title":"Title","videoId":"vid"}])");
    EXPECT_EQ(store.load(kNow + 10), h);
}
