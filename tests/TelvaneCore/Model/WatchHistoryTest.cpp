#include <gtest/gtest.h>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/WatchHistory.h"

using namespace telvane;
using Kind = WatchHistory::Kind;
using Entry = WatchHistory::Entry;

namespace {
const Date kNow = fromCivilUTC(2026, 12, 12, 12);

Entry entry(std::string id, Date ticked, Kind kind = Kind::upload) {
    return Entry(id, "@chan", std::nullopt, std::nullopt, "T " + id, std::nullopt, ticked, kind, std::nullopt);
}

std::vector<std::string> ids(const WatchHistory& h) {
    std::vector<std::string> out;
    for (const auto& e : h.entries) out.push_back(e.videoId);
    return out;
}
}  // namespace

TEST(WatchHistory, PrunesAtTheWindowEdge) {
    const WatchHistory h({entry("old", kNow - 86400), entry("fresh", kNow - 86399), entry("", kNow)}, kNow);
    EXPECT_EQ(ids(h), std::vector<std::string>{"fresh"});
}

TEST(WatchHistory, OrdersNewestFirstThenByIdAndKeepsTheNewestOfAVideo) {
    const WatchHistory h({entry("b", kNow - 10), entry("a", kNow - 10), entry("c", kNow - 5), entry("a", kNow - 1)},
                         kNow);
    EXPECT_EQ(ids(h), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(h.entry("a")->tickedAt, kNow - 1);
}

TEST(WatchHistory, RecordReplacesAndMovesToTheFront) {
    WatchHistory h({entry("x", kNow - 100), entry("y", kNow - 50)}, kNow);
    h.record(" x ", "@chan", std::nullopt, std::nullopt, "new title", std::nullopt, Kind::live, kNow);
    EXPECT_EQ(ids(h), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(h.entries[0].title, "new title");
    EXPECT_EQ(h.entries[0].kind, Kind::live);

    WatchHistory withExpired({entry("x", kNow - 100)}, kNow);
    withExpired.record(entry("", kNow), kNow + 86400);
    withExpired.record("   ", "@c", std::nullopt, std::nullopt, std::nullopt, std::nullopt, Kind::upload, kNow + 86400);
    EXPECT_EQ(ids(withExpired), std::vector<std::string>{"x"});  // nothing recorded, nothing pruned
    withExpired.record(entry("stale", kNow - 86400), kNow);
    EXPECT_FALSE(withExpired.contains("stale"));
}

TEST(WatchHistory, CapsAtTwoHundredDroppingTheOldest) {
    std::vector<Entry> list;
    for (int i = 0; i < 199; ++i) list.push_back(entry("v" + std::to_string(1000 + i), kNow - i));
    list.push_back(entry("zz-older-tie", kNow - 500));
    list.push_back(entry("aa-older-tie", kNow - 500));
    const WatchHistory h(list, kNow);
    EXPECT_EQ(h.count(), 200u);
    EXPECT_TRUE(h.contains("aa-older-tie"));
    EXPECT_FALSE(h.contains("zz-older-tie"));
}

TEST(WatchHistory, Badges) {
    const std::tuple<double, Kind, const char*> cases[] = {
        {3599, Kind::upload, "JUST NOW"}, {3600, Kind::upload, "1H AGO"},  {7199, Kind::upload, "1H AGO"},
        {7200, Kind::live, "2H AGO"},     {-60, Kind::upload, "JUST NOW"}, {3599, Kind::saved, "SAVED NOW"},
        {3600, Kind::saved, "SAVED 1H"},  {7199, Kind::saved, "SAVED 1H"}, {7200, Kind::saved, "SAVED 2H"},
    };
    for (const auto& [elapsed, kind, text] : cases) EXPECT_EQ(WatchHistory::agoBadge(kNow - elapsed, kind, kNow), text);

    LiveSnapshot members = LiveSnapshot::offline("c");
    members.videoId = "m";
    members.membersOnly = true;
    LiveSnapshot notMembers = members;
    notMembers.membersOnly = false;
    EXPECT_EQ(WatchHistory::badge(entry("m", kNow), {members}, kNow), "MEMBERS");
    EXPECT_EQ(WatchHistory::badge(entry("m", kNow), {notMembers}, kNow), "JUST NOW");
    EXPECT_EQ(WatchHistory::badge(entry("m", kNow, Kind::saved), {members}, kNow), "SAVED NOW");
}

TEST(WatchHistory, KindOfRows) {
    const std::vector<ChannelGroup> groups{ChannelGroup("live", "Live", true, 0, GroupMode::liveStreams),
                                           ChannelGroup("eps", "Shows", true, 1, GroupMode::shows),
                                           ChannelGroup("sh", "Shorts", true, 2, GroupMode::shorts)};
    FollowedChannel channel("chan", std::nullopt, std::nullopt, 0, "live", "eps");
    LiveSnapshot upload = LiveSnapshot::offline("chan");
    upload.publishedAt = kNow;
    LiveSnapshot live = LiveSnapshot::offline("chan");
    live.actualStart = kNow;
    EXPECT_EQ(WatchHistory::kindOf(ChannelStatus(channel, upload, StreamPhase::offline, 0, std::nullopt), groups),
              Kind::episode);
    EXPECT_EQ(WatchHistory::kindOf(ChannelStatus(channel, live, StreamPhase::live, 0, std::nullopt), groups),
              Kind::live);
    FollowedChannel lost("chan", std::nullopt, std::nullopt, 0, "nowhere");
    EXPECT_EQ(WatchHistory::kindOf(ChannelStatus(lost, live, StreamPhase::live, 0, std::nullopt), groups), Kind::live);
    EXPECT_EQ(WatchHistory::kindOf(ChannelStatus(lost, upload, StreamPhase::offline, 0, std::nullopt), groups),
              Kind::upload);
    FollowedChannel shorts("chan", std::nullopt, std::nullopt, 0, "sh");
    EXPECT_EQ(WatchHistory::kindOf(ChannelStatus(shorts, upload, StreamPhase::offline, 0, std::nullopt), groups),
              Kind::shortVideo);
}

TEST(WatchHistory, EntryJSON) {
    auto unknownKind = decodeJSON<Entry>(
        Json::parse(R"({"videoId":" v ","tickedAt":"2026-12-12T11:00:00Z","kind":"podcast"})"), DateForm::iso8601);
    ASSERT_TRUE(unknownKind.has_value());
    EXPECT_EQ(unknownKind->kind, Kind::upload);
    EXPECT_EQ(unknownKind->videoId, "v");
    EXPECT_EQ(unknownKind->channelHandle, "");
    EXPECT_FALSE(decodeJSON<Entry>(Json::parse(R"({"videoId":"v"})"), DateForm::iso8601).has_value());
    EXPECT_FALSE(decodeJSON<Entry>(Json::parse(R"({"videoId":"v","tickedAt":"2026-12-12T11:00:00Z","title":5})"),
                                   DateForm::iso8601)
                     .has_value());

    Entry live = entry("l", kNow, Kind::live);
    EXPECT_EQ(live.rowPublishedAt(), std::nullopt);
    EXPECT_EQ(entry("u", kNow).rowPublishedAt(), kNow);
    const Entry shortOne = entry("s", kNow, Kind::shortVideo);
    EXPECT_EQ(encodeJSON(shortOne, DateForm::iso8601)["kind"], "short");
    EXPECT_EQ(decodeJSON<Entry>(encodeJSON(shortOne, DateForm::iso8601), DateForm::iso8601), shortOne);
}
