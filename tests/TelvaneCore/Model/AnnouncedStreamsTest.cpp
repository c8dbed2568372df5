#include <gtest/gtest.h>

#include "TelvaneCore/Model/AnnouncedStreams.h"

using namespace telvane;

namespace {

using Kind = WatchEvent::Kind;
const Date kNow = fromCivilUTC(2026, 6, 1, 12);
const std::string kKey = AnnouncedStreams::key("somechan", "video01");

}  // namespace

TEST(AnnouncedStreams, EachKindIsNotedOncePerStream) {
    AnnouncedStreams record;
    EXPECT_EQ(kKey, "somechan|video01");
    EXPECT_TRUE(record.note(Kind::wentLive, kKey, kNow));
    EXPECT_FALSE(record.note(Kind::wentLive, kKey, kNow + 60));
    EXPECT_TRUE(record.note(Kind::ended, kKey, kNow + 120));
    EXPECT_TRUE(record.announced(Kind::wentLive, kKey));
    EXPECT_FALSE(record.announced(Kind::becameUpcoming, kKey));
    // The same video under another followed channel is a stream of its own.
    EXPECT_TRUE(record.note(Kind::wentLive, AnnouncedStreams::key("otherchan", "video01"), kNow));
}

// An entry lives a week after it was last seen; a stream in view is seen
// again once its mark is a day old, so a stream that runs for weeks stays.
TEST(AnnouncedStreams, EntriesLiveWhileTheirStreamIsInView) {
    AnnouncedStreams record;
    record.note(Kind::wentLive, kKey, kNow);
    record.note(Kind::wentLive, AnnouncedStreams::key("somechan", "gone"), kNow);
    record.saw(kKey, kNow + 3600);
    EXPECT_EQ(record.entries.at(kKey).seen, kNow);  // not a day yet: unchanged
    for (int day = 1; day <= 30; ++day) record.saw(kKey, kNow + day * 86400.0);
    record.saw("somechan|never-noted", kNow);
    EXPECT_FALSE(record.entries.contains("somechan|never-noted"));
    record.prune(kNow + 30 * 86400.0);
    EXPECT_TRUE(record.announced(Kind::wentLive, kKey));
    EXPECT_FALSE(record.entries.contains("somechan|gone"));

    AnnouncedStreams edge;
    edge.note(Kind::ended, kKey, kNow);
    edge.prune(kNow + AnnouncedStreams::keep);
    EXPECT_TRUE(edge.announced(Kind::ended, kKey));
    edge.prune(kNow + AnnouncedStreams::keep + 1);
    EXPECT_TRUE(edge.entries.empty());
}

TEST(AnnouncedStreams, BeyondTheBoundTheEntriesSeenLongestAgoGo) {
    AnnouncedStreams record;
    for (std::size_t i = 0; i < AnnouncedStreams::maxEntries; ++i) {
        record.note(Kind::newDailyUpload, "c|" + std::to_string(i), kNow + static_cast<double>(i));
    }
    EXPECT_EQ(record.entries.size(), AnnouncedStreams::maxEntries);
    record.note(Kind::newDailyUpload, "c|new", kNow + static_cast<double>(AnnouncedStreams::maxEntries));
    EXPECT_EQ(record.entries.size(), AnnouncedStreams::maxEntries);
    EXPECT_FALSE(record.entries.contains("c|0"));
    EXPECT_TRUE(record.entries.contains("c|1"));
    EXPECT_TRUE(record.entries.contains("c|new"));
}

TEST(AnnouncedStreams, KeepsOnlyTheChannelsAsked) {
    AnnouncedStreams record;
    record.note(Kind::wentLive, "kept|v1", kNow);
    record.note(Kind::wentLive, "gone|v2", kNow);
    record.keepChannels({"kept"});
    EXPECT_EQ(record.entries.size(), 1u);
    EXPECT_TRUE(record.entries.contains("kept|v1"));
}

TEST(AnnouncedStreams, EntriesRoundTripAndPassOverUnknownKinds) {
    AnnouncedStreams::Entry entry{{Kind::wentLive, Kind::ended}, kNow};
    const Json json = encodeJSON(entry, DateForm::iso8601);
    EXPECT_EQ(dumpCompact(json), R"({"kinds":["wentLive","ended"],"seen":"2026-06-01T12:00:00Z"})");
    EXPECT_EQ(decodeJSON<AnnouncedStreams::Entry>(json, DateForm::iso8601), entry);

    const auto later = decodeJSON<AnnouncedStreams::Entry>(
        Json::parse(R"({"kinds":["wentLive","raided",3],"seen":"2026-06-01T12:00:00Z"})"), DateForm::iso8601);
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(later->kinds, std::set<Kind>{Kind::wentLive});
    EXPECT_FALSE(decodeJSON<AnnouncedStreams::Entry>(Json::parse(R"({"kinds":[]})"), DateForm::iso8601));
}
