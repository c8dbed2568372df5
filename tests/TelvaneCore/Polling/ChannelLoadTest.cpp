/*
 * Runs loadChannel against a scripted FakeCatalog and checks the ChannelLoad it returns. The
 * checks cover which catalog calls were made, read from the fake's ordered call log, which streams
 * are kept, and how the discovery stamps, read ids, strike counts and flags come out. Each test
 * builds a request with requestFor and sets only the flags it exercises: force, pageDiscover,
 * reconcile, rescan, backstop or batch. The holdsStream and nextStrikeCounts helpers are checked
 * directly, and the last test runs a whole load inside a one-thread pool.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

#include "FakeCatalog.h"
#include "PollingTestSupport.h"
#include "TelvaneCore/Polling/ChannelLoad.h"

using namespace telvane;
using namespace telvane::testing;
using Ids = std::set<std::string>;

namespace {

// A function-local static, so it is built on first call and lives for the rest of the run; every
// test except the one-thread test hands this pool to loadChannel.
asio::thread_pool& testPool() {
    static asio::thread_pool pool(4);
    return pool;
}

// A live channel whose snapshot is `snapshot`, discovered 60 s ago (so not
// due for discovery unless forced or offline).
ChannelLoadRequest requestFor(const LiveSnapshot& snapshot, std::vector<LiveSnapshot> known = {}) {
    ChannelLoadRequest r;
    r.channel = ownChannel();
    r.snapshot = snapshot;
    r.knownStreams = std::move(known);
    // Tests that need a stale or absent stamp overwrite lastDiscover after this call, for example
    // with now - 7200 or std::nullopt.
    r.lastDiscover = now - 60;
    r.now = now;
    return r;
}

// Copies the channel's own handle, id and title, so the offline snapshot matches whatever channel
// the request carries, including one without an id.
LiveSnapshot offlineOf(const FollowedChannel& channel) {
    return LiveSnapshot::offline(channel.handle, channel.channelId, channel.title);
}

}  // namespace

TEST(ChannelLoad, HoldsStreamAndNextStrikeCounts) {
    LiveSnapshot dated{"c"};
    dated.actualEnd = now;
    // A snapshot with only a key holds no stream, while a bare snapshot that carries an actualEnd
    // date does.
    EXPECT_FALSE(holdsStream(LiveSnapshot{"c"}));
    EXPECT_TRUE(holdsStream(base("v00001")));
    EXPECT_TRUE(holdsStream(dated));

    const LiveTabStrikeChange::Counts current = {{"a", 1}, {"b", 1}};
    const auto computed = LiveTabStrikeChange::replacing({{"z", 1}});
    // Current counts are {a:1, b:1}. Computed counts that are not unchanged are returned as given.
    // An answered channel with unchanged counts resets to empty. No answer leaves everything
    // unchanged. Otherwise each answered id loses its count: {a, x} removes a, ignores the absent
    // x, and leaves {b:1}.
    const struct {
        const char* name;
        bool channelAnswered;
        Ids answered;
        LiveTabStrikeChange computed;
        LiveTabStrikeChange expected;
    } cases[] = {
        {"computed counts win", true, {"a"}, computed, computed},
        {"the channel answered", true, {"a"}, LiveTabStrikeChange::unchanged(), LiveTabStrikeChange::replacing({})},
        {"nothing answered", false, {}, LiveTabStrikeChange::unchanged(), LiveTabStrikeChange::unchanged()},
        {"answered ids lose their counts",
         false,
         {"a", "x"},
         LiveTabStrikeChange::unchanged(),
         LiveTabStrikeChange::replacing({{"b", 1}})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nextStrikeCounts(current, c.channelAnswered, c.answered, c.computed), c.expected) << c.name;
    }
}

TEST(ChannelLoad, DiscoveryThatFindsAStream) {
    FakeCatalog catalog;
    catalog.discoverAnswer = std::vector{liveStream("live01"), upcomingStream("up0001", 600)};
    // Forced discovery with page scraping allowed, starting from an offline snapshot and one stale
    // strike on old001.
    auto r = requestFor(offlineOf(ownChannel()));
    r.force = true;
    r.pageDiscover = true;
    r.strikes = {{"old001", 1}};
    const ChannelLoad load = loadChannel(testPool(), catalog, r);
    // A successful discovery is the only catalog call: no per-video refresh and no live-tab read
    // follow it.
    EXPECT_EQ(catalog.calls(), std::vector<std::string>{"discoverAll scrape"});
    EXPECT_EQ(load.key, "somechan");
    EXPECT_EQ(videoIds(load.streams), (std::vector<std::string>{"live01", "up0001"}));
    EXPECT_EQ(load.discovered, now);
    EXPECT_EQ(load.pageDiscovered, now);
    EXPECT_TRUE(load.confirmed);
    EXPECT_TRUE(load.playerAnswered);
    // Finding streams replaces the strike counts with an empty set, which clears old001.
    EXPECT_EQ(load.liveTabStrikes, LiveTabStrikeChange::replacing({}));
    EXPECT_EQ(load.readIds, (Ids{"live01", "up0001"}));
    EXPECT_FALSE(load.probeFailed);
    EXPECT_EQ(load.liveTab, LiveTabAnswer::notAsked());
    EXPECT_EQ(load.channel, ownChannel());
    EXPECT_FALSE(load.upload);
    EXPECT_FALSE(load.broadcasts);
}

// A missing lastDiscover makes discovery due without force, and the answer here is a bare snapshot
// with no stream.
TEST(ChannelLoad, DiscoveryOfNothingLeavesTheStrikesAlone) {
    FakeCatalog catalog;
    catalog.discoverAnswer = std::vector{LiveSnapshot{"somechan"}};
    auto r = requestFor(offlineOf(ownChannel()));
    r.lastDiscover = std::nullopt;
    const ChannelLoad load = loadChannel(testPool(), catalog, r);
    EXPECT_EQ(load.streams, std::vector{LiveSnapshot{"somechan"}});
    EXPECT_EQ(load.liveTabStrikes, LiveTabStrikeChange::unchanged());
    EXPECT_TRUE(load.readIds.empty());
    EXPECT_FALSE(load.confirmed);
    EXPECT_EQ(load.discovered, now);
    // Without pageDiscover in the request, only the plain discovery stamp moves.
    EXPECT_FALSE(load.pageDiscovered);
}

// An empty forced discovery does not take down a channel the request already holds as live: the
// known live and upcoming streams survive, unconfirmed, and the discovery stamp still moves to
// now.
TEST(ChannelLoad, ForcedDiscoveryOfNothingKeepsALiveChannel) {
    FakeCatalog catalog;
    catalog.discoverAnswer = std::vector{LiveSnapshot{"somechan"}};
    const LiveSnapshot live = liveStream("live01");
    auto r = requestFor(live, {live, upcomingStream("up0001")});
    r.force = true;
    const ChannelLoad load = loadChannel(testPool(), catalog, r);
    EXPECT_EQ(videoIds(load.streams), (std::vector<std::string>{"live01", "up0001"}));
    EXPECT_FALSE(load.confirmed);
    EXPECT_FALSE(load.playerAnswered);
    EXPECT_EQ(load.liveTabStrikes, LiveTabStrikeChange::unchanged());
    EXPECT_EQ(load.discovered, now);
}

// Discovery fails with probeUnavailable while the request also asks for a reconcile and a page
// scrape. The scripted live tab is never read.
TEST(ChannelLoad, ProbeUnavailableKeepsWhatIsHeldAndSkipsTheReconcile) {
    FakeCatalog catalog;
    catalog.discoverAnswer = std::unexpected(TelvaneError::probeUnavailable());
    catalog.liveTab = std::vector{liveStream("tab001")};
    const LiveSnapshot ended = endedStream("end001");
    auto r = requestFor(ended);
    r.lastDiscover = now - 7200;
    r.reconcile = true;
    r.pageDiscover = true;
    const ChannelLoad load = loadChannel(testPool(), catalog, r);
    EXPECT_EQ(catalog.calls(), std::vector<std::string>{"discoverAll scrape"});
    EXPECT_TRUE(load.probeFailed);
    EXPECT_FALSE(load.reconciled);
    EXPECT_FALSE(load.rescanned);
    // A failed probe keeps the previous stamp rather than moving it to now.
    EXPECT_EQ(load.discovered, now - 7200);
    EXPECT_FALSE(load.pageDiscovered);
    // The held ended snapshot is shown as compactPollStreams shows it.
    EXPECT_EQ(videoIds(load.streams), std::vector<std::string>{"end001"});
}

// A non-probe discovery error keeps held live or upcoming streams. The rows expecting "-" are the
// ones holding only an offline or ended snapshot.
TEST(ChannelLoad, OtherDiscoveryErrorsKeepALiveOrUpcomingChannel) {
    const LiveSnapshot live = liveStream("live01");
    const LiveSnapshot upcoming = upcomingStream("up0001", 600);
    const struct {
        const char* name;
        LiveSnapshot snapshot;
        std::vector<LiveSnapshot> known;
        std::vector<std::string> expected;
    } cases[] = {
        {"live snapshot, known streams", live, {live, upcoming}, {"live01", "up0001"}},
        {"live snapshot alone", live, {}, {"live01"}},
        {"upcoming snapshot", upcoming, {upcoming}, {"up0001"}},
        {"nothing held", offlineOf(ownChannel()), {}, {"-"}},
        {"only an ended stream held", endedStream("end001"), {endedStream("end001")}, {"-"}},
    };
    for (const auto& c : cases) {
        FakeCatalog catalog;
        catalog.discoverAnswer = std::unexpected(TelvaneError::network("HTTP 500"));
        auto r = requestFor(c.snapshot, c.known);
        r.force = true;
        const ChannelLoad load = loadChannel(testPool(), catalog, r);
        EXPECT_EQ(videoIds(load.streams), c.expected) << c.name;
        EXPECT_FALSE(load.probeFailed) << c.name;
        // The error leaves the stamp requestFor set, and unlike probeUnavailable it does not set
        // probeFailed.
        EXPECT_EQ(load.discovered, now - 60) << c.name;
        EXPECT_FALSE(load.confirmed) << c.name;
    }
}

// The batch has an entry for each known id, so no per-video refresh is needed. old001 is ended in
// the batch and so lands in apiEnded. The rescan then reads the live tab, whose answer of live01
// and tab001 becomes the stream list.
TEST(ChannelLoad, RefreshFromABatchCoveringEveryIdThenRescan) {
    FakeCatalog catalog;
    catalog.liveTab = std::vector{liveStream("live01"), liveStream("tab001")};
    const LiveSnapshot live = liveStream("live01");
    const LiveSnapshot old = liveStream("old001");
    auto r = requestFor(live, {live, old});
    r.batch = LiveStatusBatch({{"live01", {LiveStatusBatch::State::live, ownId, {}, now - 600, {}}},
                               {"old001", {LiveStatusBatch::State::ended, ownId, {}, now - 9000, now - 100}}},
                              {});
    r.rescan = true;
    const ChannelLoad load = loadChannel(testPool(), catalog, r);
    EXPECT_EQ(catalog.calls(), std::vector<std::string>{"liveTab"});  // no per-video call
    EXPECT_EQ(videoIds(load.streams), (std::vector<std::string>{"live01", "tab001"}));
    EXPECT_EQ(load.apiEnded, Ids{"old001"});
    EXPECT_TRUE(load.rescanned);
    EXPECT_EQ(load.liveTab, LiveTabAnswer::answered(catalog.liveTab));
    // Read ids are the union of the batch ids and the live-tab ids.
    EXPECT_EQ(load.readIds, (Ids{"live01", "old001", "tab001"}));
    EXPECT_EQ(load.liveTabStrikes, LiveTabStrikeChange::replacing({}));
    // Discovery was not due and not forced, so the stamp set by requestFor stands.
    EXPECT_EQ(load.discovered, now - 60);
}

// Without a batch, the fan-out first asks whether refreshing is walled and then refreshes each
// known id. A rescan was asked for, but only an upcoming stream is held, so the live tab is never
// read.
TEST(ChannelLoad, NoRescanWithoutALiveStreamOrTheBatch) {
    FakeCatalog catalog;
    const LiveSnapshot upcoming = upcomingStream("up0001", 600);
    catalog.refreshAnswers.emplace("up0001", upcoming);
    auto r = requestFor(upcoming, {upcoming});
    r.rescan = true;
    const ChannelLoad load = loadChannel(testPool(), catalog, r);
    EXPECT_EQ(catalog.calls(), (std::vector<std::string>{"walled?", "refresh up0001"}));
    EXPECT_FALSE(load.rescanned);
    EXPECT_EQ(load.readIds, Ids{"up0001"});  // answered ids are read ids
    EXPECT_EQ(load.liveTabStrikes, LiveTabStrikeChange::replacing({}));
}

// With the refresh fan-out walled, the backstop runs a plain discovery instead. The fake's default
// answer is an empty list, yet the stamp still moves to now and the held upcoming stream is kept.
TEST(ChannelLoad, BackstopStampsTheDiscoveryEvenWhenItFindsNothing) {
    FakeCatalog catalog;
    catalog.walled = true;
    const LiveSnapshot upcoming = upcomingStream("up0001", 600);
    auto r = requestFor(upcoming, {upcoming});
    r.backstop = true;
    const ChannelLoad load = loadChannel(testPool(), catalog, r);
    EXPECT_EQ(catalog.calls(), (std::vector<std::string>{"walled?", "discoverAll"}));
    EXPECT_EQ(load.discovered, now);
    EXPECT_EQ(videoIds(load.streams), std::vector<std::string>{"up0001"});
    EXPECT_EQ(load.liveTabStrikes, LiveTabStrikeChange::unchanged());
}

// An offline channel with a walled fan-out reconciles through the live tab. Only an upcoming
// stream on the tab becomes a stream and moves the discovery stamp. An ended-only tab and an
// unreadable tab (nullopt) both leave "-" and the stamp at now - 60.
TEST(ChannelLoad, OfflineReconcile) {
    const struct {
        const char* name;
        std::optional<std::vector<LiveSnapshot>> tab;
        std::vector<std::string> streams;
        std::optional<Date> discovered;
    } cases[] = {
        {"the tab shows an upcoming stream", std::vector{upcomingStream("up0001", 600)}, {"up0001"}, now},
        {"the tab shows nothing on", std::vector{endedStream("end001")}, {"-"}, now - 60},
        {"the tab is unreadable", std::nullopt, {"-"}, now - 60},
    };
    for (const auto& c : cases) {
        FakeCatalog catalog;
        catalog.walled = true;
        catalog.liveTab = c.tab;
        auto r = requestFor(offlineOf(ownChannel()));
        r.lastDiscover = now - 60;
        r.reconcile = true;
        const ChannelLoad load = loadChannel(testPool(), catalog, r);
        EXPECT_EQ(videoIds(load.streams), c.streams) << c.name;
        EXPECT_TRUE(load.reconciled) << c.name;
        EXPECT_TRUE(load.rescanned) << c.name;
        EXPECT_EQ(load.discovered, c.discovered) << c.name;
        // The recorded live-tab answer is whatever the tab returned, including nullopt.
        EXPECT_EQ(load.liveTab, LiveTabAnswer::answered(c.tab)) << c.name;
    }
}

// Found streams are kept only when they belong to the request's channel. A stream tagged otherId
// is dropped, and a channel without an id keeps nothing, even live01.
TEST(ChannelLoad, TheChannelFilterDropsOtherChannelsVideos) {
    const struct {
        const char* name;
        FollowedChannel channel;
        std::vector<LiveSnapshot> found;
        std::vector<std::string> expected;
    } cases[] = {
        {"another channel's stream", ownChannel(), {liveStream("live01"), liveStream("foreign", otherId)}, {"live01"}},
        {"a channel without id", channelWithoutId(), {liveStream("live01")}, {"-"}},
    };
    for (const auto& c : cases) {
        FakeCatalog catalog;
        catalog.discoverAnswer = c.found;
        auto r = requestFor(offlineOf(c.channel));
        r.channel = c.channel;
        r.force = true;
        EXPECT_EQ(videoIds(loadChannel(testPool(), catalog, r).streams), c.expected) << c.name;
    }
}

// A load running on a one-thread pool fans its re-reads out onto that pool.
TEST(ChannelLoad, ALoadOnAOneThreadPoolFinishesItsFanOut) {
    // The load itself runs on this pool's only thread, so its six refreshes cannot get a second
    // thread. The test passes only if the load finishes without waiting for pool work that could
    // never start.
    asio::thread_pool pool(1);
    FakeCatalog catalog;
    std::vector<LiveSnapshot> known;
    for (const char* id : {"live01", "live02", "live03", "live04", "live05", "live06"}) {
        known.push_back(liveStream(id));
        catalog.refreshAnswers.emplace(id, liveStream(id));
    }
    const auto r = requestFor(known.front(), known);
    std::promise<ChannelLoad> done;
    auto result = done.get_future();
    asio::post(pool, [&] { done.set_value(loadChannel(pool, catalog, r)); });
    // The 20-second bound turns a stuck load into a failure instead of a hung test run.
    ASSERT_EQ(result.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(videoIds(result.get().streams), videoIds(known));
    // A peak of one in-flight refresh shows the six refreshes ran one after another.
    EXPECT_EQ(catalog.maxInFlight(), 1);
    // Joins the pool while the promise, request and catalog that the posted lambda captures by
    // reference are still alive.
    pool.join();
}
