/*
 * Builds channel rows by hand and checks how the shows queue picks episodes from them. Each row
 * whose group, looked up by id, is in shows mode gives at most one entry: the first episode in
 * stream order that the channel's seen record does not cover. Entries are ordered newest first,
 * with ties broken by video id. The other helpers narrow the entries to one group, find an entry's
 * position, and give the entry after it. All times are offsets from one fixed date, so ages
 * compare exactly.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Tray/ShowsQueue.h"

using namespace telvane;

namespace {

// The reference instant. The helpers below subtract an age from it, so ordering depends only on
// the ages passed.
const Date showsQueueNow{700000000};

// Builds an uploaded episode published `age` before the reference time. A nullopt id gives an
// episode with no video id.
LiveSnapshot episode(const char* handle, std::optional<std::string> id, double age) {
    LiveSnapshot s{handle};
    s.videoId = std::move(id);
    s.publishedAt = showsQueueNow - age;
    return s;
}

// Builds a broadcast that started 60 before the reference time, with an id made from the handle,
// such as "one-live".
LiveSnapshot broadcast(const char* handle) {
    LiveSnapshot s{handle};
    s.videoId = std::string(handle) + "-live";
    s.actualStart = showsQueueNow - 60;
    return s;
}

// An upload row: its newest episode shown, every episode among its streams.
ChannelStatus showsQueueUploadRow(const char* handle, const char* groupId, std::vector<LiveSnapshot> episodes,
                        StreamPhase phase = StreamPhase::upcoming) {
    FollowedChannel channel(handle, std::nullopt, std::nullopt, 0, groupId);
    // The shown snapshot is the first, newest, episode. An empty list falls back to a bare
    // snapshot for the handle.
    LiveSnapshot shown = episodes.empty() ? LiveSnapshot{handle} : episodes.front();
    return ChannelStatus(channel, shown, phase, 60, std::nullopt, std::move(episodes));
}

ChannelStatus liveRow(const char* handle, const char* groupId, std::vector<LiveSnapshot> episodes) {
    FollowedChannel channel(handle, std::nullopt, std::nullopt, 0, groupId);
    const LiveSnapshot on = broadcast(handle);
    // The broadcast is put in front of the episodes. The live-row cases expect it never to be
    // queued: with no other episodes the queue is empty.
    episodes.insert(episodes.begin(), on);
    return ChannelStatus(channel, on, StreamPhase::live, 60, std::nullopt, std::move(episodes));
}

// There is one group per mode, and only "shows" and "series" are in shows mode.
const ChannelGroup showsGroup("shows", "Shows", false, 0, GroupMode::shows);
const ChannelGroup otherShows("series", "Series", false, 1, GroupMode::shows);
const ChannelGroup liveGroup("live", "Live", false, 2, GroupMode::liveStreams);
const ChannelGroup dailyGroup("daily", "Daily", false, 3, GroupMode::dailyUploads);
const ChannelGroup shortsGroup("shorts", "Shorts", false, 4, GroupMode::shorts);
const std::vector<ChannelGroup> showsQueueGroups{showsGroup, otherShows, liveGroup, dailyGroup, shortsGroup};

using Ids = std::vector<std::string>;

Ids ids(const std::vector<ShowsQueue::Entry>& entries) {
    Ids out;
    // Entries without a video id appear as "-", so a missing id still shows in the compared list.
    for (const auto& e : entries) out.push_back(e.videoId().value_or("-"));
    return out;
}

}  // namespace

TEST(ShowsQueue, WhichRowsGiveAnEntry) {
    const auto e1 = episode("one", "one-new", 100);
    const auto e2 = episode("one", "one-old", 200);
    const std::map<std::string, SeenRecord> noneSeen;
    // A seen record can tick single episodes or carry a mark. The cases expect the mark on the
    // newest episode to cover every episode of the channel.
    const std::map<std::string, SeenRecord> newestTicked{{"one", SeenRecord{{"one-new"}, std::nullopt, {}}}};
    const std::map<std::string, SeenRecord> newestMarked{{"one", SeenRecord{{}, "one-new", {}}}};
    const std::vector<ChannelGroup> dupShowsFirst{ChannelGroup("dup", "A", false, 0, GroupMode::shows),
                                                  ChannelGroup("dup", "B", false, 1, GroupMode::liveStreams)};
    const std::vector<ChannelGroup> dupLiveFirst{dupShowsFirst[1], dupShowsFirst[0]};

    struct Case {
        ChannelStatus row;
        std::vector<ChannelGroup> groups;
        std::map<std::string, SeenRecord> seen;
        Ids expected;
        const char* what;
    };
    // Notable cases: the handle "One" still finds the record stored under "one". When two groups
    // share an id, the first in the list decides. An offline row gives nothing. An unseen episode
    // with no id at the front yields no entry rather than falling through to e1.
    const Case cases[] = {
        {showsQueueUploadRow("one", "shows", {e1, e2}), showsQueueGroups, noneSeen, {"one-new"}, "first unseen in stream order"},
        {showsQueueUploadRow("one", "shows", {e1, e2}), showsQueueGroups, newestTicked, {"one-old"}, "ticked episode skipped"},
        {showsQueueUploadRow("One", "shows", {e1, e2}), showsQueueGroups, newestTicked, {"one-old"}, "seen looked up by channel key"},
        {showsQueueUploadRow("one", "shows", {e1, e2}), showsQueueGroups, newestMarked, {}, "the mark covers every episode"},
        {showsQueueUploadRow("one", "gone", {e1}), showsQueueGroups, noneSeen, {}, "group that does not exist"},
        {showsQueueUploadRow("one", "live", {e1}), showsQueueGroups, noneSeen, {}, "live-streams group"},
        {showsQueueUploadRow("one", "daily", {e1}), showsQueueGroups, noneSeen, {}, "daily-uploads group"},
        {showsQueueUploadRow("one", "shorts", {e1}), showsQueueGroups, noneSeen, {}, "shorts group"},
        {showsQueueUploadRow("one", "dup", {e1}), dupShowsFirst, noneSeen, {"one-new"}, "first of two same-id groups: shows"},
        {showsQueueUploadRow("one", "dup", {e1}), dupLiveFirst, noneSeen, {}, "first of two same-id groups: live streams"},
        {showsQueueUploadRow("one", "shows", {e1, e2}, StreamPhase::offline),
         showsQueueGroups,
         noneSeen,
         {},
         "offline row showing an upload"},
        {liveRow("one", "shows", {e1, e2}), showsQueueGroups, newestTicked, {"one-old"}, "live row with dated episodes"},
        {liveRow("one", "shows", {}), showsQueueGroups, noneSeen, {}, "live row without episodes"},
        {showsQueueUploadRow("one", "shows", {episode("one", std::nullopt, 50), e1}),
         showsQueueGroups,
         noneSeen,
         {},
         "first unseen episode without an id"},
    };
    for (const auto& c : cases) {
        const auto entries = ShowsQueue::queue({c.row}, c.groups, c.seen);
        EXPECT_EQ(ids(entries), c.expected) << c.what;
        // Each entry keeps the whole row it came from.
        for (const auto& e : entries) EXPECT_EQ(e.status, c.row) << c.what;
    }
}

TEST(ShowsQueue, NewestFirstThenById) {
    const std::vector<ChannelStatus> rows{
        showsQueueUploadRow("older", "shows", {episode("older", "older-ep", 500)}),
        showsQueueUploadRow("bee", "series", {episode("bee", "bbb-ep", 300)}),
        showsQueueUploadRow("newest", "shows", {episode("newest", "zzz-ep", 100)}),
        showsQueueUploadRow("ay", "shows", {episode("ay", "aaa-ep", 300)}),
        showsQueueUploadRow("skip", "live", {episode("skip", "skip-ep", 10)}),
    };
    // The ages are 100, 300, 300 and 500. The two of age 300 tie and fall back to id order, so
    // aaa-ep precedes bbb-ep even though bee comes first among the rows. The row in the live group
    // gives nothing.
    EXPECT_EQ(ids(ShowsQueue::queue(rows, showsQueueGroups, {})), (Ids{"zzz-ep", "aaa-ep", "bbb-ep", "older-ep"}));
}

TEST(ShowsQueue, ScopePositionFollowing) {
    const std::vector<ChannelStatus> rows{
        showsQueueUploadRow("a", "shows", {episode("a", "a-ep", 100)}),
        showsQueueUploadRow("b", "series", {episode("b", "b-ep", 200)}),
        showsQueueUploadRow("c", "shows", {episode("c", "c-ep", 300)}),
    };
    const auto entries = ShowsQueue::queue(rows, showsQueueGroups, {});
    // Ages 100, 200 and 300 fix the order a, b, c.
    ASSERT_EQ(ids(entries), (Ids{"a-ep", "b-ep", "c-ep"}));

    // With no group, scoping yields nothing rather than every entry.
    EXPECT_TRUE(ShowsQueue::scoped(entries, std::nullopt).empty()) << "no group: nothing, though entries exist";
    EXPECT_EQ(ids(ShowsQueue::scoped(entries, "shows")), (Ids{"a-ep", "c-ep"}));
    EXPECT_TRUE(ShowsQueue::scoped(entries, "Shows").empty()) << "ids compare exactly";

    struct PositionCase {
        std::optional<std::string> videoId;
        std::optional<std::size_t> expected;
    };
    // A missing id or an id not in the list has no position.
    const PositionCase positions[] = {{std::nullopt, std::nullopt}, {"a-ep", 0}, {"c-ep", 2}, {"x-ep", std::nullopt}};
    for (const auto& c : positions) {
        EXPECT_EQ(ShowsQueue::position(c.videoId, entries), c.expected) << c.videoId.value_or("(none)");
    }

    struct FollowingCase {
        const char* videoId;
        std::optional<std::string> expected;
    };
    // The last entry has no follower, and an id not in the list leads to the first entry.
    const FollowingCase follows[] = {{"a-ep", "b-ep"}, {"b-ep", "c-ep"}, {"c-ep", std::nullopt}, {"x-ep", "a-ep"}};
    for (const auto& c : follows) {
        const auto next = ShowsQueue::following(c.videoId, entries);
        EXPECT_EQ(next ? next->videoId() : std::nullopt, c.expected) << c.videoId;
    }
    // following returns the whole entry, equal to entries[1], and an empty list gives nothing.
    EXPECT_EQ(ShowsQueue::following("a-ep", entries), entries[1]);
    EXPECT_FALSE(ShowsQueue::following("a-ep", {}));
}
