/*
 * Checks the read-only side of Watcher. heldRow builds a channel's row from held snapshots, stream
 * sets, episodes and confirmations. currentModel assembles every row, prunes old history and
 * reports whether any channel has been checked. watcherWith sets up four groups, so the group a
 * channel is placed in selects the delay and episode handling under test. Tests write state
 * directly and compare rows against helpers from WatcherFixture.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Polling/PollPolicy.h"
#include "TelvaneCore/Polling/ScheduleWake.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "WatcherFixture.h"

using namespace telvane;
using namespace telvane::testing;

namespace {

std::unique_ptr<Watcher> watcherWith(std::vector<FollowedChannel> channels) {
    WatcherInput in;
    in.channels = std::move(channels);
    // The default live group, a quiet live-streams group whose rows poll every 1800 s, a shows
    // group and a daily-uploads group.
    in.groups = {ChannelGroup::live(), group("quiet", GroupMode::liveStreams, false), group("shows", GroupMode::shows),
                 group("daily", GroupMode::dailyUploads)};
    return in.make(std::make_shared<ScriptedCatalog>());
}

}  // namespace

TEST(WatcherModel, ALiveChannelShowsItsStoredSnapshot) {
    const FollowedChannel streamer = channel("streamer");
    const auto watcher = watcherWith({streamer});
    Watcher::State& s = watcher->state();
    s.snapshots["streamer"] = live("streamer", "onair1", kT0 - 60);
    // Without a stream set, the row falls back to the stored snapshot as its only stream.
    s.streamSets.erase("streamer");

    ChannelStatus row = watcher->heldRow(streamer, kT0);
    EXPECT_EQ(row.phase, StreamPhase::live);
    // A live row in the live group polls every 120 s.
    EXPECT_EQ(row.nextPoll, 120);
    EXPECT_EQ(row.watchURL, YouTubeURL::watchURL("onair1"));
    EXPECT_EQ(row.streams, std::vector<LiveSnapshot>{s.snapshots.at("streamer")});
    EXPECT_FALSE(row.confirmed);
    s.confirmedLive.insert("streamer");
    // confirmed reflects confirmedLive at the moment heldRow is called.
    EXPECT_TRUE(watcher->heldRow(streamer, kT0).confirmed);

    // A pending episode follows the streams.
    FollowedChannel withEpisodes = streamer;
    withEpisodes.episodesGroupId = "shows";
    s.channels = {withEpisodes};
    s.episodeUploads["streamer"] = upload("streamer", "episode1", kT0 - 600);
    row = watcher->heldRow(withEpisodes, kT0);
    EXPECT_EQ(row.streams, (std::vector<LiveSnapshot>{s.snapshots.at("streamer"), s.episodeUploads.at("streamer")}));
}

TEST(WatcherModel, AnExpiredUpcomingSnapshotShowsOfflineWithTheGroupsDelay) {
    // An upcoming snapshot first seen 5401 s back is shown as offline with no video in both
    // groups. The row then polls on its group's own delay: 120 s for live, 1800 s for quiet.
    for (const auto& [groupId, delay] : {std::pair{"live", 120.0}, std::pair{"quiet", 1800.0}}) {
        const FollowedChannel streamer = channel("streamer", groupId);
        const auto watcher = watcherWith({streamer});
        LiveSnapshot stale = upcoming("streamer", "late1", kT0 - 600);
        stale.upcomingSince = kT0 - 5401;
        watcher->state().snapshots["streamer"] = stale;
        const ChannelStatus row = watcher->heldRow(streamer, kT0);
        EXPECT_EQ(row.phase, StreamPhase::offline) << groupId;
        EXPECT_FALSE(row.snapshot.videoId.has_value());
        EXPECT_FALSE(row.watchURL.has_value());
        EXPECT_EQ(row.nextPoll, delay);
    }
}

TEST(WatcherModel, AnUpcomingSnapshotPollsOnTheWakeUpDelay) {
    const FollowedChannel streamer = channel("streamer");
    const auto watcher = watcherWith({streamer});
    watcher->state().snapshots["streamer"] = upcoming("streamer", "soon1", kT0 + 600);
    // nextPoll comes from ScheduleWake using the scheduled start 600 s ahead of kT0.
    EXPECT_EQ(watcher->heldRow(streamer, kT0).nextPoll, ScheduleWake::pollDelay(kT0 + 600, kT0));
}

// An unseen episode leads the row over a later upcoming stream, and the row polls on the channel's
// daily upload delay. A live broadcast instead takes the lead, with the episode listed after it.
TEST(WatcherModel, AShowsChannelWeighsItsUnseenEpisodeAgainstItsBroadcasts) {
    const FollowedChannel show = channel("showrunner", "shows");
    const auto watcher = watcherWith({show});
    const LiveSnapshot episode = upload("showrunner", "episode1", kT0 - 600);
    const LiveSnapshot later = upcoming("showrunner", "later1", kT0 + 3600);
    watcher->state().streamSets["showrunner"] = {episode, later};

    ChannelStatus row = watcher->heldRow(show, kT0);
    EXPECT_EQ(row.snapshot, episode);
    EXPECT_EQ(row.streams, (std::vector<LiveSnapshot>{episode, later}));
    EXPECT_EQ(row.nextPoll, PollPolicy::dailyUploadDelay("showrunner"));

    const LiveSnapshot onAir = live("showrunner", "onair1", kT0 - 60);
    watcher->state().streamSets["showrunner"] = {episode, onAir};
    row = watcher->heldRow(show, kT0);
    EXPECT_EQ(row.snapshot, onAir);
    EXPECT_EQ(row.phase, StreamPhase::live);
    EXPECT_EQ(row.streams, (std::vector<LiveSnapshot>{onAir, episode}));
    EXPECT_FALSE(row.confirmed);
}

TEST(WatcherModel, ADailyChannelFallsBackToAStoredUploadSnapshot) {
    const FollowedChannel uploader = channel("uploader", "daily");
    const auto watcher = watcherWith({uploader});
    Watcher::State& s = watcher->state();
    // With an empty stream set, heldRow falls back to a stored upload snapshot. A stored live
    // snapshot is not used and gives an offline row with no video.
    s.streamSets["uploader"] = {};
    s.snapshots["uploader"] = upload("uploader", "video1", kT0 - 600);
    EXPECT_EQ(watcher->heldRow(uploader, kT0).snapshot, s.snapshots.at("uploader"));
    s.snapshots["uploader"] = live("uploader", "stream1", kT0 - 60);
    const ChannelStatus row = watcher->heldRow(uploader, kT0);
    EXPECT_EQ(row.phase, StreamPhase::offline);
    EXPECT_FALSE(row.snapshot.videoId.has_value());
}

TEST(WatcherModel, TheModelListsEveryChannelAndPrunesTheHistory) {
    FollowedChannel hidden = channel("hiddenone");
    hidden.hidden = true;
    const auto watcher = watcherWith({channel("streamer"), hidden});
    watcher->state().snapshots["streamer"] = live("streamer", "onair1", kT0 - 60);
    // The single history entry is stamped 90000 s before kT0, old enough for currentModel to prune
    // it.
    watcher->state().history.entries = {WatchHistory::Entry("old1", "streamer", std::nullopt, std::nullopt,
                                                            std::nullopt, std::nullopt, kT0 - 90000,
                                                            WatchHistory::Kind::live, std::nullopt)};
    const MenuModel first = watcher->currentModel(kT0);
    EXPECT_TRUE(watcher->currentHistory().isEmpty());
    EXPECT_TRUE(rowFor(first, "streamer").has_value());
    // A second build at the same time yields an equal model.
    EXPECT_EQ(watcher->currentModel(kT0), first);
    // Nothing was asked of the site and no poll state moved.
    EXPECT_TRUE(watcher->state().nextDue.empty());
    EXPECT_TRUE(watcher->state().lastPhase.empty());
}

// Before the first check the rows stand for the roster alone; a snapshot or
// stream set held for any followed channel, from this run or the last, is news.
TEST(WatcherModel, TheModelSaysWhetherAnyChannelWasChecked) {
    struct Case {
        std::vector<FollowedChannel> channels;
        std::map<std::string, LiveSnapshot> snapshots;
        bool unchecked;
        const char* what;
    };
    // Only a held snapshot under a followed channel's key clears unchecked. One under a key no
    // longer followed does not, and an empty roster counts as unchecked.
    const Case cases[] = {
        {{channel("first"), channel("second")}, {}, true, "a fresh folder"},
        {{}, {}, true, "no channels"},
        {{channel("first"), channel("second")}, {{"second", offline("second")}}, false, "one held from the last run"},
        {{channel("first")}, {{"gone", offline("gone")}}, true, "held only for a channel no longer followed"},
    };
    for (const Case& c : cases) {
        WatcherInput in;
        in.channels = c.channels;
        in.snapshots = c.snapshots;
        EXPECT_EQ(in.make(std::make_shared<ScriptedCatalog>())->currentModel(kT0).unchecked, c.unchecked) << c.what;
    }

    // The first tick checks them.
    WatcherInput in;
    in.channels = {channel("first"), channel("second")};
    const auto watcher = in.make(std::make_shared<ScriptedCatalog>());
    // tick with these arguments clears unchecked in its own model and in later currentModel
    // results.
    EXPECT_FALSE(watcher->tick(kT0, false, false, 0).model.unchecked);
    EXPECT_FALSE(watcher->currentModel(kT0).unchecked);
}
