/*
 * Tests AnnouncedStreams, a record keyed by channel and video that remembers which kinds of watch
 * event were already announced for each stream. note returns true only the first time a kind is
 * added for a key, and saw refreshes an entry's last-seen mark. Entries are removed by prune, by
 * the maxEntries bound and by keepChannels, and they round-trip through JSON with ISO 8601 dates.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Model/AnnouncedStreams.h"

using namespace telvane;

namespace {

using AnnouncedKind = WatchEvent::Kind;
const Date kAnnouncedNow = fromCivilUTC(2026, 6, 1, 12);
// Keys join the channel and the video with a bar, so keepChannels can test the channel part alone.
const std::string kKey = AnnouncedStreams::key("somechan", "video01");

}  // namespace

TEST(AnnouncedStreams, EachKindIsNotedOncePerStream) {
    AnnouncedStreams record;
    EXPECT_EQ(kKey, "somechan|video01");
    EXPECT_TRUE(record.note(AnnouncedKind::wentLive, kKey, kAnnouncedNow));
    // Repeating a kind for the same key returns false, even at a later time. A different kind,
    // such as ended, still counts as new.
    EXPECT_FALSE(record.note(AnnouncedKind::wentLive, kKey, kAnnouncedNow + 60));
    EXPECT_TRUE(record.note(AnnouncedKind::ended, kKey, kAnnouncedNow + 120));
    EXPECT_TRUE(record.announced(AnnouncedKind::wentLive, kKey));
    EXPECT_FALSE(record.announced(AnnouncedKind::becameUpcoming, kKey));
    // The same video under another followed channel is a stream of its own.
    EXPECT_TRUE(record.note(AnnouncedKind::wentLive, AnnouncedStreams::key("otherchan", "video01"), kAnnouncedNow));
}

// An entry lives a week after it was last seen; a stream in view is seen
// again once its mark is a day old, so a stream that runs for weeks stays.
TEST(AnnouncedStreams, EntriesLiveWhileTheirStreamIsInView) {
    AnnouncedStreams record;
    record.note(AnnouncedKind::wentLive, kKey, kAnnouncedNow);
    record.note(AnnouncedKind::wentLive, AnnouncedStreams::key("somechan", "gone"), kAnnouncedNow);
    record.saw(kKey, kAnnouncedNow + 3600);
    EXPECT_EQ(record.entries.at(kKey).seen, kAnnouncedNow);  // not a day yet: unchanged
    // Daily calls to saw move the mark forward once it is a day old. After 30 days kKey was last
    // seen recently, while the gone entry still carries its mark from 30 days back.
    for (int day = 1; day <= 30; ++day) record.saw(kKey, kAnnouncedNow + day * 86400.0);
    // saw only refreshes entries that note created; it never adds one.
    record.saw("somechan|never-noted", kAnnouncedNow);
    EXPECT_FALSE(record.entries.contains("somechan|never-noted"));
    record.prune(kAnnouncedNow + 30 * 86400.0);
    EXPECT_TRUE(record.announced(AnnouncedKind::wentLive, kKey));
    EXPECT_FALSE(record.entries.contains("somechan|gone"));

    AnnouncedStreams edge;
    edge.note(AnnouncedKind::ended, kKey, kAnnouncedNow);
    // At exactly keep past the last sighting the entry survives, and one second more drops it, so
    // only entries strictly older than keep are cut.
    edge.prune(kAnnouncedNow + AnnouncedStreams::keep);
    EXPECT_TRUE(edge.announced(AnnouncedKind::ended, kKey));
    edge.prune(kAnnouncedNow + AnnouncedStreams::keep + 1);
    EXPECT_TRUE(edge.entries.empty());
}

TEST(AnnouncedStreams, BeyondTheBoundTheEntriesSeenLongestAgoGo) {
    AnnouncedStreams record;
    // Each note is one second later than the one before, so c|0 is the entry seen longest ago and
    // the one evicted by the next note.
    for (std::size_t i = 0; i < AnnouncedStreams::maxEntries; ++i) {
        record.note(AnnouncedKind::newDailyUpload, "c|" + std::to_string(i), kAnnouncedNow + static_cast<double>(i));
    }
    EXPECT_EQ(record.entries.size(), AnnouncedStreams::maxEntries);
    record.note(AnnouncedKind::newDailyUpload, "c|new", kAnnouncedNow + static_cast<double>(AnnouncedStreams::maxEntries));
    EXPECT_EQ(record.entries.size(), AnnouncedStreams::maxEntries);
    EXPECT_FALSE(record.entries.contains("c|0"));
    EXPECT_TRUE(record.entries.contains("c|1"));
    EXPECT_TRUE(record.entries.contains("c|new"));
}

TEST(AnnouncedStreams, KeepsOnlyTheChannelsAsked) {
    AnnouncedStreams record;
    record.note(AnnouncedKind::wentLive, "kept|v1", kAnnouncedNow);
    record.note(AnnouncedKind::wentLive, "gone|v2", kAnnouncedNow);
    // The predicate receives only the part of the key before the bar, so kept|v1 stays and gone|v2
    // is removed.
    record.keepChannels([](std::string_view key) { return key == "kept"; });
    EXPECT_EQ(record.entries.size(), 1u);
    EXPECT_TRUE(record.entries.contains("kept|v1"));
}

TEST(AnnouncedStreams, EntriesRoundTripAndPassOverUnknownKinds) {
    AnnouncedStreams::Entry entry{{AnnouncedKind::wentLive, AnnouncedKind::ended}, kAnnouncedNow};
    const Json json = encodeJSON(entry, DateForm::iso8601);
    // kinds are written as name strings and seen as an ISO 8601 string in UTC.
    EXPECT_EQ(dumpCompact(json), R"({"kinds":["wentLive","ended"],"seen":"2026-06-01T12:00:00Z"})");
    EXPECT_EQ(decodeJSON<AnnouncedStreams::Entry>(json, DateForm::iso8601), entry);

    // Unknown names and non-string items in kinds are skipped, so the rest of the entry still
    // decodes.
    const auto later = decodeJSON<AnnouncedStreams::Entry>(
        Json::parse(R"({"kinds":["wentLive","raided",3],"seen":"2026-06-01T12:00:00Z"})"), DateForm::iso8601);
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(later->kinds, std::set<AnnouncedKind>{AnnouncedKind::wentLive});
    // An entry with empty kinds and no seen field does not decode.
    EXPECT_FALSE(decodeJSON<AnnouncedStreams::Entry>(Json::parse(R"({"kinds":[]})"), DateForm::iso8601));
}
