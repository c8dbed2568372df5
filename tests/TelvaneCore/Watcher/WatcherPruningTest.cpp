/*
 * Tests Watcher::pruneChannelState, which drops per-channel state for keys no longer in the
 * roster. fillEveryMap seeds the 21 channel-keyed maps and sets, plus three sets keyed by
 * composite strings or video ids. mapsHolding counts how many of the 21 still hold a key, so
 * kPrunedMaps means nothing was lost and 0 means all was dropped. The cases cover hidden versus
 * removed channels, global maps that survive, exact key comparison, reminders tied to stream sets,
 * empty handles, reordered rosters and an unreadable roster.
 */
#include <gtest/gtest.h>

#include "WatcherFixture.h"

using namespace telvane;
using namespace telvane::testing;

namespace {

// Puts an entry under `key` into every per-channel map and set the prune walks.
void fillEveryMap(Watcher::State& s, const std::string& key, const std::string& videoId) {
    s.snapshots[key] = live(key, videoId, kT0 - 60);
    s.lastDiscover[key] = kT0;
    s.lastPageDiscover[key] = kT0;
    s.probeFailed[key] = true;
    s.lastOfflineReconcile[key] = kT0;
    s.lastConcurrentRescan[key] = kT0;
    s.scheduleWake[key] = ScheduleWake::State{ScheduleWake::Phase::awake, kT0 + 60};
    s.habitStanding[key] = LearnedHabits::Standing{};
    s.lastSeenLive[key] = kT0;
    s.recentLiveStarts[key] = {{videoId, kT0 - 60}};
    s.lastPhase[key] = StreamPhase::live;
    s.confirmedLive.insert(key);
    s.liveTabStrikes[key] = {{videoId, 1}};
    s.lastReadableLiveAnswer[key] = kT0;
    s.streamSets[key] = {live(key, videoId, kT0 - 60)};
    s.nextDue[key] = kT0 + 120;
    s.enumeratedFor[key] = videoId;
    s.highWaterLive[key] = 1;
    s.episodeUploads[key] = upload(key, videoId + "-ep", kT0 - 600);
    s.episodesDue[key] = kT0 + 1800;
    s.seen[key] = SeenRecord{}.adding(videoId, kT0);
    // These three sets use their own keys: channel|video for announced uploads, channel|video-m
    // for pending unlocks and the bare video id for reminders.
    s.announcedUploads.insert(key + "|" + videoId);
    s.unlockPending.insert(key + "|" + videoId + "-m");
    s.remindedVideoIds.insert(videoId);
}

// How many of the pruned maps and sets hold `key`.
int mapsHolding(const Watcher::State& s, const std::string& key) {
    return int(s.snapshots.contains(key)) + int(s.lastDiscover.contains(key)) + int(s.lastPageDiscover.contains(key)) +
           int(s.probeFailed.contains(key)) + int(s.lastOfflineReconcile.contains(key)) +
           int(s.lastConcurrentRescan.contains(key)) + int(s.scheduleWake.contains(key)) +
           int(s.habitStanding.contains(key)) + int(s.lastSeenLive.contains(key)) +
           int(s.recentLiveStarts.contains(key)) + int(s.lastPhase.contains(key)) + int(s.confirmedLive.contains(key)) +
           int(s.liveTabStrikes.contains(key)) + int(s.lastReadableLiveAnswer.contains(key)) +
           int(s.streamSets.contains(key)) + int(s.nextDue.contains(key)) + int(s.enumeratedFor.contains(key)) +
           int(s.highWaterLive.contains(key)) + int(s.episodeUploads.contains(key)) + int(s.episodesDue.contains(key)) +
           int(s.seen.contains(key));
}
// Must equal the number of terms summed in mapsHolding.
constexpr int kPrunedMaps = 21;

}  // namespace

// A hidden channel is still in the roster and keeps everything. The removed one loses its map
// entries, its announced entry, its channel-prefixed set entries and the reminder for its video.
TEST(WatcherPruning, HiddenChannelsKeepTheirStateAndRemovedOnesLoseIt) {
    WatcherInput in;
    FollowedChannel hidden = channel("hidden");
    hidden.hidden = true;
    in.channels = {hidden, channel("gone")};
    const auto watcher = in.make(std::make_shared<ScriptedCatalog>());
    Watcher::State& s = watcher->state();
    fillEveryMap(s, "hidden", "h1");
    fillEveryMap(s, "gone", "g1");
    s.announced.note(WatchEvent::Kind::wentLive, "hidden|h1", kT0);
    s.announced.note(WatchEvent::Kind::wentLive, "gone|g1", kT0);

    // Removes "gone", the second roster entry.
    s.channels.erase(s.channels.begin() + 1);
    watcher->pruneChannelState();
    EXPECT_EQ(mapsHolding(s, "hidden"), kPrunedMaps);
    EXPECT_EQ(mapsHolding(s, "gone"), 0);
    EXPECT_TRUE(s.announced.entries.contains("hidden|h1"));
    EXPECT_FALSE(s.announced.entries.contains("gone|g1"));
    EXPECT_EQ(s.announcedUploads, std::set<std::string>{"hidden|h1"});
    EXPECT_EQ(s.unlockPending, std::set<std::string>{"hidden|h1-m"});
    EXPECT_EQ(s.remindedVideoIds, std::set<std::string>{"h1"});
}

// With an empty roster every per-channel map is emptied. liveStreamIds, undatableTabRows,
// inProgress and history are left as they were, although their entries name the removed channel or
// its video.
TEST(WatcherPruning, LastChannelRemovedEmptiesEveryMapButTheGlobalOnes) {
    WatcherInput in;
    in.channels = {channel("only")};
    const auto watcher = in.make(std::make_shared<ScriptedCatalog>());
    Watcher::State& s = watcher->state();
    fillEveryMap(s, "only", "v");
    s.liveStreamIds.record({"v"}, "only", kT0);
    s.undatableTabRows["v"] = kT0;
    s.inProgress["only"] = "v";
    s.history.record(WatchHistory::Entry("v", "only", std::nullopt, std::nullopt, std::nullopt, std::nullopt, kT0,
                                         WatchHistory::Kind::live, std::nullopt),
                     kT0);

    s.channels.clear();
    watcher->pruneChannelState();
    EXPECT_EQ(mapsHolding(s, "only"), 0);
    EXPECT_TRUE(s.announcedUploads.empty());
    EXPECT_TRUE(s.unlockPending.empty());
    EXPECT_TRUE(s.remindedVideoIds.empty());
    EXPECT_FALSE(s.liveStreamIds.ids.empty());
    EXPECT_EQ(s.undatableTabRows.size(), 1u);
    EXPECT_EQ(s.inProgress.size(), 1u);
    EXPECT_EQ(s.history.count(), 1u);
}

// Keys must match exactly, so "@name" and "Name" are dropped beside "name". In announcedUploads,
// the part before the first '|' must equal a followed handle, and a bare "name" with no '|' is
// also kept.
TEST(WatcherPruning, KeysAreComparedAsStored) {
    WatcherInput in;
    in.channels = {channel("name")};
    const auto watcher = in.make(std::make_shared<ScriptedCatalog>());
    Watcher::State& s = watcher->state();
    fillEveryMap(s, "name", "n1");
    s.snapshots["@name"] = offline("name");
    s.seen["Name"] = SeenRecord{};
    s.announcedUploads = {"name|a", "gone|b", "name", "gone", "name|x|y", "Name|c"};

    watcher->pruneChannelState();
    EXPECT_FALSE(s.snapshots.contains("@name"));
    EXPECT_FALSE(s.seen.contains("Name"));
    EXPECT_EQ(mapsHolding(s, "name"), kPrunedMaps);
    EXPECT_EQ(s.announcedUploads, (std::set<std::string>{"name|a", "name", "name|x|y"}));
}

// Reminders survive only for video ids found in a held stream set: "held" stays and "dropped"
// goes.
TEST(WatcherPruning, RemindersGoWithTheStreamSets) {
    WatcherInput in;
    in.channels = {channel("name")};
    const auto watcher = in.make(std::make_shared<ScriptedCatalog>());
    Watcher::State& s = watcher->state();
    s.streamSets["name"] = {upcoming("name", "held", kT0 + 600)};
    s.remindedVideoIds = {"held", "dropped"};
    watcher->pruneChannelState();
    EXPECT_EQ(s.remindedVideoIds, std::set<std::string>{"held"});
}

// An empty handle is an ordinary key: it is kept while followed and dropped once the roster is
// cleared.
TEST(WatcherPruning, AnEntryWithAnEmptyHandleKeepsTheEmptyKey) {
    WatcherInput in;
    FollowedChannel blank = channel("x");
    blank.handle = "";
    in.channels = {blank};
    const auto watcher = in.make(std::make_shared<ScriptedCatalog>());
    Watcher::State& s = watcher->state();
    fillEveryMap(s, "", "e");
    watcher->pruneChannelState();
    EXPECT_EQ(mapsHolding(s, ""), kPrunedMaps);
    s.channels.clear();
    watcher->pruneChannelState();
    EXPECT_EQ(mapsHolding(s, ""), 0);
}

// Reordering the roster and changing a group leaves the handles as they were, so every key is
// kept.
TEST(WatcherPruning, AdoptingTheSameRosterDropsNothing) {
    WatcherInput in;
    in.channels = {channel("alpha"), channel("bravo")};
    const auto watcher = in.make(std::make_shared<ScriptedCatalog>());
    Watcher::State& s = watcher->state();
    fillEveryMap(s, "alpha", "alpha1");
    fillEveryMap(s, "bravo", "bravo1");
    std::swap(s.channels[0], s.channels[1]);
    s.channels[0].groupId = "ambient";
    watcher->pruneChannelState();
    EXPECT_EQ(mapsHolding(s, "alpha"), kPrunedMaps);
    EXPECT_EQ(mapsHolding(s, "bravo"), kPrunedMaps);
}

// With rosterUnreadable, a prune keeps everything and rosterPending stays true. That lasts until
// noteRosterKnown is called or the roster is edited; after either, pruning runs against the
// current roster.
TEST(WatcherPruning, NothingIsPrunedUntilAnUnreadableRosterIsReadOrEdited) {
    WatcherInput in;
    in.rosterUnreadable = true;
    in.snapshots = {{"alpha", live("alpha", "alpha1", kT0 - 60)}, {"bravo", live("bravo", "bravo1", kT0 - 60)}};
    in.seen = {{"alpha", SeenRecord{}.adding("x", kT0)}, {"bravo", SeenRecord{}.adding("y", kT0)}};

    {
        // Still the empty stand-in: a prune (a removal that removed nothing) keeps everything.
        const auto watcher = in.make(std::make_shared<ScriptedCatalog>());
        watcher->pruneChannelState();
        EXPECT_EQ(watcher->currentPollCaches().seen, in.seen);
        EXPECT_TRUE(watcher->rosterPending());
        // A roster was read (even an empty one): pruning runs from now on.
        watcher->noteRosterKnown();
        watcher->pruneChannelState();
        EXPECT_TRUE(watcher->currentPollCaches().seen.empty());
    }
    {
        // An edit changed the roster: the prune after it counts.
        const auto watcher = in.make(std::make_shared<ScriptedCatalog>());
        // Adding alpha is the edit, so bravo, never in the roster, loses both its seen record and
        // its snapshot.
        watcher->state().channels.push_back(channel("alpha"));
        watcher->pruneChannelState();
        EXPECT_FALSE(watcher->rosterPending());
        EXPECT_EQ(watcher->currentPollCaches().seen,
                  (std::map<std::string, SeenRecord>{{"alpha", in.seen.at("alpha")}}));
        EXPECT_EQ(watcher->storedSnapshots().size(), 1u);
    }
}
