/*
 * Drives refreshStreams over held snapshots with a FakeCatalog that records each call, checking
 * which calls are made and what RefreshOutcome comes back. A batch that answers, or lists as gone,
 * every held video id settles the list without any catalog call. Otherwise the catalog is first
 * asked whether it is walled, and then each held stream is refreshed on the thread pool. Walled or
 * unanswered streams fall back to a rule that judges the held snapshot by its own dates and
 * channel id, and the evidence records which ids an answer confirmed.
 */
#include <gtest/gtest.h>

#include <asio/thread_pool.hpp>

#include "FakeCatalog.h"
#include "PollingTestSupport.h"
#include "TelvaneCore/Polling/StreamRefresh.h"

using namespace telvane;
using namespace telvane::testing;
using BatchState = LiveStatusBatch::State;

namespace {

// Batch answer whose dates fit its state: live started 300 s ago, upcoming is due in 900 s, and
// ended ran from 3000 s ago to 30 s ago.
LiveStatusBatch::Answer answer(BatchState state, const std::string& channelId = ownId) {
    switch (state) {
        case BatchState::live: return {state, channelId, std::nullopt, now - 300, std::nullopt};
        case BatchState::upcoming: return {state, channelId, now + 900, std::nullopt, std::nullopt};
        case BatchState::ended: return {state, channelId, std::nullopt, now - 3000, now - 30};
    }
    // Reached only for a state outside the three handled.
    return {};
}

}  // namespace

TEST(StreamRefresh, NoStreamsOnlyAsksTheWall) {
    asio::thread_pool pool(2);
    FakeCatalog catalog;
    // With nothing held, only the wall check runs and the outcome equals a default one.
    const auto outcome = refreshStreams(pool, {}, catalog, ownChannel(), LiveStatusBatch{}, now);
    EXPECT_EQ(outcome, RefreshOutcome{});
    EXPECT_EQ(catalog.calls(), std::vector<std::string>{"walled?"});
}

TEST(StreamRefresh, ABatchCoveringEveryIdMakesNoCatalogCall) {
    asio::thread_pool pool(2);
    FakeCatalog catalog;
    // Every held video id is either answered or listed as gone, so the batch is used in full; the
    // snapshot without a video id is left out of the result.
    const LiveStatusBatch batch({{"live01", answer(BatchState::live)},
                                 {"ended1", answer(BatchState::ended)},
                                 {"upcom1", answer(BatchState::upcoming)},
                                 {"foreign", answer(BatchState::live, otherId)}},
                                {"gone01"});
    LiveSnapshot noVideo{"somechan"};
    const std::vector<LiveSnapshot> held = {liveStream("live01"),  noVideo,
                                            liveStream("ended1"),  liveStream("upcom1"),
                                            liveStream("foreign"), liveStream("gone01")};
    const auto outcome = refreshStreams(pool, held, catalog, ownChannel(), batch, now);
    EXPECT_TRUE(catalog.calls().empty());
    EXPECT_TRUE(outcome.usedBatch);
    EXPECT_EQ(outcome.apiEnded, std::set<std::string>{"ended1"});
    // The foreign answer and the gone id fall to the held-stream rule: both kept while live and own.
    EXPECT_EQ(videoIds(outcome.streams), (std::vector<std::string>{"live01", "ended1", "upcom1", "foreign", "gone01"}));
    EXPECT_EQ(outcome.streams[1].actualEnd, now - 30);  // the ended answer enters the list
    EXPECT_FALSE(outcome.streams[2].actualStart);       // back to upcoming
    // The foreign answer names another channel, so it is not counted as answered; the batch sets
    // player evidence but not channel evidence.
    EXPECT_EQ(outcome.evidence.answeredIds, (std::set<std::string>{"live01", "ended1", "upcom1"}));
    EXPECT_TRUE(outcome.evidence.confirmed);
    EXPECT_TRUE(outcome.evidence.playerAnswered);
    EXPECT_FALSE(outcome.evidence.channelAnswered);
}

TEST(StreamRefresh, APartlyCoveringBatchIsIgnoredEntirely) {
    asio::thread_pool pool(2);
    FakeCatalog catalog;
    catalog.refreshAnswers.emplace("live01", liveStream("live01"));
    catalog.refreshAnswers.emplace("live02", endedStream("live02"));
    // The batch lacks live02, so it is not used and both streams are refreshed instead.
    const LiveStatusBatch batch({{"live01", answer(BatchState::live)}}, {});
    const auto outcome =
        refreshStreams(pool, {liveStream("live01"), liveStream("live02")}, catalog, ownChannel(), batch, now);
    EXPECT_FALSE(outcome.usedBatch);
    EXPECT_TRUE(outcome.apiEnded.empty());
    auto calls = catalog.calls();
    // Refreshes run concurrently on the pool, so only the wall check has a fixed place, first.
    std::sort(calls.begin() + 1, calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"walled?", "refresh live01", "refresh live02"}));
    EXPECT_EQ(videoIds(outcome.streams), (std::vector<std::string>{"live01", "live02"}));
    // live02 now carries the refreshed end 60 s ago yet stays listed, and apiEnded stays empty
    // because no batch was used.
    EXPECT_EQ(outcome.streams[1].actualEnd, now - 60);
}

TEST(StreamRefresh, WalledStreamsAreJudgedByTheirOwnDates) {
    asio::thread_pool pool(1);
    // Upcoming snapshot stamped as waiting for `since` seconds, with a schedule 3600 s ahead.
    auto waiting = [](double since) {
        auto s = upcomingStream("waitv1", 3600);
        s.upcomingSince = now - since;
        return s;
    };
    // With the catalog walled nothing is refreshed. A held stream survives only if it is live or
    // upcoming, belongs to a channel with a matching id, and has waited at most 5400 s or is at
    // most 14400 s overdue.
    const struct {
        const char* name;
        LiveSnapshot stream;
        FollowedChannel channel;
        bool kept;
    } cases[] = {
        {"live, own", liveStream("v00001"), ownChannel(), true},
        {"live, other channel", liveStream("v00001", otherId), ownChannel(), false},
        {"live, channel without id", liveStream("v00001"), channelWithoutId(), false},
        {"ended", endedStream("v00001"), ownChannel(), false},
        {"offline", base("v00001"), ownChannel(), false},
        {"waiting 5400 s", waiting(5400), ownChannel(), true},
        {"waiting 5401 s", waiting(5401), ownChannel(), false},
        {"scheduled 14400 s ago", upcomingStream("v00001", -14400), ownChannel(), true},
        {"scheduled 14401 s ago", upcomingStream("v00001", -14401), ownChannel(), false},
        {"upcoming just ahead",
         [] {
             auto s = base("v00001");
             s.scheduledStart = now + 1;
             return s;
         }(),
         ownChannel(), true},
    };
    for (const auto& c : cases) {
        FakeCatalog catalog;
        catalog.walled = true;
        const auto outcome = refreshStreams(pool, {c.stream}, catalog, c.channel, std::nullopt, now);
        EXPECT_EQ(outcome.streams.size(), c.kept ? 1u : 0u) << c.name;
        // A walled catalog yields no evidence of any kind.
        EXPECT_EQ(outcome.evidence, LoadEvidence::none()) << c.name;
        EXPECT_EQ(catalog.calls(), std::vector<std::string>{"walled?"}) << c.name;
    }
}

TEST(StreamRefresh, FreshAnswersNeedTheSameVideoAndADate) {
    asio::thread_pool pool(1);
    // An answer counts only when it is for the same video and carries at least one date, and then
    // it decides the stream, so an offline answer whose only date is an end drops it. A failing,
    // undated or mismatched refresh counts as no answer, and the held stream is judged by itself:
    // kept when live and own, dropped when the channel has no id.
    const struct {
        const char* name;
        FollowedChannel channel;
        std::optional<CatalogResult<LiveSnapshot>> fresh;
        std::vector<std::string> kept;
        bool answered;
    } cases[] = {
        {"live answer", ownChannel(), liveStream("v00001"), {"v00001"}, true},
        {"offline answer with a date is dropped",
         ownChannel(),
         [] {
             auto s = base("v00001");
             s.actualEnd = now + 60;
             return s;
         }(),
         {},
         true},
        {"answer without dates", ownChannel(), base("v00001"), {"v00001"}, false},
        {"answer for another video", ownChannel(), liveStream("v00002"), {"v00001"}, false},
        {"refresh throws", ownChannel(), std::unexpected(TelvaneError::network("HTTP 500")), {"v00001"}, false},
        {"no channel id, dated answer", channelWithoutId(), liveStream("v00001"), {"v00001"}, true},
        {"no channel id, no answer", channelWithoutId(), std::nullopt, {}, false},
    };
    for (const auto& c : cases) {
        FakeCatalog catalog;
        if (c.fresh) catalog.refreshAnswers.emplace("v00001", *c.fresh);
        const auto outcome = refreshStreams(pool, {liveStream("v00001")}, catalog, c.channel, std::nullopt, now);
        EXPECT_EQ(videoIds(outcome.streams), c.kept) << c.name;
        EXPECT_EQ(outcome.evidence.confirmed, c.answered) << c.name;
        EXPECT_EQ(outcome.evidence.answeredIds.size(), c.answered ? 1u : 0u) << c.name;
        // Every case makes the wall check and exactly one refresh.
        EXPECT_EQ(catalog.calls(), (std::vector<std::string>{"walled?", "refresh v00001"})) << c.name;
    }
}

TEST(StreamRefresh, TwoStreamsOfOneVideoAreMergedEachOnItsOwn) {
    asio::thread_pool pool(1);
    FakeCatalog catalog;
    catalog.refreshAnswers.emplace("v00001", liveStream("v00001"));
    // Each held copy gets its own refresh, giving three calls (the wall check plus two refreshes),
    // and both copies stay.
    const auto outcome =
        refreshStreams(pool, {liveStream("v00001"), liveStream("v00001")}, catalog, ownChannel(), std::nullopt, now);
    EXPECT_EQ(videoIds(outcome.streams), (std::vector<std::string>{"v00001", "v00001"}));
    EXPECT_EQ(catalog.calls().size(), 3u);
}
