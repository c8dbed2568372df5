/*
 * Tests LiveStreamIdMemory, a map from normalized channel keys to video ids and their first-seen
 * dates, and the log output of LiveStreamIdStore's load. Channel spellings fold into one key while
 * video ids keep their case, and keys that normalize to empty store nothing. Each list is capped
 * at 50 ids, and an age limit of 90 days is applied by both record and ageOut. Schedule outcomes
 * live in the same map under prefixed keys and stay apart from first-seen dates. The store test
 * checks the log lines for unreadable or partly readable files and the silence when the file is
 * absent.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TelvaneCore/Polling/LiveStreamIdMemory.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

using namespace telvane;

namespace {

const Date liveStreamIdMemoryNow = Date::fromUnix(1769882400);
constexpr double day = 86400;

}  // namespace

TEST(LiveStreamIdMemory, ChannelSpellingsMeetInOneMap) {
    LiveStreamIdMemory memory;
    memory.record({"abc123"}, "@SomeName ", liveStreamIdMemoryNow);
    // " abc123 " is trimmed to the id already recorded, so only def456 is new, and "@SomeName "
    // and "somename" fold to the same key.
    memory.record({"def456", " abc123 "}, "somename", liveStreamIdMemoryNow + 10);
    EXPECT_EQ(memory.ids.size(), 1u);
    // Channel case, a leading or trailing @ and surrounding whitespace are ignored when looking
    // up.
    EXPECT_EQ(memory.firstSeen("abc123", "SOMENAME"), liveStreamIdMemoryNow);  // keeps its first-seen date
    EXPECT_EQ(memory.firstSeen(" def456\n", "@somename@"), liveStreamIdMemoryNow + 10);
    EXPECT_TRUE(memory.isKnownStream("abc123", "somename"));
    EXPECT_FALSE(memory.isKnownStream("ABC123", "somename"));  // ids are case-sensitive
    EXPECT_FALSE(memory.isKnownStream("", "somename"));

    // Each channel keeps its own date for the same video id, so recording abc123 under othername
    // leaves somename's earlier date alone.
    memory.record({"abc123"}, "othername", liveStreamIdMemoryNow + 20);
    EXPECT_EQ(memory.firstSeen("abc123", "othername"), liveStreamIdMemoryNow + 20);
    EXPECT_EQ(memory.firstSeen("abc123", "somename"), liveStreamIdMemoryNow);
}

TEST(LiveStreamIdMemory, AnEmptyChannelKeyRecordsAndFindsNothing) {
    // Each of these spellings normalizes to an empty key, so records and outcomes are dropped and
    // lookups find nothing.
    for (const char* channel : {"", "   ", "@@@", " @ "}) {
        LiveStreamIdMemory memory;
        memory.record({"abc123"}, channel, liveStreamIdMemoryNow);
        memory.recordScheduleOutcome(ScheduleOutcome::started, "abc123", channel, liveStreamIdMemoryNow);
        EXPECT_TRUE(memory.ids.empty()) << channel;
        EXPECT_FALSE(memory.isKnownStream("abc123", channel));
        EXPECT_TRUE(memory.firstSeenDates(channel).empty());
        EXPECT_TRUE(memory.scheduleOutcomes(channel, liveStreamIdMemoryNow).empty());
    }
}

TEST(LiveStreamIdMemory, FiftyOneIdsAtOneInstantDropTheSmallestId) {
    LiveStreamIdMemory memory;
    std::vector<std::string> ids;
    // Fifty-one ids, id10 to id60, all share one date. The cap of 50 drops id10, the smallest id.
    for (int i = 10; i < 61; ++i) ids.push_back("id" + std::to_string(i));
    memory.record(ids, "chan", liveStreamIdMemoryNow);
    EXPECT_EQ(memory.ids.at("chan").size(), 50u);
    EXPECT_FALSE(memory.isKnownStream("id10", "chan"));
    EXPECT_TRUE(memory.isKnownStream("id60", "chan"));
}

TEST(LiveStreamIdMemory, AgeBoundaryAtNinetyDays) {
    const struct {
        double age;
        bool kept;
    } cases[] = {{90 * day, true}, {90 * day + 1, false}};
    for (const auto& c : cases) {
        LiveStreamIdMemory recorded({{"chan", {{"old", liveStreamIdMemoryNow - c.age}, {"new", liveStreamIdMemoryNow}}}});
        recorded.record({}, "chan", liveStreamIdMemoryNow);
        EXPECT_EQ(recorded.isKnownStream("old", "chan"), c.kept) << c.age;

        LiveStreamIdMemory aged({{"chan", {{"old", liveStreamIdMemoryNow - c.age}}}, {"schedule-started:chan", {{"old", liveStreamIdMemoryNow - c.age}}}});
        aged.ageOut(liveStreamIdMemoryNow);
        EXPECT_EQ(aged.ids.size(), c.kept ? 2u : 0u) << c.age;
    }
    // An empty record still trims and drops the emptied key.
    LiveStreamIdMemory memory({{"chan", {{"old", liveStreamIdMemoryNow - 91 * day}}}});
    memory.record({}, "chan", liveStreamIdMemoryNow);
    EXPECT_TRUE(memory.ids.empty());
}

TEST(LiveStreamIdMemory, AScheduledStreamKeepsItsFirstOutcome) {
    LiveStreamIdMemory memory;
    // "@Chan" and "chan" share a key, and the later noShow for vid1 is ignored because a first
    // outcome exists.
    memory.recordScheduleOutcome(ScheduleOutcome::started, "vid1", "@Chan", liveStreamIdMemoryNow);
    memory.recordScheduleOutcome(ScheduleOutcome::noShow, "vid1", "chan", liveStreamIdMemoryNow + 10);
    EXPECT_EQ(memory.ids.count("schedule-noshow:chan"), 0u);
    EXPECT_EQ(memory.ids.at("schedule-started:chan").at("vid1"), liveStreamIdMemoryNow);
    EXPECT_EQ(memory.scheduleOutcomes("chan", liveStreamIdMemoryNow + 10), std::vector{ScheduleOutcome::started});
    // Outcome dates are not first-seen dates.
    EXPECT_TRUE(memory.firstSeenDates("chan").empty());
}

TEST(LiveStreamIdMemory, OutcomesNewestFirstWithinNinetyDays) {
    LiveStreamIdMemory memory;
    memory.recordScheduleOutcome(ScheduleOutcome::noShow, "vidA", "chan", liveStreamIdMemoryNow - 2 * day);
    memory.recordScheduleOutcome(ScheduleOutcome::started, "vidB", "chan", liveStreamIdMemoryNow - 1 * day);
    // Newest first: vidB, one day old, comes before vidA, two days old.
    EXPECT_EQ(memory.scheduleOutcomes("chan", liveStreamIdMemoryNow), (std::vector{ScheduleOutcome::started, ScheduleOutcome::noShow}));
    // Left out at 91 days even before any trim removed it.
    EXPECT_EQ(memory.scheduleOutcomes("chan", liveStreamIdMemoryNow + 88 * day + 1), std::vector{ScheduleOutcome::started});
    // Equal dates: the larger video id first.
    LiveStreamIdMemory ties({{"schedule-started:chan", {{"aaa", liveStreamIdMemoryNow}}}, {"schedule-noshow:chan", {{"zzz", liveStreamIdMemoryNow}}}});
    // Both outcomes share a date, so zzz (noShow) sorts ahead of aaa (started).
    EXPECT_EQ(ties.scheduleOutcomes("chan", liveStreamIdMemoryNow), (std::vector{ScheduleOutcome::noShow, ScheduleOutcome::started}));
}

TEST(LiveStreamIdMemory, OutcomeListsAreLimitedLikeChannels) {
    LiveStreamIdMemory memory;
    // The same 51-id run as the channel test, this time through outcomes: the list stops at 50 and
    // id10 is dropped.
    for (int i = 10; i < 61; ++i) {
        memory.recordScheduleOutcome(ScheduleOutcome::noShow, "id" + std::to_string(i), "chan", liveStreamIdMemoryNow);
    }
    EXPECT_EQ(memory.ids.at("schedule-noshow:chan").size(), 50u);
    EXPECT_EQ(memory.ids.at("schedule-noshow:chan").count("id10"), 0u);
}

TEST(LiveStreamIdMemory, FirstSeenDatesOfAChannel) {
    LiveStreamIdMemory memory;
    memory.record({"one111"}, "chan", liveStreamIdMemoryNow - 100);
    memory.record({"two222"}, "chan", liveStreamIdMemoryNow);
    auto dates = memory.firstSeenDates("chan");
    // Sorted before comparing, so the test does not depend on the order firstSeenDates returns.
    std::sort(dates.begin(), dates.end());
    EXPECT_EQ(dates, (std::vector<Date>{liveStreamIdMemoryNow - 100, liveStreamIdMemoryNow}));
}

TEST(LiveStreamIdStore, LogLinesNameTheStateFileWhereverItLies) {
    test::TempDir dir;
    // The file is named copy.json, yet the expected log lines name livestreamids.json, so the log
    // uses that fixed name whatever the path.
    const LiveStreamIdStore store(dir.path() / "copy.json");
    const struct {
        const char* bytes;
        std::vector<std::string> lines;
        std::size_t kept;
    } cases[] = {
        {"not json", {"livestreamids.json: unreadable, starting empty"}, 0},
        {R"({"a":{"v1":"2026-01-30T00:00:00Z"},"b":{"v2":"2026-01-30T00:00:00.250Z"}})",
         {"livestreamids.json: skipped 1 unreadable entry, kept 1"},
         1},
    };
    for (const auto& c : cases) {
        test::writeFile(store.fileURL(), c.bytes);
        // A fresh capture per case, so each case's "store" messages are checked on their own.
        LogCapture capture;
        EXPECT_EQ(store.load(liveStreamIdMemoryNow).ids.size(), c.kept) << c.bytes;
        EXPECT_EQ(capture.messages("store"), c.lines) << c.bytes;
    }
    // No file: empty, silently.
    LogCapture capture;
    // A missing file loads empty and logs nothing at all, not even under another category.
    EXPECT_TRUE(LiveStreamIdStore(dir.path() / "missing.json").load(liveStreamIdMemoryNow).ids.empty());
    EXPECT_TRUE(capture.records().empty());
}
