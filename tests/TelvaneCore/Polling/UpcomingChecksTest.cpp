/*
 * Tests isStaleUpcoming's age limits and checkUpcomingStreams. checkUpcomingStreams re-reads
 * overdue or undated upcoming snapshots through the catalog on a thread pool and keeps only those
 * the answer still shows as upcoming or live. Streams needing no check pass through unchanged
 * without a request, and ids in the skip set pass unread. An optional out set collects undated
 * streams kept without an answer. A concurrency test checks that list order holds while four
 * refreshes overlap.
 */
#include <gtest/gtest.h>

#include <asio/thread_pool.hpp>

#include "FakeCatalog.h"
#include "PollingTestSupport.h"
#include "TelvaneCore/Polling/UpcomingChecks.h"

using namespace telvane;
using namespace telvane::testing;

TEST(UpcomingChecks, StalenessBoundaries) {
    LiveSnapshot waiting = upcomingStream("w", 3600);
    // An offset of 0 puts the schedule exactly at now; each case then moves its upcomingSince or
    // scheduledStart.
    LiveSnapshot scheduled = upcomingStream("s", 0);
    // A waiting stamp older than 5400 s, or a schedule more than 14400 s past, makes a snapshot
    // stale. A stamp is judged alone even over a 20000 s old schedule, and a snapshot with neither
    // is never stale.
    const struct {
        const char* name;
        LiveSnapshot snapshot;
        bool stale;
    } cases[] = {
        {"waiting 5400 s",
         [&] {
             auto s = waiting;
             s.upcomingSince = now - 5400;
             return s;
         }(),
         false},
        {"waiting 5401 s",
         [&] {
             auto s = waiting;
             s.upcomingSince = now - 5401;
             return s;
         }(),
         true},
        {"scheduled 14400 s ago",
         [&] {
             auto s = scheduled;
             s.scheduledStart = now - 14400;
             return s;
         }(),
         false},
        {"scheduled 14401 s ago",
         [&] {
             auto s = scheduled;
             s.scheduledStart = now - 14401;
             return s;
         }(),
         true},
        {"waiting wins over an old schedule",
         [&] {
             auto s = scheduled;
             s.scheduledStart = now - 20000;
             s.upcomingSince = now - 60;
             return s;
         }(),
         false},
        {"no date", base("n"), false},
    };
    for (const auto& c : cases) EXPECT_EQ(isStaleUpcoming(c.snapshot, now), c.stale) << c.name;
}

TEST(UpcomingChecks, NothingToCheckMakesNoRequest) {
    asio::thread_pool pool(2);
    const std::vector<std::vector<LiveSnapshot>> lists = {
        {}, {liveStream("l1"), liveStream("l2")}, {upcomingStream("future", 600)}, {endedStream("e1")}};
    for (const auto& list : lists) {
        FakeCatalog catalog;
        EXPECT_EQ(checkUpcomingStreams(pool, list, catalog, ownChannel(), now, {}), list);
        EXPECT_TRUE(catalog.calls().empty());
    }
}

TEST(UpcomingChecks, ACandidateIsKeptOnlyWhenTheSiteStillCallsItUpcomingOrLive) {
    asio::thread_pool pool(2);
    // Scheduled 60 s ago, so it must be re-read.
    const LiveSnapshot overdue = upcomingStream("cand01", -60);
    // A live answer naming otherid, which must not count for cand01.
    LiveSnapshot wrongId = liveStream("otherid");
    // Only an answer for cand01 that is live or upcoming keeps it. Ended, offline, another video,
    // a thrown error or a missing answer all drop it, and each case refreshes once.
    const struct {
        const char* name;
        std::optional<CatalogResult<LiveSnapshot>> answer;
        std::vector<std::string> kept;
    } cases[] = {
        {"answers live", liveStream("cand01"), {"cand01"}},
        {"answers upcoming", upcomingStream("cand01", 600), {"cand01"}},
        {"answers ended", endedStream("cand01"), {}},
        {"answers offline", base("cand01"), {}},
        {"answers another video", wrongId, {}},
        {"throws", std::unexpected(TelvaneError::network("HTTP 500")), {}},
        {"no answer", std::nullopt, {}},
    };
    for (const auto& c : cases) {
        FakeCatalog catalog;
        if (c.answer) catalog.refreshAnswers.emplace("cand01", *c.answer);
        const auto out = checkUpcomingStreams(pool, {overdue}, catalog, ownChannel(), now, {});
        EXPECT_EQ(videoIds(out), c.kept) << c.name;
        EXPECT_EQ(catalog.calls(), std::vector<std::string>{"refresh cand01"}) << c.name;
    }
    FakeCatalog catalog;
    catalog.refreshAnswers.emplace("cand01", liveStream("cand01"));
    // A kept candidate comes back as the fresh answer, not the held copy.
    EXPECT_EQ(checkUpcomingStreams(pool, {overdue}, catalog, ownChannel(), now, {}).front(), liveStream("cand01"));
}

TEST(UpcomingChecks, UndatedStreamsInSkipIdsPassUnread) {
    asio::thread_pool pool(2);
    const LiveSnapshot undated = undatedStream("undat1");
    FakeCatalog skipping;
    // Listed in the skip set, the undated stream is returned as held without a request.
    EXPECT_EQ(checkUpcomingStreams(pool, {undated}, skipping, ownChannel(), now, {"undat1"}), std::vector{undated});
    EXPECT_TRUE(skipping.calls().empty());

    FakeCatalog reading;
    // Without skipping it is refreshed, and with no answer and no out set it is dropped.
    EXPECT_TRUE(checkUpcomingStreams(pool, {undated}, reading, ownChannel(), now, {}).empty());
    EXPECT_EQ(reading.calls(), std::vector<std::string>{"refresh undat1"});
}

// A check that could not be made says nothing of whether a stream is
// scheduled: a caller that keeps such streams keeps an undated one as it was
// listed while it is the channel's own and fresh. An answer still decides.
TEST(UpcomingChecks, AnUndatedStreamTheSiteGaveNoAnswerAboutCanStay) {
    asio::thread_pool pool(2);
    // Undated and fresh but owned by otherId, so the channel rule drops it.
    LiveSnapshot foreign = undatedStream("cand01");
    foreign.channelId = otherId;
    const struct {
        const char* name;
        LiveSnapshot stream;
        std::optional<LiveSnapshot> answer;
        std::vector<std::string> kept;
    } cases[] = {
        {"undated, no answer", undatedStream("cand01"), std::nullopt, {"cand01"}},
        {"undated, answered ended", undatedStream("cand01"), endedStream("cand01"), {}},
        {"undated, answered with a date", undatedStream("cand01"), upcomingStream("cand01", 600), {"cand01"}},
        {"undated too long, no answer", undatedStream("cand01", 5401), std::nullopt, {}},
        {"another channel's, no answer", foreign, std::nullopt, {}},
        {"overdue with a date, no answer", upcomingStream("cand01", -60), std::nullopt, {}},
    };
    for (const auto& c : cases) {
        FakeCatalog catalog;
        if (c.answer) catalog.refreshAnswers.emplace("cand01", *c.answer);
        std::set<std::string> unanswered;
        // Passing the out set changes the outcome: an undated, own, fresh stream left unanswered
        // is kept and its id recorded.
        const auto out = checkUpcomingStreams(pool, {c.stream}, catalog, ownChannel(), now, {}, &unanswered);
        EXPECT_EQ(videoIds(out), c.kept) << c.name;
        // Only kept streams that got no answer land in the set; an answer of any kind decides by
        // itself.
        const bool keptUnanswered = !c.answer && !c.kept.empty();
        EXPECT_EQ(unanswered, keptUnanswered ? std::set<std::string>{"cand01"} : std::set<std::string>{}) << c.name;
        if (keptUnanswered) {
            // An unanswered stream is kept exactly as held.
            EXPECT_EQ(out.front(), c.stream) << c.name;
        }
    }
}

TEST(UpcomingChecks, FiveCandidatesKeepTheirOrderWithFourInFlight) {
    asio::thread_pool pool(8);
    FakeCatalog catalog;
    // maxInFlight must then reach exactly four, so four refreshes overlap and no more.
    catalog.holdUntilInFlight = 4;
    catalog.expectedRefreshes = 5;
    std::vector<LiveSnapshot> list = {liveStream("live00")};
    for (const char* id : {"cand1", "cand2", "cand3", "cand4", "cand5"}) {
        list.push_back(upcomingStream(id, -60));
        catalog.refreshAnswers.emplace(id, liveStream(id));
    }
    // cand3 gets no answer, so it drops out while the others keep their listed order behind the
    // live stream.
    catalog.refreshAnswers.erase("cand3");
    const auto out = checkUpcomingStreams(pool, list, catalog, ownChannel(), now, {});
    EXPECT_EQ(videoIds(out), (std::vector<std::string>{"live00", "cand1", "cand2", "cand4", "cand5"}));
    EXPECT_EQ(catalog.maxInFlight(), 4);
}
