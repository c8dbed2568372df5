/*
 * Checks how a Watcher merges a polled ChannelLoad, or no load, into the display row of a channel
 * filed under a shows, shorts or daily-uploads group, and when a live channel has a pending
 * episode. Each fixture owns a watcher holding one channel in that group and a reference to its
 * state, so tests plant maps such as streamSets, nextDue, episodesDue and seen directly, call the
 * merge at the shared `now`, and read both the returned row and the maps it wrote. A shows merge
 * returns the combined row together with its episode and broadcast rows and the prior phase.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MergeTestSupport.h"
#include "TelvaneCore/Polling/PollPolicy.h"
#include "TelvaneCore/Site/YouTubeURL.h"

namespace telvane::testing {
namespace {

// The due offset expected whenever uploads were asked for, a load of shorts or uploads was merged,
// or a channel is merged for the first time.
const double uploadInterval = PollPolicy::dailyUploadDelay(chanKey);

LiveSnapshot episode(const std::string& id, double age) { return upload(id, age); }

// ---- Shows rows ----

class ShowsRows : public ::testing::Test {
protected:
    std::unique_ptr<Watcher> w = makeWatcher({channelIn("shows")});
    // Bound to the watcher's state; it is declared after `w`, and members are initialized in
    // declaration order, so `w` exists before this reference is taken.
    Watcher::State& st = w->state();
    FollowedChannel channel = channelIn("shows");

    // Every merge in the fixture uses the fixture's `channel` and the shared `now`.
    Watcher::ShowsRow merge(const ChannelLoad* load) { return w->mergeShowsRow(channel, load, now); }

    // Leaving `broadcasts` as nullopt makes a load that carries no broadcast list at all, which
    // the merge treats differently from an empty list.
    ChannelLoad showsLoad(std::vector<LiveSnapshot> episodes,
                          std::optional<std::vector<LiveSnapshot>> broadcasts = std::nullopt) {
        ChannelLoad load = loadOf(std::move(episodes));
        load.discovered = now;
        load.broadcasts = std::move(broadcasts);
        return load;
    }
};

// With no load the stream set and both due dates stay, nothing is confirmed and no discover time
// is written. The row shows the live broadcast with nextPoll 500, the seconds left until nextDue,
// while the stored snapshot is the episode e1.
TEST_F(ShowsRows, WithoutALoadTheHeldEpisodesAndLiveBroadcastStayAndTheDatesKeep) {
    st.streamSets[chanKey] = {episode("e1", 3600), episode("e2", 7200), liveStream("l")};
    st.nextDue[chanKey] = now + 500;
    st.episodesDue[chanKey] = now + 900;

    auto s = merge(nullptr);
    EXPECT_EQ(videoIds(st.streamSets[chanKey]), (std::vector<std::string>{"e1", "e2", "l"}));
    EXPECT_EQ(st.nextDue[chanKey], now + 500);
    EXPECT_EQ(st.episodesDue[chanKey], now + 900);
    EXPECT_TRUE(st.confirmedLive.empty());
    EXPECT_FALSE(st.lastDiscover.contains(chanKey));
    EXPECT_EQ(s.row.snapshot.videoId, "l");
    EXPECT_EQ(s.row.phase, StreamPhase::live);
    EXPECT_FALSE(s.row.confirmed);
    EXPECT_EQ(s.row.nextPoll, 500);
    // The unseen episode rides along behind the live broadcast.
    EXPECT_EQ(videoIds(s.row.streams), (std::vector<std::string>{"l", "e1"}));
    EXPECT_EQ(s.prior, StreamPhase::live);
    EXPECT_EQ(s.previous.videoId, "l");
    EXPECT_EQ(s.episode.snapshot.videoId, "e1");
    EXPECT_EQ(st.snapshots[chanKey].videoId, "e1");

    st.seen[chanKey] = seenIds({"e1"});
    s = merge(nullptr);
    EXPECT_EQ(videoIds(s.row.streams), (std::vector<std::string>{"l"}));
}

// A load without a broadcast list keeps the held upcoming "u"; an empty list drops it, so the row
// becomes the episode row, the broadcast row falls back to the offline snapshot, and the prior
// phase still reports the dropped upcoming broadcast.
TEST_F(ShowsRows, ALoadWithoutBroadcastsKeepsTheOldOnesAndAnEmptyListDropsThem) {
    st.streamSets[chanKey] = {episode("e1", 3600), upcomingStream("u", 600)};
    ChannelLoad keep = showsLoad({episode("e1", 3600)});
    auto s = merge(&keep);
    EXPECT_EQ(videoIds(st.streamSets[chanKey]), (std::vector<std::string>{"e1", "u"}));
    EXPECT_EQ(s.broadcast.snapshot.videoId, "u");
    EXPECT_EQ(st.lastDiscover[chanKey], now);

    ChannelLoad drop = showsLoad({episode("e1", 3600)}, std::vector<LiveSnapshot>{});
    s = merge(&drop);
    EXPECT_EQ(videoIds(st.streamSets[chanKey]), (std::vector<std::string>{"e1"}));
    EXPECT_EQ(s.row, s.episode);
    EXPECT_EQ(s.broadcast.phase, StreamPhase::offline);
    EXPECT_EQ(s.broadcast.snapshot, Watcher::offlineSnapshot(channel));
    EXPECT_EQ(s.prior, StreamPhase::upcoming);
}

// The loop order matters: the false pass confirms nothing, the true pass records the channel in
// confirmedLive, and that record lets the unanswered load below stay confirmed with wasConfirmed
// set.
TEST_F(ShowsRows, OnlyAnAnsweredLiveBroadcastConfirmsTheChannel) {
    for (const bool answered : {false, true}) {
        st.confirmedLive.clear();
        ChannelLoad load = showsLoad({}, std::vector<LiveSnapshot>{liveStream("l")});
        load.broadcastsAnswered = answered;
        const auto s = merge(&load);
        EXPECT_FALSE(s.wasConfirmed);
        EXPECT_EQ(s.row.confirmed, answered);
        EXPECT_EQ(st.confirmedLive.contains(chanKey), answered);
    }
    // An earlier confirmation holds without a fresh answer.
    ChannelLoad unanswered = showsLoad({}, std::vector<LiveSnapshot>{liveStream("l")});
    const auto s = merge(&unanswered);
    EXPECT_TRUE(s.wasConfirmed);
    EXPECT_TRUE(s.row.confirmed);
}

// A replacing strike change overwrites the counts, an unchanged one keeps them, and replacing with
// an empty set erases the key.
TEST_F(ShowsRows, TheLoadsEvidenceLandsInTheMaps) {
    st.liveTabStrikes[chanKey] = {{"x", 1}};
    ChannelLoad load = showsLoad({});
    load.playerAnswered = true;
    load.undatable = {"v1"};
    load.liveTabStrikes = LiveTabStrikeChange::replacing({{"y", 1}});
    merge(&load);
    EXPECT_EQ(st.lastReadableLiveAnswer[chanKey], now);
    EXPECT_EQ(st.undatableTabRows["v1"], now);
    EXPECT_EQ(st.liveTabStrikes[chanKey], (LiveTabStrikeChange::Counts{{"y", 1}}));

    load.liveTabStrikes = LiveTabStrikeChange::unchanged();
    merge(&load);
    EXPECT_EQ(st.liveTabStrikes[chanKey], (LiveTabStrikeChange::Counts{{"y", 1}}));
    load.liveTabStrikes = LiveTabStrikeChange::replacing({});
    merge(&load);
    EXPECT_FALSE(st.liveTabStrikes.contains(chanKey));
}

// "t", whose start passed 14401 s ago, is dropped while "s" at 14400 s stays; "w" starts in 600 s
// but is dropped because it has waited since 5401 s ago.
TEST_F(ShowsRows, ExpiredUpcomingBroadcastsLeaveTheStreamSet) {
    LiveSnapshot waited = upcomingStream("w", 600);
    waited.upcomingSince = now - 5401;
    st.streamSets[chanKey] = {waited, upcomingStream("s", -14400), upcomingStream("t", -14401)};
    merge(nullptr);
    EXPECT_EQ(videoIds(st.streamSets[chanKey]), (std::vector<std::string>{"s"}));
}

TEST_F(ShowsRows, TheDueDatesFollowTheBroadcastsAndTheEpisodes) {
    const struct {
        const char* name;
        std::vector<LiveSnapshot> broadcasts;
        bool uploadAsked;
        double nextDueIn;
    } cases[] = {
        // Episodes due in 2400 s; the wake-up 300 s before the start, at most 60 s ahead.
        {"upcoming in 600 s", {upcomingStream("u", 600)}, false, 60},
        {"none, episodes asked", {}, true, uploadInterval},
        {"upcoming beyond two hours", {upcomingStream("u", 7300)}, false, 2400},
        {"overdue 100 s", {upcomingStream("u", -100)}, false, 15},
        {"overdue 1800 s", {upcomingStream("u", -1800)}, false, 120},
    };
    for (const auto& c : cases) {
        // Reset each pass, because the uploadAsked case moves episodesDue.
        st.episodesDue[chanKey] = now + 2400;
        ChannelLoad load = showsLoad({}, c.broadcasts);
        load.uploadAsked = c.uploadAsked;
        const auto s = merge(&load);
        EXPECT_EQ(st.nextDue[chanKey], now + c.nextDueIn) << c.name;
        // nextPoll is the whole seconds, rounded up, until nextDue.
        EXPECT_EQ(s.row.nextPoll, std::ceil(c.nextDueIn)) << c.name;
        EXPECT_EQ(st.episodesDue[chanKey], now + (c.uploadAsked ? uploadInterval : 2400)) << c.name;
    }
}

// With no held state both dates start at now + uploadInterval and the row and its streams hold
// only the offline snapshot.
TEST_F(ShowsRows, AChannelMergedForTheFirstTimeGetsItsDueDates) {
    const auto s = merge(nullptr);
    EXPECT_EQ(st.episodesDue[chanKey], now + uploadInterval);
    EXPECT_EQ(st.nextDue[chanKey], now + uploadInterval);
    EXPECT_EQ(s.row.phase, StreamPhase::offline);
    EXPECT_EQ(s.row.snapshot, Watcher::offlineSnapshot(channel));
    EXPECT_EQ(s.row.streams, std::vector<LiveSnapshot>{s.row.snapshot});
}

// In a shows group even a 30-day-old episode counts as new (upcoming) until it is seen; seeing it
// turns both the row and the prior phase offline.
TEST_F(ShowsRows, AnUnseenEpisodeIsNewUntilItIsSeen) {
    ChannelLoad load = showsLoad({episode("e1", 30 * 86400.0)});
    auto s = merge(&load);
    EXPECT_EQ(s.row.phase, StreamPhase::upcoming);
    EXPECT_EQ(s.row, s.episode);
    EXPECT_EQ(s.row.watchURL, YouTubeURL::watchURL("e1"));

    st.seen[chanKey] = seenMark("e1");
    s = merge(&load);
    EXPECT_EQ(s.row.phase, StreamPhase::offline);
    EXPECT_EQ(s.prior, StreamPhase::offline);
}

// Two recorded no-shows are enough here to flag the broadcast and the combined row, but not the
// episode row. The unseen episode leads the row and the stream list, and the upcoming broadcast
// counts as confirmed.
TEST_F(ShowsRows, AnUpcomingBroadcastFollowsAnUnseenEpisode) {
    st.liveStreamIds.recordScheduleOutcome(ScheduleOutcome::noShow, "n1", chanKey, now - 300);
    st.liveStreamIds.recordScheduleOutcome(ScheduleOutcome::noShow, "n2", chanKey, now - 200);
    ChannelLoad load = showsLoad({episode("e1", 3600)}, std::vector<LiveSnapshot>{upcomingStream("u", 3000)});
    const auto s = merge(&load);
    EXPECT_EQ(s.row.snapshot.videoId, "e1");
    EXPECT_EQ(s.row.phase, StreamPhase::upcoming);
    EXPECT_EQ(videoIds(s.row.streams), (std::vector<std::string>{"e1", "u"}));
    EXPECT_TRUE(s.row.oftenMissesSchedules);
    EXPECT_TRUE(s.broadcast.oftenMissesSchedules);
    EXPECT_FALSE(s.episode.oftenMissesSchedules);
    EXPECT_EQ(s.broadcast.snapshot.videoId, "u");
    EXPECT_TRUE(s.broadcast.confirmed);  // only a live broadcast waits for confirmation
}

// The in-progress episode is shown ahead of the newer one only while it is unseen and present in
// the list; otherwise the newest unseen episode is shown, and episodeRow's last argument becomes
// nextPoll.
TEST_F(ShowsRows, TheEpisodeInProgressIsShownWhileUnseen) {
    const std::vector<LiveSnapshot> episodes = {episode("new", 600), episode("old", 86400)};
    st.inProgress[chanKey] = "old";
    EXPECT_EQ(w->episodeRow(channel, episodes, 60).snapshot.videoId, "old");
    EXPECT_EQ(w->resumableEpisode(channel, episodes)->videoId, "old");
    st.seen[chanKey] = seenIds({"old"});
    EXPECT_EQ(w->resumableEpisode(channel, episodes), std::nullopt);
    const auto row = w->episodeRow(channel, episodes, 60);
    EXPECT_EQ(row.snapshot.videoId, "new");
    EXPECT_EQ(row.phase, StreamPhase::upcoming);
    EXPECT_EQ(row.nextPoll, 60);
    st.inProgress[chanKey] = "elsewhere";
    EXPECT_EQ(w->resumableEpisode(channel, episodes), std::nullopt);
}

// Only the returned row borrows the id and title; the roster entry keeps its missing id.
TEST_F(ShowsRows, TheRowBorrowsAMissingIdAndTitleFromTheFirstEpisode) {
    channel = FollowedChannel("somechan", std::nullopt, std::nullopt, 0, "shows");
    st.channels = {channel};
    ChannelLoad load = showsLoad({episode("e1", 60)});
    const auto s = merge(&load);
    EXPECT_EQ(s.row.channel.channelId, ownId);
    EXPECT_EQ(s.row.channel.title, "Some Chan");
    EXPECT_EQ(st.channels.front().channelId, std::nullopt);
}

// ---- Shorts rows ----

class ShortsRows : public ::testing::Test {
protected:
    std::unique_ptr<Watcher> w = makeWatcher({channelIn("shorts")});
    Watcher::State& st = w->state();
    FollowedChannel channel = channelIn("shorts");
    // Ages 300, 200 and 100 s make C the newest short.
    const std::vector<LiveSnapshot> shorts = {upload("A", 300), upload("B", 200), upload("C", 100)};
};

// The newest unseen short is offered and the unseen ones are counted; when all are seen the first
// short is shown offline. The row's streams are always the whole list.
TEST_F(ShortsRows, TheLastUnseenShortIsOfferedAndTheUnseenCounted) {
    const struct {
        const char* name;
        std::optional<SeenRecord> seen;
        std::string shown;
        StreamPhase phase;
        int unseen;
    } cases[] = {
        {"nothing seen", std::nullopt, "C", StreamPhase::upcoming, 3},
        {"C seen", seenIds({"C"}), "B", StreamPhase::upcoming, 2},
        {"all seen", seenIds({"A", "B", "C"}), "A", StreamPhase::offline, 0},
        // The mark covers everything published no later than B.
        {"marked at B", seenMark("B"), "C", StreamPhase::upcoming, 1},
        {"marked at C", seenMark("C"), "A", StreamPhase::offline, 0},
    };
    for (const auto& c : cases) {
        st.seen.erase(chanKey);
        if (c.seen) st.seen[chanKey] = *c.seen;
        const auto row = w->shortsRow(channel, shorts, 90);
        EXPECT_EQ(row.snapshot.videoId, c.shown) << c.name;
        EXPECT_EQ(row.phase, c.phase) << c.name;
        EXPECT_EQ(row.unseenCount, c.unseen) << c.name;
        EXPECT_EQ(row.streams, shorts) << c.name;
        EXPECT_EQ(row.watchURL, YouTubeURL::watchURL(c.shown)) << c.name;
    }
}

// An empty list yields the offline snapshot as the only stream, no unseen count and no watch URL.
TEST_F(ShortsRows, AnEmptyListShowsTheOfflineSnapshot) {
    const auto row = w->shortsRow(channel, {}, 90);
    EXPECT_EQ(row.snapshot, Watcher::offlineSnapshot(channel));
    EXPECT_EQ(row.streams, std::vector<LiveSnapshot>{row.snapshot});
    EXPECT_EQ(row.phase, StreamPhase::offline);
    EXPECT_EQ(row.unseenCount, 0);
    EXPECT_EQ(row.watchURL, std::nullopt);
}

// With no load only the uploads stay while the live entry is dropped, the due date is kept, and
// the stored snapshot becomes B, the last unseen short.
TEST_F(ShortsRows, WithoutALoadOnlyDatedEntriesStayAndTheDueDateKeeps) {
    st.streamSets[chanKey] = {upload("A", 300), liveStream("l"), upload("B", 200)};
    st.nextDue[chanKey] = now + 42;
    const auto row = w->mergeShortsRow(channel, nullptr, now);
    EXPECT_EQ(videoIds(st.streamSets[chanKey]), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(st.nextDue[chanKey], now + 42);
    EXPECT_EQ(row.nextPoll, 42);
    EXPECT_EQ(st.snapshots[chanKey].videoId, "B");
}

// discovered is one second before `now`, so the lastDiscover check shows the load's own time is
// stored, not the merge time.
TEST_F(ShortsRows, ALoadReplacesTheShortsAndMovesTheDueDate) {
    st.nextDue[chanKey] = now + 42;
    ChannelLoad load = loadOf(shorts);
    load.discovered = now - 1;
    const auto row = w->mergeShortsRow(channel, &load, now);
    EXPECT_EQ(st.streamSets[chanKey], shorts);
    EXPECT_EQ(st.nextDue[chanKey], now + uploadInterval);
    EXPECT_EQ(st.lastDiscover[chanKey], now - 1);
    EXPECT_EQ(row.nextPoll, uploadInterval);
    EXPECT_EQ(row.snapshot.videoId, "C");
}

// The row takes the missing channel id and title from the first short of the load.
TEST_F(ShortsRows, TheRowBorrowsAMissingIdAndTitleFromTheFirstShort) {
    channel = FollowedChannel("somechan", std::nullopt, std::nullopt, 0, "shorts");
    ChannelLoad load = loadOf(shorts);
    const auto row = w->mergeShortsRow(channel, &load, now);
    EXPECT_EQ(row.channel.channelId, ownId);
    EXPECT_EQ(row.channel.title, "Some Chan");
}

// ---- Daily-upload rows ----

class UploadRows : public ::testing::Test {
protected:
    std::unique_ptr<Watcher> w = makeWatcher({channelIn("daily")});
    Watcher::State& st = w->state();
    FollowedChannel channel = channelIn("daily");
};

// In a daily group an unseen upload is new through exactly 86400 s of age and offline from 86401
// s; an undated upload or one seen by mark or by id is offline. The row always holds just that
// upload and is confirmed.
TEST_F(UploadRows, AnUploadIsNewForADayWhileUnseen) {
    LiveSnapshot undated = upload("u");
    undated.publishedAt.reset();
    const struct {
        const char* name;
        LiveSnapshot upload;
        std::optional<SeenRecord> seen;
        StreamPhase phase;
    } cases[] = {
        {"fresh", upload("u", 600), std::nullopt, StreamPhase::upcoming},
        {"exactly a day old", upload("u", 86400), std::nullopt, StreamPhase::upcoming},
        {"a second older", upload("u", 86401), std::nullopt, StreamPhase::offline},
        {"no publish date", undated, std::nullopt, StreamPhase::offline},
        {"marked seen", upload("u", 600), seenMark("u"), StreamPhase::offline},
        {"ticked seen", upload("u", 600), seenIds({"u"}), StreamPhase::offline},
    };
    for (const auto& c : cases) {
        st.seen.erase(chanKey);
        if (c.seen) st.seen[chanKey] = *c.seen;
        const auto row = w->uploadRow(channel, c.upload, now, 90);
        EXPECT_EQ(row.phase, c.phase) << c.name;
        EXPECT_EQ(row.streams, std::vector<LiveSnapshot>{c.upload}) << c.name;
        EXPECT_TRUE(row.confirmed) << c.name;
    }
    // Outside a daily-uploads group age does not matter.
    st.seen.erase(chanKey);
    EXPECT_EQ(w->uploadRow(channelIn("shows"), upload("u", 86401), now, 90).phase, StreamPhase::upcoming);
}

// Without a load only the first dated entry stays; with none, the set becomes the offline snapshot
// and the due date 30 s ahead is kept. An empty load also yields the offline snapshot but moves
// the due date to now + uploadInterval.
TEST_F(UploadRows, TheStreamSetHoldsTheOneUploadOrTheOfflineSnapshot) {
    st.streamSets[chanKey] = {liveStream("l"), upload("held", 100)};
    auto row = w->mergeUploadsRow(channel, nullptr, now);
    EXPECT_EQ(videoIds(st.streamSets[chanKey]), (std::vector<std::string>{"held"}));
    EXPECT_EQ(st.snapshots[chanKey].videoId, "held");
    EXPECT_EQ(row.snapshot.videoId, "held");

    st.streamSets[chanKey] = {liveStream("l")};
    st.nextDue[chanKey] = now + 30;
    row = w->mergeUploadsRow(channel, nullptr, now);
    EXPECT_EQ(st.streamSets[chanKey], std::vector<LiveSnapshot>{Watcher::offlineSnapshot(channel)});
    EXPECT_EQ(row.nextPoll, 30);

    ChannelLoad empty = loadOf({});
    row = w->mergeUploadsRow(channel, &empty, now);
    EXPECT_EQ(st.streamSets[chanKey], std::vector<LiveSnapshot>{Watcher::offlineSnapshot(channel)});
    EXPECT_EQ(row.phase, StreamPhase::offline);
    EXPECT_EQ(st.nextDue[chanKey], now + uploadInterval);
}

// The row takes the missing id and title from the upload, which is new because it is unseen.
TEST_F(UploadRows, TheRowBorrowsAMissingIdAndTitleFromTheUpload) {
    channel = FollowedChannel("somechan", std::nullopt, std::nullopt, 0, "daily");
    ChannelLoad load = loadOf({upload("u")});
    const auto row = w->mergeUploadsRow(channel, &load, now);
    EXPECT_EQ(row.channel.channelId, ownId);
    EXPECT_EQ(row.channel.title, "Some Chan");
    EXPECT_EQ(row.phase, StreamPhase::upcoming);
}

// No stream set means no held upload; otherwise the live entry is skipped and "a" is returned.
TEST_F(UploadRows, HeldUploadIsTheFirstDatedEntry) {
    EXPECT_EQ(w->heldUpload(chanKey), std::nullopt);
    st.streamSets[chanKey] = {liveStream("l"), upload("a"), upload("b")};
    EXPECT_EQ(w->heldUpload(chanKey)->videoId, "a");
}

// ---- Pending episodes of live channels ----

TEST(PendingEpisode, OnlyAnUnseenEpisodeOfAnEpisodesGroupIsPending) {
    // An upload held for a live channel is pending only if its episodes group exists and is not a
    // live group, it is unseen, and it has a video; in a daily group it must also be at most a day
    // old. A seen mark on another video does not cover it.
    const struct {
        const char* name;
        std::optional<std::string> episodesGroup;
        LiveSnapshot held;
        std::optional<SeenRecord> seen;
        bool pending;
    } cases[] = {
        {"shows group, a month old", "shows", upload("e", 30 * 86400.0), std::nullopt, true},
        {"shorts group", "shorts", upload("e", 30 * 86400.0), std::nullopt, true},
        {"daily group, a day old", "daily", upload("e", 86400), std::nullopt, true},
        {"daily group, older", "daily", upload("e", 86401), std::nullopt, false},
        {"episodes group is a live group", "quiet", upload("e"), std::nullopt, false},
        {"no such group", "nowhere", upload("e"), std::nullopt, false},
        {"no episodes group", std::nullopt, upload("e"), std::nullopt, false},
        {"ticked seen", "shows", upload("e"), seenIds({"e"}), false},
        {"marked seen", "shows", upload("e"), seenMark("e"), false},
        // A mark on a later video does not cover the held episode here.
        {"marked elsewhere", "shows", upload("e"), seenMark("later"), true},
        {"no video", "shows", LiveSnapshot{"somechan"}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const FollowedChannel channel = channelIn("live", c.episodesGroup);
        auto w = makeWatcher({channel});
        // episodeUploads holds the one candidate episode per channel key.
        w->state().episodeUploads[chanKey] = c.held;
        if (c.seen) w->state().seen[chanKey] = *c.seen;
        EXPECT_EQ(w->pendingEpisode(channel, now).has_value(), c.pending) << c.name;
    }
    // With nothing in episodeUploads there is no pending episode even with a shows episodes group.
    auto w = makeWatcher({channelIn("live", "shows")});
    EXPECT_EQ(w->pendingEpisode(channelIn("live", "shows"), now), std::nullopt);
}

}  // namespace
}  // namespace telvane::testing
