/*
 * Exercises Watcher::mergeLiveRow, which folds one channel's optional ChannelLoad into the held
 * per-channel maps and returns the row to show along with what was held before. The LiveMerge
 * fixture builds a watcher with one channel in the "live" group and installs a FakeCatalog. It
 * also locks its own mutex for each merge, because the merge is handed that lock. Tests seed state
 * maps directly, merge, then read both the returned row and the maps. A separate test uses a
 * catalog hook to show the merge letting the lock go while it asks the site.
 */
#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include "MergeTestSupport.h"
#include "TelvaneCore/Polling/FakeCatalog.h"
#include "TelvaneCore/Polling/PollPolicy.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane::testing {
namespace {

class LiveMerge : public ::testing::Test {
protected:
    FollowedChannel channel = channelIn("live");
    std::unique_ptr<Watcher> w = makeWatcher({channel});
    // Reference into the watcher's state, used both to seed maps and to inspect them after a
    // merge.
    Watcher::State& st = w->state();
    std::shared_ptr<FakeCatalog> catalog = std::make_shared<FakeCatalog>();
    std::mutex mutex;

    // Installed before any test body so every site call the merge makes lands in the fake and can
    // be counted.
    void SetUp() override { st.catalog = catalog; }

    // Holds the fixture mutex for the call; mergeLiveRow takes the lock by reference so it can
    // release and retake it around site calls.
    Watcher::LiveRowMerge merge(const ChannelLoad* load) {
        std::unique_lock lock(mutex);
        return w->mergeLiveRow(channel, load, now, lock);
    }
};

// With no load and nothing held, the merge writes the offline snapshot into both streamSets and
// snapshots and asks the catalog nothing.
TEST_F(LiveMerge, AChannelWithNothingHeldGetsAnOfflineRow) {
    const auto m = merge(nullptr);
    const LiveSnapshot offline = Watcher::offlineSnapshot(channel);
    EXPECT_EQ(m.previous, offline);
    EXPECT_FALSE(m.wasConfirmed);
    EXPECT_EQ(m.row.snapshot, offline);
    EXPECT_EQ(m.row.phase, StreamPhase::offline);
    EXPECT_EQ(m.row.streams, std::vector<LiveSnapshot>{offline});
    EXPECT_EQ(m.row.watchURL, std::nullopt);
    EXPECT_EQ(m.row.unseenCount, 0);
    EXPECT_EQ(st.streamSets[chanKey], std::vector<LiveSnapshot>{offline});
    EXPECT_EQ(st.snapshots[chanKey], offline);
    EXPECT_TRUE(catalog->calls().empty());
}

// wasConfirmed reports the state before this merge, while the row already carries the load's
// confirmation. The live id is also recorded as a known stream for the channel.
TEST_F(LiveMerge, ALiveLoadBecomesTheRowAndItsConfirmationCountsAtOnce) {
    ChannelLoad load = loadOf({liveStream("l")});
    load.confirmed = true;
    const auto m = merge(&load);
    EXPECT_FALSE(m.wasConfirmed);
    EXPECT_TRUE(m.row.confirmed);
    EXPECT_EQ(m.row.phase, StreamPhase::live);
    EXPECT_EQ(m.row.snapshot.videoId, "l");
    EXPECT_EQ(m.row.watchURL, YouTubeURL::watchURL("l"));
    EXPECT_EQ(videoIds(st.streamSets[chanKey]), (std::vector<std::string>{"l"}));
    EXPECT_TRUE(st.liveStreamIds.isKnownStream("l", chanKey));

    // The next merge starts from the confirmation and the live snapshot.
    const auto again = merge(nullptr);
    EXPECT_TRUE(again.wasConfirmed);
    EXPECT_EQ(again.previous.videoId, "l");
}

// applyLoadEvidence copies what a load observed into the per-channel maps; the second half shows
// that merge applies the same evidence.
TEST_F(LiveMerge, TheLoadsEvidenceLandsInTheMaps) {
    st.liveTabStrikes[chanKey] = {{"x", 1}};
    st.lastDiscover[chanKey] = now - 999;
    ChannelLoad load = loadOf({});
    load.playerAnswered = true;
    load.discovered = now - 5;
    load.pageDiscovered = now - 6;
    load.probeFailed = true;
    load.rescanned = true;
    load.undatable = {"u1"};
    w->applyLoadEvidence(&load, chanKey, now);
    // playerAnswered stamps the time passed to the call, not any time from the load.
    EXPECT_EQ(st.lastReadableLiveAnswer[chanKey], now);
    EXPECT_EQ(st.lastDiscover[chanKey], now - 5);
    EXPECT_EQ(st.lastPageDiscover[chanKey], now - 6);
    EXPECT_TRUE(st.probeFailed[chanKey]);
    // A load carrying no strike change leaves the held counts as they were.
    EXPECT_EQ(st.liveTabStrikes[chanKey], (LiveTabStrikeChange::Counts{{"x", 1}}));  // unchanged

    // An unset discovered time leaves lastDiscover alone. A false probeFailed is written through,
    // and an empty replacing change erases the channel's strikes entirely.
    load.discovered.reset();
    load.probeFailed = false;
    load.liveTabStrikes = LiveTabStrikeChange::replacing({});
    merge(&load);
    EXPECT_EQ(st.lastDiscover[chanKey], now - 5);
    EXPECT_FALSE(st.probeFailed[chanKey]);
    EXPECT_FALSE(st.liveTabStrikes.contains(chanKey));
    EXPECT_EQ(st.lastConcurrentRescan[chanKey], now);
    // Undatable rows are keyed by video id rather than channel, stamped with the merge time.
    EXPECT_EQ(st.undatableTabRows["u1"], now);

    // A null load changes nothing, so the answer stamp stays at now.
    w->applyLoadEvidence(nullptr, chanKey, now + 1);
    EXPECT_EQ(st.lastReadableLiveAnswer[chanKey], now);
}

// Every case starts from a stamp 100 s old. A reconciled load moves it to now. A load showing
// nothing or only an undated upcoming stream keeps it. A dated upcoming or live stream erases it.
TEST_F(LiveMerge, TheOfflineReconcileDateFollowsTheLoad) {
    LiveSnapshot undated = upcomingStream("u", 600);
    undated.upcomingSince = now - 60;
    const struct {
        const char* name;
        std::vector<LiveSnapshot> streams;
        bool reconciled;
        std::optional<Date> after;
    } cases[] = {
        {"reconciled", {base("x")}, true, now},
        {"only an undated upcoming stream", {undated}, false, now - 100},
        {"a dated upcoming stream", {upcomingStream("d", 600)}, false, std::nullopt},
        {"a live stream", {liveStream("l")}, false, std::nullopt},
        {"nothing on", {base("x")}, false, now - 100},
    };
    for (const auto& c : cases) {
        st.lastOfflineReconcile[chanKey] = now - 100;
        ChannelLoad load = loadOf(c.streams);
        load.reconciled = c.reconciled;
        merge(&load);
        const auto it = st.lastOfflineReconcile.find(chanKey);
        EXPECT_EQ(it == st.lastOfflineReconcile.end() ? std::nullopt : std::optional<Date>(it->second), c.after)
            << c.name;
    }
}

// An upload whose id matches the live stream in the same load is refused: the held episode stays,
// the next upload check moves to now plus the channel's daily delay, and one catalog line is
// logged.
TEST_F(LiveMerge, AnUploadThatIsTheChannelsOwnStreamIsNotAnEpisode) {
    LogCapture logs;
    st.episodeUploads[chanKey] = upload("held");
    ChannelLoad load = loadOf({liveStream("l")});
    load.uploadAsked = true;
    load.upload = upload("l");
    merge(&load);
    EXPECT_EQ(st.episodeUploads[chanKey].videoId, "held");
    EXPECT_EQ(st.episodesDue[chanKey], now + PollPolicy::dailyUploadDelay(chanKey));
    EXPECT_EQ(logs.messages("catalog"),
              std::vector<std::string>{"episodes: l is somechan's own stream, not an episode"});

    // A different id is accepted and replaces the held episode.
    load.upload = upload("ep");
    merge(&load);
    EXPECT_EQ(st.episodeUploads[chanKey].videoId, "ep");
    // A load that asked and found nothing leaves the held episode alone, as does one that did not ask.
    load.upload.reset();
    merge(&load);
    load.uploadAsked = false;
    load.upload = upload("other");
    merge(&load);
    EXPECT_EQ(st.episodeUploads[chanKey].videoId, "ep");
}

TEST_F(LiveMerge, AWaitingRoomStreamIsOverWhenAgedOrSuperseded) {
    LiveSnapshot waiting = upcomingStream("w", 600);
    waiting.upcomingSince = now - 60;
    // The remembered first sighting moves the stamp back.
    st.liveStreamIds.record({"w"}, chanKey, now - 5401);
    {
        LogCapture logs;
        // The aged verdict comes from the sighting recorded 5401 s back, not from the 60 s
        // upcomingSince on the snapshot.
        ChannelLoad load = loadOf({waiting});
        merge(&load);
        EXPECT_EQ(logs.messages("catalog"), std::vector<std::string>{"waiting room: w on somechan is over — aged"});
        // Nothing else is on: the stream set holds the blank the expired stream became.
        ASSERT_EQ(st.streamSets[chanKey].size(), 1u);
        EXPECT_EQ(st.streamSets[chanKey][0].videoId, std::nullopt);
        EXPECT_EQ(st.snapshots[chanKey].videoId, std::nullopt);
    }
    {
        LogCapture logs;
        LiveSnapshot fresh = waiting;
        fresh.videoId = "f";
        // The new id has no remembered sighting, so its own 600 s stamp is the one that counts.
        fresh.upcomingSince = now - 600;
        LiveSnapshot started = liveStream("l");
        started.actualStart = now - 300;  // after "f" began to wait
        // Only the live stream is kept once a stream that started after "f" began waiting is in
        // the load.
        ChannelLoad load = loadOf({fresh, started});
        merge(&load);
        EXPECT_EQ(logs.messages("catalog"),
                  std::vector<std::string>{"waiting room: f on somechan is over — superseded"});
        EXPECT_EQ(videoIds(st.streamSets[chanKey]), (std::vector<std::string>{"l"}));
    }
}

// An ended broadcast held in snapshots keeps showing when the load has nothing on. An ended row
// with a publishedAt, or a held live snapshot, is not kept, and the row drops to an offline blank.
TEST_F(LiveMerge, AQuietChannelKeepsShowingItsLastEndedBroadcast) {
    const struct {
        const char* name;
        LiveSnapshot stored;
        bool kept;
        StreamPhase phase;
    } cases[] = {
        {"ended broadcast", endedStream("e"), true, StreamPhase::ended},
        {"ended upload row",
         [] {
             LiveSnapshot s = endedStream("e");
             s.publishedAt = now - 7200;
             return s;
         }(),
         false, StreamPhase::offline},
        {"still live", liveStream("e"), false, StreamPhase::offline},
    };
    for (const auto& c : cases) {
        st.snapshots[chanKey] = c.stored;
        ChannelLoad load = loadOf({base("nothing")});
        // Clearing the id turns the only loaded stream into a nothing-on blank.
        load.streams[0].videoId.reset();
        const auto m = merge(&load);
        EXPECT_EQ(m.row.phase, c.phase) << c.name;
        EXPECT_EQ(m.row.snapshot.videoId == std::optional<std::string>("e"), c.kept) << c.name;
        if (c.kept) {
            EXPECT_EQ(st.streamSets[chanKey], std::vector<LiveSnapshot>{c.stored}) << c.name;
            EXPECT_EQ(m.row.streams, std::vector<LiveSnapshot>{c.stored}) << c.name;
            EXPECT_EQ(m.row.watchURL, YouTubeURL::watchURL("e")) << c.name;
        } else {
            EXPECT_EQ(st.streamSets[chanKey].size(), 1u) << c.name;
            EXPECT_EQ(st.streamSets[chanKey][0].videoId, std::nullopt) << c.name;
            EXPECT_EQ(m.row.watchURL, std::nullopt) << c.name;
        }
    }
}

// Pins when the row's channel title comes from the shown stream. With a known channel id, the
// video or quiet row must carry that same id, and a quiet row with no id also counts. With no id,
// only a quiet row lends its title. A malformed id acts like none for videos. A followed channel
// with its own title keeps it.
TEST_F(LiveMerge, TheRowTakesTheShownStreamsTitleOnlyWhenItIsTheChannels) {
    LiveSnapshot foreign = liveStream("l", otherId);
    foreign.channelTitle = "Other";
    LiveSnapshot own = liveStream("l");
    own.channelTitle = "Own";
    LiveSnapshot quietOwn = LiveSnapshot::offline("somechan", ownId, "Own");
    LiveSnapshot quietBare = LiveSnapshot::offline("somechan", std::nullopt, "Own");
    LiveSnapshot quietForeign = LiveSnapshot::offline("somechan", otherId, "Other");
    const std::optional<std::string> none;
    const struct {
        const char* name;
        std::optional<std::string> channelId;
        LiveSnapshot shown;
        std::optional<std::string> title;
    } cases[] = {
        {"id known, own video", ownId, own, "Own"},
        {"id known, foreign video", ownId, foreign, none},
        {"id known, quiet with own id", ownId, quietOwn, "Own"},
        {"id known, quiet without id", ownId, quietBare, "Own"},
        {"id known, quiet with another id", ownId, quietForeign, none},
        {"id unknown, video", none, own, none},
        {"id unknown, quiet", none, quietForeign, "Other"},
        {"id malformed, video", std::string("UCshort"), own, none},
    };
    for (const auto& c : cases) {
        // The fixture's channel member is replaced per case; merge reads that member on each call.
        channel = FollowedChannel("somechan", std::nullopt, std::nullopt, 0, "live");
        channel.channelId = c.channelId;  // set after the constructor, which would drop a malformed one
        ChannelLoad load = loadOf({c.shown});
        const auto m = merge(&load);
        EXPECT_EQ(m.row.channel.title, c.title) << c.name;
    }
    // An explicit title on the followed channel wins even against a foreign video.
    channel = FollowedChannel("somechan", ownId, std::string("Mine"), 0, "live");
    ChannelLoad load = loadOf({foreign});
    EXPECT_EQ(merge(&load).row.channel.title, "Mine");
}

// The held unseen episode is appended to the row's streams after the broadcast but never stored in
// streamSets. The row's snapshot and phase still come from the upcoming stream.
TEST_F(LiveMerge, AnUnseenEpisodeOfTheEpisodesGroupEndsTheRowsStreams) {
    channel = channelIn("live", "shows");
    st.episodeUploads[chanKey] = upload("ep");
    ChannelLoad load = loadOf({upcomingStream("u", 600)});
    auto m = merge(&load);
    EXPECT_EQ(videoIds(m.row.streams), (std::vector<std::string>{"u", "ep"}));
    EXPECT_EQ(m.row.snapshot.videoId, "u");
    EXPECT_EQ(m.row.phase, StreamPhase::upcoming);
    EXPECT_EQ(videoIds(st.streamSets[chanKey]), (std::vector<std::string>{"u"}));

    // Once marked seen, the episode no longer joins the row.
    st.seen[chanKey] = seenIds({"ep"});
    m = merge(&load);
    EXPECT_EQ(videoIds(m.row.streams), (std::vector<std::string>{"u"}));
}

// Without a load the row is rebuilt from the held streams, and nextPoll is the time left until
// nextDue: 77 s here, with nextDue itself untouched.
TEST_F(LiveMerge, AChannelThatWasNotDueIsRebuiltFromItsHeldStreams) {
    st.streamSets[chanKey] = {liveStream("a"), upcomingStream("b", 3000)};
    st.snapshots[chanKey] = liveStream("a");
    st.nextDue[chanKey] = now + 77;
    const auto m = merge(nullptr);
    EXPECT_EQ(videoIds(st.streamSets[chanKey]), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(m.row.snapshot.videoId, "a");
    EXPECT_EQ(m.row.nextPoll, 77);
    EXPECT_EQ(st.nextDue[chanKey], now + 77);
}

// A catalog whose live tab runs a step of the test while the merge waits on it.
class WaitingCatalog final : public CatalogClient {
public:
    // Runs inside enumerateLiveStreamsFree, that is, while the merge is waiting on the site.
    std::function<void()> whileAsked;

    // The other catalog calls answer at once: resolve echoes the channel, discover reports offline
    // and refresh fails with missingVideo.
    CatalogResult<FollowedChannel> resolve(const FollowedChannel& c) override { return c; }
    CatalogResult<LiveSnapshot> discover(const FollowedChannel& c) override { return LiveSnapshot::offline(c.handle); }
    CatalogResult<LiveSnapshot> refresh(const std::string&, const FollowedChannel&) override {
        return std::unexpected(TelvaneError::missingVideo());
    }
    std::optional<std::vector<LiveSnapshot>> enumerateLiveStreamsFree(const FollowedChannel&) override {
        if (whileAsked) whileAsked();
        // No enumeration result, so the merge continues with the load it was given.
        return std::nullopt;
    }
};

// The hook checks the lock is released during the site call and edits state as another thread
// might. After the merge the lock is held again and the row reflects those edits. wasConfirmed
// still reports the value read before the lock was let go.
TEST(LiveMergeWait, TheLockIsLetGoWhileTheSiteIsAskedAndTheMapsAreReadAfresh) {
    const FollowedChannel channel = channelIn("live", "shows");
    auto waiting = std::make_shared<WaitingCatalog>();
    auto w = makeWatcher({channel}, waiting);
    Watcher::State& st = w->state();
    st.episodeUploads[chanKey] = upload("ep");

    std::mutex mutex;
    std::unique_lock lock(mutex);
    bool asked = false;
    waiting->whileAsked = [&] {
        asked = true;
        EXPECT_FALSE(lock.owns_lock());
        // What other operations do meanwhile: the episode is seen, the stream confirmed.
        st.seen[chanKey] = seenIds({"ep"});
        st.confirmedLive.insert(chanKey);
    };
    ChannelLoad load = loadOf({liveStream("l")});
    const auto m = w->mergeLiveRow(channel, &load, now, lock);
    ASSERT_TRUE(asked);
    EXPECT_TRUE(lock.owns_lock());
    EXPECT_FALSE(m.wasConfirmed);
    EXPECT_TRUE(m.row.confirmed);
    EXPECT_EQ(videoIds(m.row.streams), (std::vector<std::string>{"l"}));
}

// The lookup reads liveStreamIds each time it is called, so a sighting recorded after the first
// call shows up in the second.
TEST_F(LiveMerge, FirstSeenLookupReadsTheMemoryWhenCalled) {
    EXPECT_EQ(w->firstSeenLookup(channel, "v"), std::nullopt);
    st.liveStreamIds.record({"v"}, chanKey, now - 30);
    EXPECT_EQ(w->firstSeenLookup(channel, "v"), now - 30);
}

}  // namespace
}  // namespace telvane::testing
