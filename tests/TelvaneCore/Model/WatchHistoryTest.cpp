/*
 * Tests WatchHistory, a list of ticked videos kept newest first, pruned to a time window and
 * capped. The constructor and record both take now, so pruning can happen when entries arrive. The
 * same file covers the badge texts, kindOf, which picks an entry kind for a ChannelStatus row from
 * its phase and its channel's groups, and the JSON form of Entry.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/WatchHistory.h"

using namespace telvane;
using WatchHistoryKind = WatchHistory::Kind;
using Entry = WatchHistory::Entry;

namespace {
const Date kWatchHistoryNow = fromCivilUTC(2026, 12, 12, 12);

// An entry with only id, handle "@chan", title "T " plus id, tick time and kind; the other fields
// are empty.
Entry entry(std::string id, Date ticked, WatchHistoryKind kind = WatchHistoryKind::upload) {
    return Entry(id, "@chan", std::nullopt, std::nullopt, "T " + id, std::nullopt, ticked, kind, std::nullopt);
}

std::vector<std::string> watchHistoryIds(const WatchHistory& h) {
    std::vector<std::string> out;
    for (const auto& e : h.entries) out.push_back(e.videoId);
    return out;
}
}  // namespace

TEST(WatchHistory, PrunesAtTheWindowEdge) {
    // The window excludes its edge: 86400 seconds old is dropped and 86399 kept; an entry with an
    // empty id is dropped too.
    const WatchHistory h({entry("old", kWatchHistoryNow - 86400), entry("fresh", kWatchHistoryNow - 86399), entry("", kWatchHistoryNow)}, kWatchHistoryNow);
    EXPECT_EQ(watchHistoryIds(h), std::vector<std::string>{"fresh"});
}

TEST(WatchHistory, OrdersNewestFirstThenByIdAndKeepsTheNewestOfAVideo) {
    // A tie in tick time is broken by ascending id (a before b), and the duplicate "a" keeps only
    // its newest tick, now - 1.
    const WatchHistory h({entry("b", kWatchHistoryNow - 10), entry("a", kWatchHistoryNow - 10), entry("c", kWatchHistoryNow - 5), entry("a", kWatchHistoryNow - 1)},
                         kWatchHistoryNow);
    EXPECT_EQ(watchHistoryIds(h), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(h.entry("a")->tickedAt, kWatchHistoryNow - 1);
}

TEST(WatchHistory, RecordReplacesAndMovesToTheFront) {
    WatchHistory h({entry("x", kWatchHistoryNow - 100), entry("y", kWatchHistoryNow - 50)}, kWatchHistoryNow);
    // The id is trimmed before matching, so " x " replaces x's title and kind and moves it to the
    // front.
    h.record(" x ", "@chan", std::nullopt, std::nullopt, "new title", std::nullopt, WatchHistoryKind::live, kWatchHistoryNow);
    EXPECT_EQ(watchHistoryIds(h), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(h.entries[0].title, "new title");
    EXPECT_EQ(h.entries[0].kind, WatchHistoryKind::live);

    WatchHistory withExpired({entry("x", kWatchHistoryNow - 100)}, kWatchHistoryNow);
    withExpired.record(entry("", kWatchHistoryNow), kWatchHistoryNow + 86400);
    // A day later both records are refused for their empty or blank id, and x survives, which
    // shows that nothing was pruned either.
    withExpired.record("   ", "@c", std::nullopt, std::nullopt, std::nullopt, std::nullopt, WatchHistoryKind::upload, kWatchHistoryNow + 86400);
    EXPECT_EQ(watchHistoryIds(withExpired), std::vector<std::string>{"x"});  // nothing recorded, nothing pruned
    // An entry already outside the window when recorded is not kept.
    withExpired.record(entry("stale", kWatchHistoryNow - 86400), kWatchHistoryNow);
    EXPECT_FALSE(withExpired.contains("stale"));
}

TEST(WatchHistory, CapsAtTwoHundredDroppingTheOldest) {
    std::vector<Entry> list;
    // 199 recent entries plus two equally old ones make 201. The cap of 200 drops one of the tie,
    // and "zz" goes because ascending id puts it last.
    for (int i = 0; i < 199; ++i) list.push_back(entry("v" + std::to_string(1000 + i), kWatchHistoryNow - i));
    list.push_back(entry("zz-older-tie", kWatchHistoryNow - 500));
    list.push_back(entry("aa-older-tie", kWatchHistoryNow - 500));
    const WatchHistory h(list, kWatchHistoryNow);
    EXPECT_EQ(h.count(), 200u);
    EXPECT_TRUE(h.contains("aa-older-tie"));
    EXPECT_FALSE(h.contains("zz-older-tie"));
}

TEST(WatchHistory, Badges) {
    // Hours are whole and rounded down: 7199 seconds is 1H. Under an hour, including a tick in the
    // future, reads JUST NOW. The saved kind uses SAVED and NOW in place of AGO and JUST NOW.
    const std::tuple<double, WatchHistoryKind, const char*> cases[] = {
        {3599, WatchHistoryKind::upload, "JUST NOW"}, {3600, WatchHistoryKind::upload, "1H AGO"},  {7199, WatchHistoryKind::upload, "1H AGO"},
        {7200, WatchHistoryKind::live, "2H AGO"},     {-60, WatchHistoryKind::upload, "JUST NOW"}, {3599, WatchHistoryKind::saved, "SAVED NOW"},
        {3600, WatchHistoryKind::saved, "SAVED 1H"},  {7199, WatchHistoryKind::saved, "SAVED 1H"}, {7200, WatchHistoryKind::saved, "SAVED 2H"},
    };
    for (const auto& [elapsed, kind, text] : cases) EXPECT_EQ(WatchHistory::agoBadge(kWatchHistoryNow - elapsed, kind, kWatchHistoryNow), text);

    LiveSnapshot members = LiveSnapshot::offline("c");
    members.videoId = "m";
    members.membersOnly = true;
    LiveSnapshot notMembers = members;
    notMembers.membersOnly = false;
    // MEMBERS replaces the time only when the video is members-only in the given streams, and
    // never for a saved entry.
    EXPECT_EQ(WatchHistory::badge(entry("m", kWatchHistoryNow), {members}, kWatchHistoryNow), "MEMBERS");
    EXPECT_EQ(WatchHistory::badge(entry("m", kWatchHistoryNow), {notMembers}, kWatchHistoryNow), "JUST NOW");
    EXPECT_EQ(WatchHistory::badge(entry("m", kWatchHistoryNow, WatchHistoryKind::saved), {members}, kWatchHistoryNow), "SAVED NOW");
}

TEST(WatchHistory, KindOfRows) {
    const std::vector<ChannelGroup> groups{ChannelGroup("live", "Live", true, 0, GroupMode::liveStreams),
                                           ChannelGroup("eps", "Shows", true, 1, GroupMode::shows),
                                           ChannelGroup("sh", "Shorts", true, 2, GroupMode::shorts)};
    FollowedChannel channel("chan", std::nullopt, std::nullopt, 0, "live", "eps");
    LiveSnapshot upload = LiveSnapshot::offline("chan");
    upload.publishedAt = kWatchHistoryNow;
    LiveSnapshot live = LiveSnapshot::offline("chan");
    live.actualStart = kWatchHistoryNow;
    // A live row is live even when its group is unknown. An offline upload takes its kind from the
    // channel's group mode, shows giving episode and shorts giving shortVideo. With no matching
    // group it stays a plain upload.
    EXPECT_EQ(WatchHistory::kindOf(ChannelStatus(channel, upload, StreamPhase::offline, 0, std::nullopt), groups),
              WatchHistoryKind::episode);
    EXPECT_EQ(WatchHistory::kindOf(ChannelStatus(channel, live, StreamPhase::live, 0, std::nullopt), groups),
              WatchHistoryKind::live);
    FollowedChannel lost("chan", std::nullopt, std::nullopt, 0, "nowhere");
    EXPECT_EQ(WatchHistory::kindOf(ChannelStatus(lost, live, StreamPhase::live, 0, std::nullopt), groups), WatchHistoryKind::live);
    EXPECT_EQ(WatchHistory::kindOf(ChannelStatus(lost, upload, StreamPhase::offline, 0, std::nullopt), groups),
              WatchHistoryKind::upload);
    FollowedChannel shorts("chan", std::nullopt, std::nullopt, 0, "sh");
    EXPECT_EQ(WatchHistory::kindOf(ChannelStatus(shorts, upload, StreamPhase::offline, 0, std::nullopt), groups),
              WatchHistoryKind::shortVideo);
}

TEST(WatchHistory, EntryJSON) {
    // An unknown kind text falls back to upload, the id is trimmed and a missing handle becomes
    // empty; a missing tickedAt or a title that is not a string rejects the entry.
    auto unknownKind = decodeJSON<Entry>(
        Json::parse(R"({"videoId":" v ","tickedAt":"2026-12-12T11:00:00Z","kind":"podcast"})"), DateForm::iso8601);
    ASSERT_TRUE(unknownKind.has_value());
    EXPECT_EQ(unknownKind->kind, WatchHistoryKind::upload);
    EXPECT_EQ(unknownKind->videoId, "v");
    EXPECT_EQ(unknownKind->channelHandle, "");
    EXPECT_FALSE(decodeJSON<Entry>(Json::parse(R"({"videoId":"v"})"), DateForm::iso8601).has_value());
    EXPECT_FALSE(decodeJSON<Entry>(Json::parse(R"({"videoId":"v","tickedAt":"2026-12-12T11:00:00Z","title":5})"),
                                   DateForm::iso8601)
                     .has_value());

    Entry live = entry("l", kWatchHistoryNow, WatchHistoryKind::live);
    // rowPublishedAt is empty for a live entry and equals the tick time for an upload.
    EXPECT_EQ(live.rowPublishedAt(), std::nullopt);
    EXPECT_EQ(entry("u", kWatchHistoryNow).rowPublishedAt(), kWatchHistoryNow);
    const Entry shortOne = entry("s", kWatchHistoryNow, WatchHistoryKind::shortVideo);
    // shortVideo is stored as "short" and decodes back to an equal entry.
    EXPECT_EQ(encodeJSON(shortOne, DateForm::iso8601)["kind"], "short");
    EXPECT_EQ(decodeJSON<Entry>(encodeJSON(shortOne, DateForm::iso8601), DateForm::iso8601), shortOne);
}
