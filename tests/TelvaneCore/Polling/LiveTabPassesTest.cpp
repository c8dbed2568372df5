/*
 * Checks the live-tab passes. addLiveTabStreams adds the streams a channel's live tab shows that
 * the caller does not know yet. reconcileOffline checks a probe's "offline" verdict against that
 * tab. scheduleBackstop puts live streams found by discovery in place of held upcoming rows. Each
 * test gives a FakeCatalog canned answers, runs one pass and checks the result, the captured log
 * lines and catalog.calls(), which lists every request the pass made. A LiveTabAnswer passed from
 * one pass to the next holds the single tab read, so a later pass in the same tick reuses it
 * instead of asking again.
 */
#include <gtest/gtest.h>

#include <asio/thread_pool.hpp>

#include "FakeCatalog.h"
#include "PollingTestSupport.h"
#include "TelvaneCore/Polling/LiveTabPasses.h"
#include "TelvaneCore/Support/TelLog.h"

using namespace telvane;
using namespace telvane::testing;

namespace {

using Ids = std::set<std::string>;

// Runs addLiveTabStreams from a fresh notAsked answer, so every call reads the tab exactly once.
// Known and undatable ids default to empty, and the channel defaults to ownChannel().
LiveTabAdditions addFromTab(FakeCatalog& catalog, const Ids& known = {}, const Ids& undatable = {},
                            const FollowedChannel& channel = ownChannel()) {
    // A function-local static, built on first use and shared by every call, so each case does not
    // start its own threads.
    static asio::thread_pool pool(2);
    LiveTabAnswer liveTab = LiveTabAnswer::notAsked();
    return addLiveTabStreams(pool, liveTab, known, undatable, catalog, channel, now);
}

}  // namespace

TEST(LiveTabPasses, AddsTheChannelsNewStreamsFromTheTab) {
    const struct {
        const char* name;
        std::vector<LiveSnapshot> tab;
        Ids known;
        Ids undatable;
        FollowedChannel channel;
        std::vector<std::string> added;
    } cases[] = {
        {"a known id", {liveStream("known1")}, {"known1"}, {}, ownChannel(), {}},
        {"the same new stream twice", {liveStream("new001"), liveStream("new001")}, {}, {}, ownChannel(), {"new001"}},
        {"another channel's stream", {liveStream("new001", otherId)}, {}, {}, ownChannel(), {}},
        {"a channel without id", {liveStream("new001")}, {}, {}, channelWithoutId(), {}},
        {"an undatable id listed live", {liveStream("undat1")}, {}, {"undat1"}, ownChannel(), {"undat1"}},
        {"ended and offline rows", {endedStream("end001"), base("off001")}, {}, {}, ownChannel(), {}},
        {"a future upcoming row", {upcomingStream("up0001", 600)}, {}, {}, ownChannel(), {"up0001"}},
        {"live first, then upcoming",
         {upcomingStream("up0001", 600), liveStream("new001")},
         {},
         {},
         ownChannel(),
         {"new001", "up0001"}},
        {"an uploaded video",
         [] {
             // The same upcoming row as above, but with publishedAt set; the case expects it to be
             // left out, not added as upcoming.
             auto s = upcomingStream("up0001", 600);
             s.publishedAt = now;
             return std::vector{s};
         }(),
         {},
         {},
         ownChannel(),
         {}},
    };
    // Each case gets a fresh catalog, so calls() holds only that case's requests.
    for (const auto& c : cases) {
        FakeCatalog catalog;
        catalog.liveTab = c.tab;
        const auto additions = addFromTab(catalog, c.known, c.undatable, c.channel);
        // The order is checked too: live rows come before upcoming rows even when the tab lists
        // the upcoming one first.
        EXPECT_EQ(videoIds(additions.added), c.added) << c.name;
        // addedIds must hold exactly the ids of the added rows, with the duplicate "new001"
        // appearing once.
        EXPECT_EQ(additions.addedIds, Ids(c.added.begin(), c.added.end())) << c.name;
        EXPECT_EQ(catalog.calls(), std::vector<std::string>{"liveTab"}) << c.name;  // no re-read needed
    }
}

// known1 is skipped without a log line, and each added row gets one catalog line that names its
// kind in parentheses.
TEST(LiveTabPasses, LogsEachAddedStream) {
    FakeCatalog catalog;
    catalog.liveTab = std::vector{liveStream("known1"), liveStream("new001"), upcomingStream("up0001", 600)};
    LogCapture capture;
    (void)addFromTab(catalog, {"known1"});
    EXPECT_EQ(capture.messages("catalog"),
              (std::vector<std::string>{"live batch: new001 (live) is new on somechan — added from the live tab",
                                        "live batch: up0001 (upcoming) is new on somechan — added from the live tab"}));
}

// An upcoming row whose start has already passed (overdue is 60 s late) is refreshed before it may
// be added. A failed refresh adds nothing and passes the undatable set through as given. A refresh
// showing the stream 5 h late drops it. One showing it 60 s late adds it. One showing no start
// records the id as undatable. A row that is already undatable is skipped with no refresh request.
TEST(LiveTabPasses, UpcomingRowsAreVerifiedBeforeTheyAreAdded) {
    const LiveSnapshot overdue = upcomingStream("due001", -60);
    LiveSnapshot confirmedUndated = undatedStream("due001");
    const struct {
        const char* name;
        LiveSnapshot row;
        Ids undatable;
        std::optional<LiveSnapshot> fresh;
        std::vector<std::string> calls;
        std::vector<std::string> added;
        Ids undatableOut;
    } cases[] = {
        {"refresh fails", overdue, {"keep01"}, std::nullopt, {"liveTab", "refresh due001"}, {}, {"keep01"}},
        {"refresh confirms 5 h overdue",
         overdue,
         {},
         upcomingStream("due001", -5 * 3600),
         {"liveTab", "refresh due001"},
         {},
         {}},
        {"refresh confirms on time",
         overdue,
         {},
         upcomingStream("due001", -60),
         {"liveTab", "refresh due001"},
         {"due001"},
         {}},
        {"refresh confirms undated", overdue, {}, confirmedUndated, {"liveTab", "refresh due001"}, {}, {"due001"}},
        {"undatable upcoming row is skipped",
         undatedStream("due001"),
         {"due001"},
         std::nullopt,
         {"liveTab"},
         {},
         {"due001"}},
    };
    for (const auto& c : cases) {
        FakeCatalog catalog;
        catalog.liveTab = std::vector{c.row};
        // Only cases with a fresh answer register one; "refresh fails" relies on there being none
        // registered for due001.
        if (c.fresh) catalog.refreshAnswers.emplace("due001", *c.fresh);
        const auto additions = addFromTab(catalog, {}, c.undatable);
        EXPECT_EQ(catalog.calls(), c.calls) << c.name;
        EXPECT_EQ(videoIds(additions.added), c.added) << c.name;
        EXPECT_EQ(additions.undatableIds, c.undatableOut) << c.name;
    }
}

// The fake has no liveTab set, so the read yields an unreadable answer. Nothing is added, the
// undatable ids come back unchanged, and the cached answer becomes answered(nullopt).
TEST(LiveTabPasses, AnUnreadableTabAddsNothingAndIsNotAskedAgain) {
    asio::thread_pool pool(1);
    FakeCatalog catalog;
    LiveTabAnswer liveTab = LiveTabAnswer::notAsked();
    const auto additions = addLiveTabStreams(pool, liveTab, {}, {"u00001"}, catalog, ownChannel(), now);
    EXPECT_TRUE(additions.added.empty());
    EXPECT_EQ(additions.undatableIds, Ids{"u00001"});
    EXPECT_EQ(liveTab, LiveTabAnswer::answered(std::nullopt));
    // reconcileOffline reuses the cached unreadable answer. With nothing to read it cannot
    // contradict the probe, so it returns nothing, and calls() shows no second tab request.
    EXPECT_FALSE(reconcileOffline(pool, liveTab, {}, {}, catalog, ownChannel(), now));
    EXPECT_EQ(catalog.calls(), std::vector<std::string>{"liveTab"});
}

// add and reconcile share one LiveTabAnswer. The upcoming row read by the first pass is enough for
// reconcile to return the tab, and only one liveTab request is made.
TEST(LiveTabPasses, AddThenReconcileReadTheTabOnce) {
    asio::thread_pool pool(1);
    FakeCatalog catalog;
    catalog.liveTab = std::vector{upcomingStream("up0001", 600)};
    LiveTabAnswer liveTab = LiveTabAnswer::notAsked();
    (void)addLiveTabStreams(pool, liveTab, {}, {}, catalog, ownChannel(), now);
    const auto reconciled = reconcileOffline(pool, liveTab, {}, {}, catalog, ownChannel(), now);
    ASSERT_TRUE(reconciled);
    EXPECT_EQ(videoIds(*reconciled), std::vector<std::string>{"up0001"});
    EXPECT_EQ(catalog.calls(), std::vector<std::string>{"liveTab"});
}

// The discoverAll answer holds six rows. sched1 is live and replaces the held upcoming sched1 in
// place. skip01 is in the skip set. up0001 is only upcoming. foreign belongs to another channel.
// novid1 loses its id. extra1 is live and is appended after the held rows.
TEST(LiveTabPasses, ScheduleBackstopPutsDiscoveredLiveStreamsInTheList) {
    FakeCatalog catalog;
    LiveSnapshot nowLive = liveStream("sched1");
    catalog.discoverAnswer =
        std::vector{nowLive,        liveStream("skip01"), upcomingStream("up0001"), liveStream("foreign", otherId),
                    base("novid1"), liveStream("extra1")};
    // Index 4 is novid1; removing its id shows that a row without an id is never taken.
    catalog.discoverAnswer->at(4).videoId.reset();
    // sched1 is held as upcoming with a start 600 s ago, the row that discovery now finds live.
    const std::vector<LiveSnapshot> held = {upcomingStream("sched1", -600), upcomingStream("keep01")};
    LogCapture capture;
    const auto result = scheduleBackstop(held, {"skip01"}, catalog, ownChannel(), now);
    EXPECT_EQ(catalog.calls(), std::vector<std::string>{"discoverAll"});
    EXPECT_EQ(videoIds(result.streams), (std::vector<std::string>{"sched1", "keep01", "extra1"}));
    EXPECT_EQ(result.streams[0], nowLive);  // replaced, not duplicated
    EXPECT_TRUE(result.evidence.confirmed);
    EXPECT_TRUE(result.evidence.playerAnswered);
    // readIds holds only the two live ids that were taken, not the skipped or foreign ones.
    EXPECT_EQ(result.evidence.readIds, (Ids{"sched1", "extra1"}));
    EXPECT_EQ(capture.messages("network"),
              (std::vector<std::string>{"schedule backstop: somechan is live on sched1 while its schedule waits",
                                        "schedule backstop: somechan is live on extra1 while its schedule waits"}));
}

// Neither a discovery answer with only upcoming rows nor a failed discovery (an HTTP 500 error)
// changes the held list, and both give empty evidence.
TEST(LiveTabPasses, ScheduleBackstopWithoutLiveStreamsChangesNothing) {
    const std::vector<CatalogResult<std::vector<LiveSnapshot>>> answers = {
        std::vector{upcomingStream("up0001")}, std::unexpected(TelvaneError::network("HTTP 500"))};
    for (const auto& answer : answers) {
        FakeCatalog catalog;
        catalog.discoverAnswer = answer;
        const std::vector<LiveSnapshot> held = {upcomingStream("keep01")};
        const auto result = scheduleBackstop(held, {}, catalog, ownChannel(), now);
        EXPECT_EQ(result.streams, held);
        EXPECT_EQ(result.evidence, LoadEvidence::none());
    }
}

// reconcileOffline returns the whole tab, ended rows included and in tab order, once one row is on
// and not in the skip set. A tab with only ended rows, or whose only live row is skipped, gives
// nothing. A row without an id shows as "-" in videoIds and counts as on unless the skip set
// contains the empty id.
TEST(LiveTabPasses, ReconcileReturnsTheTabWhenItShowsSomethingOn) {
    asio::thread_pool pool(1);
    // An upcoming row 600 s ahead with its id removed.
    LiveSnapshot noId = upcomingStream("x", 600);
    noId.videoId.reset();
    const struct {
        const char* name;
        std::vector<LiveSnapshot> tab;
        Ids skip;
        std::optional<std::vector<std::string>> result;
    } cases[] = {
        {"only ended streams", {endedStream("end001")}, {}, std::nullopt},
        {"a live stream with an ended one",
         {endedStream("end001"), liveStream("live01")},
         {},
         std::vector<std::string>{"end001", "live01"}},
        {"the live one is api-ended", {liveStream("live01")}, {"live01"}, std::nullopt},
        {"a row without id", {noId}, {}, std::vector<std::string>{"-"}},
        {"a row without id, empty id skipped", {noId}, {""}, std::nullopt},
    };
    for (const auto& c : cases) {
        FakeCatalog catalog;
        catalog.liveTab = c.tab;
        LiveTabAnswer liveTab = LiveTabAnswer::notAsked();
        LogCapture capture;
        const auto result = reconcileOffline(pool, liveTab, c.skip, {}, catalog, ownChannel(), now);
        ASSERT_EQ(result.has_value(), c.result.has_value()) << c.name;
        if (result) {
            EXPECT_EQ(videoIds(*result), *c.result) << c.name;
        }
        // Exactly one catalog line is expected when the tab contradicts the probe, and none
        // otherwise.
        const std::vector<std::string> lines =
            c.result
                ? std::vector<std::string>{"reconcile: the probe called somechan offline; the live tab says otherwise"}
                : std::vector<std::string>{};
        EXPECT_EQ(capture.messages("catalog"), lines) << c.name;
    }
}
