/*
 * Tests how a Watcher is built from stored input and how its bookkeeping calls change its state.
 * Each test fills a WatcherInput with roster channels, groups, cached snapshots, stream sets, seen
 * records and held uploads, builds a Watcher through make, and reads the result back through
 * state() or the current* accessors. The construction tests check which caches are dropped for
 * unfollowed channels and how stream sets, lastSeenLive, highWaterLive, announced uploads and
 * spent reminders are seeded. The bookkeeping tests check markSeen, restoreSeen, setInProgress and
 * the small setters, all keyed by a channel key in which case, surrounding spaces and a leading
 * "@" do not matter.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Roster/WatchList.h"
#include "WatcherFixture.h"

using namespace telvane;
using namespace telvane::testing;

namespace {

// A catalog with no scripted answers, for tests that only build a Watcher and read its state.
std::shared_ptr<ScriptedCatalog> noSite() { return std::make_shared<ScriptedCatalog>(); }

}  // namespace

// Only "kept" is in the roster, so every cache entry under "gone" must vanish, including its
// stored stream set and held upload. The live snapshot of "kept" seeds lastPhase, lastSeenLive at
// kT0 rather than at its start time kT0 - 60, and a high-water count of 1 from the one-entry
// stream set built from that snapshot.
TEST(WatcherConstruction, CachesOfUnfollowedChannelsAreDropped) {
    WatcherInput in;
    in.channels = {channel("kept")};
    in.snapshots = {{"kept", live("kept", "k1", kT0 - 60)}, {"gone", live("gone", "g1", kT0 - 60)}};
    in.streamSets = std::map<std::string, std::vector<LiveSnapshot>>{{"gone", {live("gone", "g1", kT0 - 60)}}};
    in.seen = {{"kept", SeenRecord{}.adding("a", kT0)}, {"gone", SeenRecord{}.adding("b", kT0)}};
    in.episodeUploads = {{"gone", upload("gone", "e1", kT0 - 100)}};
    const auto watcher = in.make(noSite());
    const Watcher::State& s = watcher->state();

    EXPECT_EQ(s.snapshots.size(), 1u);
    EXPECT_TRUE(s.snapshots.contains("kept"));
    EXPECT_EQ(s.lastPhase, (std::map<std::string, StreamPhase>{{"kept", StreamPhase::live}}));
    EXPECT_EQ(s.lastSeenLive, (std::map<std::string, Date>{{"kept", kT0}}));
    EXPECT_EQ(s.streamSets.size(), 1u);
    EXPECT_TRUE(s.streamSets.contains("kept"));
    EXPECT_EQ(s.seen.size(), 1u);
    EXPECT_TRUE(s.episodeUploads.empty());
    EXPECT_EQ(s.highWaterLive, (std::map<std::string, int>{{"kept", 1}}));
}

// With no stored stream sets, each channel that has a snapshot gets a one-entry set of that
// snapshot, offline ones included, and a followed channel with no snapshot ("three") gets no set
// at all.
TEST(WatcherConstruction, StreamSetsStartFromSnapshotsAndStoredListsReplaceThem) {
    WatcherInput in;
    in.channels = {channel("one"), channel("two"), channel("three")};
    in.snapshots = {{"one", upcoming("one", "u1", kT0 + 9000)}, {"two", offline("two")}};
    const auto withoutFile = in.make(noSite());
    EXPECT_EQ(withoutFile->state().streamSets.at("one"), std::vector<LiveSnapshot>{in.snapshots.at("one")});
    EXPECT_EQ(withoutFile->state().streamSets.at("two"), std::vector<LiveSnapshot>{offline("two")});
    EXPECT_FALSE(withoutFile->state().streamSets.contains("three"));

    // An empty stored list keeps the one-entry set; a stored list is deduped.
    LiveSnapshot first = upcoming("two", "x", kT0 + 9000);
    // "again" has the same video id as "first" but a new title. The stored list [first, y, again]
    // is expected to come out as [again, y]: the later copy replaces the earlier one at the
    // earlier one's place.
    LiveSnapshot again = first;
    again.title = "renamed";
    in.streamSets = std::map<std::string, std::vector<LiveSnapshot>>{
        {"one", {}}, {"two", {first, upcoming("two", "y", kT0 + 9500), again}}};
    const auto withFile = in.make(noSite());
    EXPECT_EQ(withFile->state().streamSets.at("one"), std::vector<LiveSnapshot>{in.snapshots.at("one")});
    EXPECT_EQ(withFile->state().streamSets.at("two"),
              (std::vector<LiveSnapshot>{again, upcoming("two", "y", kT0 + 9500)}));
}

// lastSeenLive comes from a live snapshot as kT0 and from an ended one as its end time, kT0 -
// 3600, while an offline channel gets none. highWaterLive counts the live entries of the stream
// set: l1 and l2 give 2, and the upcoming entry is not counted. The session-only fields start
// empty.
TEST(WatcherConstruction, LiveAndEndedSnapshotsSeedLastSeenLiveAndHighWater) {
    WatcherInput in;
    in.channels = {channel("onair"), channel("offair"), channel("quiet")};
    in.snapshots = {{"onair", live("onair", "l1", kT0 - 600)},
                    {"offair", ended("offair", "e1", kT0 - 7200, kT0 - 3600)},
                    {"quiet", offline("quiet")}};
    in.streamSets = std::map<std::string, std::vector<LiveSnapshot>>{
        {"onair", {live("onair", "l1", kT0 - 600), live("onair", "l2", kT0 - 300), upcoming("onair", "u", kT0 + 60)}}};
    const auto watcher = in.make(noSite());
    const Watcher::State& s = watcher->state();
    EXPECT_EQ(s.lastSeenLive, (std::map<std::string, Date>{{"onair", kT0}, {"offair", kT0 - 3600}}));
    EXPECT_EQ(s.highWaterLive, (std::map<std::string, int>{{"onair", 2}}));
    EXPECT_EQ(s.lastPhase.at("offair"), StreamPhase::ended);
    EXPECT_EQ(s.lastPhase.at("quiet"), StreamPhase::offline);
    EXPECT_TRUE(s.confirmedLive.empty());
    EXPECT_FALSE(s.reminderLeadSeconds.has_value());
    EXPECT_FALSE(s.lastTickStarted.has_value());
}

// Held uploads from stream sets and from episodeUploads become "handle|videoId" keys. Ones flagged
// true for members only go to unlockPending; the others, including "plain" flagged false, go to
// announcedUploads. The upcoming broadcast in the same set is in neither.
TEST(WatcherConstruction, HeldUploadsAreAnnouncedOrPendingByMembersOnly) {
    WatcherInput in;
    in.channels = {channel("uploader", "daily"), channel("episodic")};
    in.groups = {group("daily", GroupMode::dailyUploads), group("shows", GroupMode::shows)};
    in.streamSets = std::map<std::string, std::vector<LiveSnapshot>>{
        {"uploader",
         {upload("uploader", "public", kT0 - 100), upload("uploader", "members", kT0 - 50, true),
          upload("uploader", "plain", kT0 - 10, false), upcoming("uploader", "broadcast", kT0 + 99999)}}};
    // A held episode was announced before the restart; it must not count as new.
    in.episodeUploads = {{"episodic", upload("episodic", "episode", kT0 - 300)},
                         {"uploader", upload("uploader", "locked", kT0 - 5, true)}};
    const auto watcher = in.make(noSite());
    EXPECT_EQ(watcher->state().announcedUploads,
              (std::set<std::string>{"uploader|public", "uploader|plain", "episodic|episode"}));
    EXPECT_EQ(watcher->state().unlockPending, (std::set<std::string>{"uploader|members", "uploader|locked"}));
}

TEST(WatcherConstruction, RemindersInsideTheWindowAreSpent) {
    // One reminder seeding case: the stored lead, if any; how many seconds after kT0 the stream is
    // scheduled; and whether its id should come out already in remindedVideoIds.
    struct Case {
        std::optional<double> lead;
        double ahead;
        bool spent;
    };
    // Without a lead the window is 7200 s: a start 3600 or 7200 s ahead is spent, but 7201 is not.
    // A 600 s lead spends a start 600 s ahead but not one 3600 s ahead. A start at kT0 itself is
    // not spent.
    const Case cases[] = {
        {std::nullopt, 3600, true}, {std::nullopt, 7200, true}, {std::nullopt, 7201, false},
        {600, 3600, false},         {600, 600, true},           {std::nullopt, 0, false},
    };
    for (const Case& c : cases) {
        WatcherInput in;
        in.channels = {channel("soon")};
        in.snapshots = {{"soon", upcoming("soon", "v", kT0 + c.ahead)}};
        in.reminderLeadSeconds = c.lead;
        const auto watcher = in.make(noSite());
        EXPECT_EQ(watcher->state().remindedVideoIds.contains("v"), c.spent)
            << c.ahead << " lead " << c.lead.value_or(-1);
        // The stored lead is only used for seeding; the built state always holds no lead.
        EXPECT_FALSE(watcher->state().reminderLeadSeconds.has_value());
    }

    // Started or ended streams, and ones without an id, are never seeded.
    WatcherInput in;
    in.channels = {channel("soon")};
    LiveSnapshot started = upcoming("soon", "started", kT0 + 60);
    // A stream that already started is skipped even though its schedule is still ahead.
    started.actualStart = kT0 - 10;
    LiveSnapshot noId = upcoming("soon", "x", kT0 + 60);
    noId.videoId.reset();
    LiveSnapshot endsLater = upcoming("soon", "endsLater", kT0 + 60);
    // An actual end still in the future does not stop seeding, so "endsLater" is the only id
    // expected.
    endsLater.actualEnd = kT0 + 5000;
    in.streamSets = std::map<std::string, std::vector<LiveSnapshot>>{{"soon", {started, noId, endsLater}}};
    EXPECT_EQ(in.make(noSite())->state().remindedVideoIds, std::set<std::string>{"endsLater"});
}

// Groups come back in ChannelGroup::normalized form, the roster goes through
// WatchList::mergingKnown, and the history is pruned at kT0: the entry ticked 3600 s earlier stays
// and the one ticked 90000 s earlier goes, leaving one.
TEST(WatcherConstruction, RosterGroupsAndHistoryAreCleaned) {
    WatcherInput in;
    in.channels = {channel("someone")};
    in.groups = {group("b", GroupMode::shows, true, 2), group("a", GroupMode::shorts, true, 1)};
    WatchHistory::Entry fresh("fresh", "someone", std::nullopt, std::nullopt, std::nullopt, std::nullopt, kT0 - 3600,
                              WatchHistory::Kind::upload, std::nullopt);
    WatchHistory::Entry stale = fresh;
    stale.videoId = "stale";
    stale.tickedAt = kT0 - 90000;
    in.history.entries = {fresh, stale};
    const auto watcher = in.make(noSite());
    EXPECT_EQ(watcher->currentGroups(), ChannelGroup::normalized(in.groups));
    EXPECT_EQ(watcher->currentHistory(), in.history.pruned(kT0));
    EXPECT_EQ(watcher->currentHistory().count(), 1u);
    EXPECT_EQ(watcher->currentChannels(), WatchList::mergingKnown(in.channels));
}

// With no readable roster there is nothing to filter against, so every cache is kept as given. The
// snapshot still seeds a one-entry stream set, and the held upload is still announced.
TEST(WatcherConstruction, UnreadableRosterKeepsEveryCache) {
    WatcherInput in;
    in.rosterUnreadable = true;
    in.snapshots = {{"someone", live("someone", "v", kT0 - 60)}};
    in.seen = {{"someone", SeenRecord{}.adding("a", kT0)}};
    in.episodeUploads = {{"someone", upload("someone", "e", kT0 - 100)}};
    const auto watcher = in.make(noSite());
    const Watcher::PollCaches caches = watcher->currentPollCaches();
    EXPECT_EQ(caches.snapshots, in.snapshots);
    EXPECT_EQ(caches.seen, in.seen);
    EXPECT_EQ(caches.episodeUploads, in.episodeUploads);
    EXPECT_EQ(caches.streamSets.at("someone").size(), 1u);
    EXPECT_TRUE(watcher->state().announcedUploads.contains("someone|e"));
}

TEST(WatcherBookkeeping, MarkSeenMovesTheMarkOnlyWhereEpisodesAreRead) {
    WatcherInput in;
    // A shows group, a shorts group and the live group, so that each way markSeen reaches a
    // channel's episodes is covered.
    in.groups = {group("shows", GroupMode::shows), group("shorts", GroupMode::shorts), ChannelGroup::live()};
    FollowedChannel shortsSide = channel("streamer");
    shortsSide.episodesGroupId = "shorts";
    in.channels = {channel("show", "shows"), shortsSide, channel("plain")};
    const auto watcher = in.make(noSite());

    // The handle "@Show" reaches the "show" entry, whose group reads episodes, so its mark moves
    // instead of a listed id being added. "streamer" takes the same path through episodesGroupId,
    // which names a shorts group.
    watcher->markSeen("@Show", "e1", kT0);
    watcher->markSeen("streamer", "s1", kT0);
    watcher->markSeen("plain", "p1", kT0);
    // A channel that is not followed is still recorded. An empty id, or a key that is empty once
    // spaces and "@" are stripped (" @ "), records nothing, so four records remain.
    watcher->markSeen("stranger", "x1", kT0);
    watcher->markSeen("plain", "", kT0);
    watcher->markSeen(" @ ", "y", kT0);

    const auto seen = watcher->currentSeen();
    EXPECT_EQ(seen.at("show"), SeenRecord{}.movingMark("e1", kT0));
    EXPECT_EQ(seen.at("streamer"), SeenRecord{}.movingMark("s1", kT0));
    EXPECT_EQ(seen.at("plain"), SeenRecord{}.adding("p1", kT0));
    EXPECT_EQ(seen.at("stranger"), SeenRecord{}.adding("x1", kT0));
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(watcher->seenRecord("PLAIN"), SeenRecord{}.adding("p1", kT0));
    EXPECT_FALSE(watcher->seenRecord("nobody").has_value());

    // Marked again later (watched again, or the user's mark): dated anew, a listed id at the newest end.
    EXPECT_TRUE(watcher->markSeen("show", "e1", kT0 + 60));
    EXPECT_TRUE(watcher->markSeen("plain", "p2", kT0 + 60));
    // Marking p1 again at a later time dates it anew and moves it after p2, giving the order p2,
    // p1.
    EXPECT_TRUE(watcher->markSeen("@PLAIN", "p1", kT0 + 120));
    EXPECT_EQ(watcher->seenRecord("show"), SeenRecord{}.movingMark("e1", kT0 + 60));
    const SeenRecord plain = SeenRecord{}.adding("p2", kT0 + 60).adding("p1", kT0 + 120);
    EXPECT_EQ(watcher->seenRecord("plain"), plain);
    EXPECT_EQ(plain.ids, (std::vector<std::string>{"p2", "p1"}));
    // Nothing to change: the same mark at the same instant, or nothing to mark.
    EXPECT_FALSE(watcher->markSeen("plain", "p1", kT0 + 120));
    EXPECT_FALSE(watcher->markSeen("plain", "", kT0 + 180));
    EXPECT_EQ(watcher->seenRecord("plain"), plain);
}

// restoreSeen writes its second argument only when the current record equals the third, and
// returns false when it does not match. A nullopt value removes the record.
TEST(WatcherBookkeeping, RestoreSeenOnlyOverAnUnchangedRecord) {
    WatcherInput in;
    in.channels = {channel("plain")};
    const auto watcher = in.make(noSite());
    const SeenRecord before = SeenRecord{}.adding("a", kT0);
    watcher->markSeen("plain", "a", kT0);
    // This second mark makes the stored record differ from `before`, so the restore below must
    // fail and leave both ids.
    watcher->markSeen("plain", "b", kT0 + 1);  // changed since `before` was read
    EXPECT_FALSE(watcher->restoreSeen("plain", std::nullopt, before));
    EXPECT_EQ(watcher->seenRecord("plain")->ids.size(), 2u);

    const std::optional<SeenRecord> current = watcher->seenRecord("plain");
    EXPECT_TRUE(watcher->restoreSeen("@plain", before, current));
    EXPECT_EQ(watcher->seenRecord("plain"), before);
    EXPECT_TRUE(watcher->restoreSeen("plain", std::nullopt, before));
    EXPECT_FALSE(watcher->seenRecord("plain").has_value());
    // Both absent counts as equal.
    EXPECT_TRUE(watcher->restoreSeen("other", std::nullopt, std::nullopt));
    // A key with nothing but spaces is refused, even though its record, being absent, would match
    // nullopt.
    EXPECT_FALSE(watcher->restoreSeen("  ", before, std::nullopt));
}

// Keys are normalized ("@Someone " becomes "someone"), and entries with an empty video id or an
// empty key are dropped. Each call replaces the whole map, so an empty one clears it.
TEST(WatcherBookkeeping, InProgressIsKeyedByChannelKey) {
    const auto watcher = WatcherInput{}.make(noSite());
    watcher->setInProgress({{"@Someone ", "v1"}, {"other", ""}, {"@", "v2"}});
    EXPECT_EQ(watcher->state().inProgress, (std::map<std::string, std::string>{{"someone", "v1"}}));
    watcher->setInProgress({});
    EXPECT_TRUE(watcher->state().inProgress.empty());
}

TEST(WatcherBookkeeping, SmallOperations) {
    WatcherInput in;
    in.channels = {channel("plain")};
    in.snapshots = {{"plain", live("plain", "v", kT0 - 60)}};
    const auto watcher = in.make(noSite());

    watcher->setUpcomingReminder(900);
    EXPECT_EQ(watcher->state().reminderLeadSeconds, 900);
    watcher->setUpcomingReminder(std::nullopt);
    EXPECT_FALSE(watcher->state().reminderLeadSeconds.has_value());

    auto other = noSite();
    watcher->setCatalog(other);
    EXPECT_EQ(watcher->currentCatalog(), other);

    // rememberUndatable keeps the latest time per id: "a" moves to kT0 + 10, while "b" keeps kT0.
    watcher->rememberUndatable({"a", "b"}, kT0);
    watcher->rememberUndatable({"a"}, kT0 + 10);
    EXPECT_EQ(watcher->state().undatableTabRows, (std::map<std::string, Date>{{"a", kT0 + 10}, {"b", kT0}}));

    WatchHistory::Entry entry("w1", "plain", std::nullopt, std::nullopt, std::nullopt, std::nullopt, kT0,
                              WatchHistory::Kind::live, std::nullopt);
    watcher->noteWatched(entry, kT0);
    EXPECT_TRUE(watcher->currentHistory().contains("w1"));

    // currentPollCaches must agree with each of the separate accessors.
    const Watcher::PollCaches caches = watcher->currentPollCaches();
    EXPECT_EQ(caches.snapshots, watcher->storedSnapshots());
    EXPECT_EQ(caches.streamSets, watcher->currentStreamSets());
    EXPECT_EQ(caches.liveStreamIds, watcher->currentLiveStreamIds());
    EXPECT_EQ(caches.episodeUploads, watcher->currentEpisodeUploads());
}

// offlineSnapshot builds an offline snapshot from the channel's handle, id and title. A handle
// "@@name" loses only one leading "@", giving "@name".
TEST(WatcherBookkeeping, OfflineSnapshotDropsOneLeadingAt) {
    FollowedChannel c = channel("name");
    c.channelId = "UCabcdefghijklmnopqrstuv";
    c.title = "Title";
    LiveSnapshot expected = LiveSnapshot::offline("name", c.channelId, c.title);
    EXPECT_EQ(Watcher::offlineSnapshot(c), expected);
    c.handle = "@@name";
    expected.channelHandle = "@name";
    EXPECT_EQ(Watcher::offlineSnapshot(c), expected);
}
