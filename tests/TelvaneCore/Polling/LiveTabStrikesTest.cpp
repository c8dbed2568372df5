/*
 * Checks the strike logic without a catalog. unansweredLiveIds picks the live ids still open.
 * settleLiveTabStrikes compares them with a tab read and builds the outcome. applyLiveTabStrikes
 * decides which ids are confirmed or ended and what the new counts are. markEnded stamps actualEnd
 * on chosen ids. The constants fix the limit at 2 strikes and distrust an empty tab for 1800 s
 * after a readable one.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Polling/LiveTabStrikes.h"
#include "TelvaneCore/Support/TelLog.h"

using namespace telvane;

namespace {

// A fixed clock; every time below is an offset from it.
const Date liveTabStrikesNow = Date::fromUnix(1769882400);

// Builds a live row that started an hour before the clock and has no end, optionally members-only.
LiveSnapshot strikeStream(const char* videoId, bool membersOnly = false) {
    LiveSnapshot s{"chan"};
    s.videoId = videoId;
    s.actualStart = liveTabStrikesNow - 3600;
    if (membersOnly) s.membersOnly = true;
    return s;
}

using Counts = LiveTabStrikeChange::Counts;

// The strike step after the refresh answered nothing: every live id is open.
StrikeOutcome step(const std::vector<LiveSnapshot>& streams, const std::optional<std::vector<LiveSnapshot>>& tab,
                   const Counts& strikes, std::optional<Date> lastReadable = std::nullopt, Date at = liveTabStrikesNow) {
    // Passes an empty answered set, so each live id counts as open. The channel name "chan" is the
    // one the log lines show.
    return settleLiveTabStrikes(streams, unansweredLiveIds(streams, {}, at), tab, strikes, lastReadable, "chan", at);
}

}  // namespace

TEST(LiveTabStrikes, Constants) {
    EXPECT_EQ(liveTabStrikeLimit, 2);
    EXPECT_EQ(liveTabEmptyDistrust, 1800);
}

// Only live rows with an id count, in stream order. The upcoming row (start in the future), the
// ended row, the row without an id and the answered ids are all left out.
TEST(LiveTabStrikes, UnansweredLiveIdsKeepStreamOrder) {
    LiveSnapshot upcoming{"chan"};
    upcoming.videoId = "up";
    upcoming.scheduledStart = liveTabStrikesNow + 600;
    LiveSnapshot ended = strikeStream("ended");
    ended.actualEnd = liveTabStrikesNow - 1;
    LiveSnapshot noId = strikeStream("x");
    noId.videoId.reset();
    const std::vector<LiveSnapshot> streams{strikeStream("b"), upcoming, strikeStream("a"), ended, noId, strikeStream("c")};
    EXPECT_EQ(unansweredLiveIds(streams, {"a"}, liveTabStrikesNow), (std::vector<std::string>{"b", "c"}));
    EXPECT_TRUE(unansweredLiveIds(streams, {"a", "b", "c"}, liveTabStrikesNow).empty());
    EXPECT_TRUE(unansweredLiveIds({upcoming, ended}, {}, liveTabStrikesNow).empty());
}

// The first miss is logged at notice level and leaves the stream alone. The second call, 120 s
// later with count 1, sets actualEnd to that later time, which classify then reads as ended.
TEST(LiveTabStrikes, TwoMissesInARowEndAStream) {
    const std::vector<LiveSnapshot> streams{strikeStream("v1")};
    const std::vector<LiveSnapshot> emptyTab;
    {
        LogCapture capture;
        const StrikeOutcome first = step(streams, emptyTab, {});
        EXPECT_EQ(capture.messages("catalog"),
                  std::vector<std::string>{"live tab: v1 not listed for chan (strike 1 of 2)"});
        EXPECT_EQ(capture.records().at(0).level, LogLevel::notice);
        EXPECT_EQ(first.streams, streams);
        EXPECT_EQ(first.liveTab, LiveTabAnswer::answered(emptyTab));
        EXPECT_EQ(first.evidence.strikes, LiveTabStrikeChange::replacing({{"v1", 1}}));
        EXPECT_FALSE(first.evidence.confirmed);
    }
    LogCapture capture;
    const Date later = liveTabStrikesNow + 120;
    const StrikeOutcome second = step(streams, emptyTab, {{"v1", 1}}, std::nullopt, later);
    EXPECT_EQ(capture.messages("catalog"),
              std::vector<std::string>{"live tab: v1 not listed for chan twice — ending it"});
    ASSERT_EQ(second.streams.size(), 1u);
    EXPECT_EQ(second.streams[0].actualEnd, later);
    EXPECT_EQ(classify(second.streams[0], later), StreamPhase::ended);
    EXPECT_EQ(second.evidence.strikes, LiveTabStrikeChange::replacing({}));
}

// The tab lists v2 before v1, but the confirmations are logged in stream order. Only the confirmed
// flag is set, and v1's strike is cleared.
TEST(LiveTabStrikes, ListedStreamIsConfirmed) {
    const std::vector<LiveSnapshot> streams{strikeStream("v1"), strikeStream("v2")};
    LogCapture capture;
    const StrikeOutcome outcome = step(streams, std::vector{strikeStream("v2"), strikeStream("v1")}, {{"v1", 1}});
    EXPECT_EQ(capture.messages("catalog"),
              (std::vector<std::string>{"live tab: confirmed v1 for chan after a walled refresh",
                                        "live tab: confirmed v2 for chan after a walled refresh"}));
    EXPECT_EQ(outcome.streams, streams);
    EXPECT_TRUE(outcome.evidence.confirmed);
    EXPECT_FALSE(outcome.evidence.playerAnswered);
    EXPECT_FALSE(outcome.evidence.channelAnswered);
    EXPECT_TRUE(outcome.evidence.answeredIds.empty());
    EXPECT_TRUE(outcome.evidence.readIds.empty());
    EXPECT_EQ(outcome.evidence.strikes, LiveTabStrikeChange::replacing({}));  // clears the channel's counts
}

// Members-only rows get no strike even though the tab lacks them. m1's existing count is carried
// over as it is, and neither row is ended.
TEST(LiveTabStrikes, MembersOnlyIsNeverStruck) {
    const std::vector<LiveSnapshot> streams{strikeStream("m1", true), strikeStream("m2", true)};
    LogCapture capture;
    const StrikeOutcome outcome = step(streams, std::vector{strikeStream("other")}, {{"m1", 1}});
    EXPECT_EQ(capture.messages("catalog"),
              (std::vector<std::string>{"live tab: m1 is not listable for chan — no strike",
                                        "live tab: m2 is not listable for chan — no strike"}));
    EXPECT_EQ(outcome.streams, streams);
    EXPECT_EQ(outcome.evidence.strikes, LiveTabStrikeChange::replacing({{"m1", 1}}));
}

// An empty tab read less than 1800 s after the last readable one is not believed: v1 gets no
// strike and v2 keeps its single strike. From 1800 s on, or with no readable read on record, the
// miss is believed, so v2 reaches the limit and ends while v1 gets strike 1. A tab that lists some
// other stream is believed even 10 s after.
TEST(LiveTabStrikes, EmptyTabSoonAfterAReadableAnswerIsNotBelieved) {
    struct Case {
        const char* name;
        std::vector<LiveSnapshot> tab;
        std::optional<double> sinceReadable;
        Counts expected;
    };
    const Case cases[] = {
        {"empty, 1799 s after", {}, 1799, {{"v2", 1}}},
        {"empty, 1800 s after", {}, 1800, {{"v1", 1}}},
        {"empty, nothing readable on record", {}, std::nullopt, {{"v1", 1}}},
        {"other stream listed, 10 s after", {strikeStream("other")}, 10, {{"v1", 1}}},
    };
    // v2 is one strike down already; a believed miss ends it.
    const std::vector<LiveSnapshot> streams{strikeStream("v1"), strikeStream("v2")};
    for (const auto& c : cases) {
        const std::optional<Date> readable = c.sinceReadable ? std::optional(liveTabStrikesNow - *c.sinceReadable) : std::nullopt;
        const StrikeOutcome outcome = step(streams, c.tab, {{"v2", 1}}, readable);
        EXPECT_EQ(outcome.evidence.strikes, LiveTabStrikeChange::replacing(c.expected)) << c.name;
        // The believed cases are exactly those where v1 received a strike.
        const bool believed = c.expected.contains("v1");
        EXPECT_EQ(outcome.streams[1].actualEnd.has_value(), believed) << c.name;
        // v1 had no strike before, so one miss can never end it.
        EXPECT_FALSE(outcome.streams[0].actualEnd) << c.name;
    }
}

// An unreadable tab logs nothing and returns the input streams with empty evidence, leaving the
// existing count as it is.
TEST(LiveTabStrikes, UnreadableTabDecidesNothing) {
    const std::vector<LiveSnapshot> streams{strikeStream("v1")};
    LogCapture capture;
    const StrikeOutcome outcome = step(streams, std::nullopt, {{"v1", 1}});
    EXPECT_TRUE(capture.messages().empty());
    EXPECT_EQ(outcome, (StrikeOutcome{streams, LiveTabAnswer::answered(std::nullopt), LoadEvidence::none()}));
}

// v1 is in the tab and is confirmed, so its count is cleared. gone is missing from the tab with
// one strike already, so it ends and its count goes too. stale is not among the pairs, so its
// count is dropped. No counts remain.
TEST(LiveTabStrikes, CountsOfIdsOutsideThePairsAreDropped) {
    const std::vector<LiveTabStrikePair> pairs{{"v1", strikeStream("v1")}, {"gone", std::nullopt}};
    const LiveTabStrikeDecision decision = applyLiveTabStrikes(
        pairs, {strikeStream("v1")}, {{"v1", 1}, {"stale", 1}, {"gone", 1}}, std::nullopt, "chan", liveTabStrikesNow);
    EXPECT_EQ(decision.confirmedIds, (std::set<std::string>{"v1"}));
    EXPECT_EQ(decision.endIds, (std::set<std::string>{"gone"}));
    EXPECT_TRUE(decision.counts.empty());
}

// With an empty id set the streams come back unchanged. Only listed ids that are present get
// actualEnd, so "absent" has no effect and the row without an id is untouched.
TEST(LiveTabStrikes, MarkEnded) {
    LiveSnapshot noId = strikeStream("x");
    noId.videoId.reset();
    const std::vector<LiveSnapshot> streams{strikeStream("a"), noId, strikeStream("b")};
    EXPECT_EQ(markEnded(streams, {}, liveTabStrikesNow), streams);
    const auto marked = markEnded(streams, {"b", "absent"}, liveTabStrikesNow);
    ASSERT_EQ(marked.size(), 3u);
    EXPECT_EQ(marked[0], streams[0]);
    EXPECT_EQ(marked[1], noId);
    EXPECT_EQ(marked[2].videoId, "b");
    EXPECT_EQ(marked[2].actualEnd, liveTabStrikesNow);
}
