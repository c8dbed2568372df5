/*
 * Tests three static Watcher helpers against the fixed `now`. `currentBroadcasts` picks the
 * entries still worth following. `broadcastPollDelay` turns those entries into a wait before the
 * next poll. `refreshBroadcasts` re-reads held broadcasts from a batch answer, the player or the
 * live tab, and reports strikes. `RefreshCall` and `refresh` feed it a `FakeCatalog` and the
 * shared worker pool. The catalog's `calls()` list records each request in order ("walled?",
 * "refresh <id>", "liveTab"), which is how the tests check what was asked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MergeTestSupport.h"
#include "TelvaneCore/Polling/FakeCatalog.h"
#include "TelvaneCore/Support/BoundedMap.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane::testing {
namespace {

// An expected delay of infinity means no broadcast calls for an earlier poll.
constexpr double infinity = std::numeric_limits<double>::infinity();

// The stream is scheduled 600 s ahead but has been marked upcoming since `since` seconds ago. This
// probes the 5400 s waiting limit independently of the schedule.
LiveSnapshot waitingSince(const std::string& id, double since) {
    LiveSnapshot s = upcomingStream(id, 600);
    s.upcomingSince = now - since;
    return s;
}

// A negative offset puts the scheduled start in the past. For example, `ago = 100` gives `now -
// 100`, an overdue stream that never started.
LiveSnapshot scheduledAgo(const std::string& id, double ago) { return upcomingStream(id, -ago); }

// Both limits are inclusive. A stream waiting 5400 s, or scheduled 14400 s ago, is kept; one
// second more drops it. An upload carries `publishedAt`, so even with a scheduled start it counts
// as dated and is dropped.
TEST(CurrentBroadcasts, KeepsLiveAndUnexpiredUpcomingUndatedEntriesWithAVideo) {
    LiveSnapshot noVideo = liveStream("x");
    noVideo.videoId.reset();
    LiveSnapshot dated = upload("up");
    dated.scheduledStart = now + 600;
    const struct {
        const char* name;
        LiveSnapshot entry;
        bool kept;
    } cases[] = {
        {"live", liveStream("a"), true},
        {"upcoming", upcomingStream("a"), true},
        {"waiting 5400 s", waitingSince("a", 5400), true},
        {"waiting 5401 s", waitingSince("a", 5401), false},
        {"scheduled 14400 s ago", scheduledAgo("a", 14400), true},
        {"scheduled 14401 s ago", scheduledAgo("a", 14401), false},
        {"ended", endedStream("a"), false},
        {"offline", base("a"), false},
        {"dated", dated, false},
        {"no video", noVideo, false},
    };
    // Each entry is judged alone, so one case cannot affect another.
    for (const auto& c : cases) {
        EXPECT_EQ(Watcher::currentBroadcasts({c.entry}, now).size(), c.kept ? 1u : 0u) << c.name;
    }
    // The input order is kept among survivors, and the ended entry simply drops out.
    EXPECT_EQ(videoIds(Watcher::currentBroadcasts({endedStream("e"), liveStream("l"), upcomingStream("u")}, now)),
              (std::vector<std::string>{"l", "u"}));
}

// The soonest broadcast sets the delay. A live stream alone gives 120 s, but an upcoming one 1000
// s away lowers it to 60 s. Upcoming streams up to 7200 s away give 300 s, and one second beyond
// gives none. An overdue stream gives 15 s at 100 s late and 120 s at 1800 s late.
TEST(BroadcastPollDelay, FollowsTheSoonestBroadcast) {
    const struct {
        const char* name;
        std::vector<LiveSnapshot> broadcasts;
        double delay;
    } cases[] = {
        {"none", {}, infinity},
        {"live", {liveStream("a")}, 120},
        {"live and upcoming in 1000 s", {liveStream("a"), upcomingStream("b", 1000)}, 60},
        {"upcoming in 3000 s", {upcomingStream("a", 3000)}, 300},
        {"upcoming in 7200 s", {upcomingStream("a", 7200)}, 300},
        {"upcoming in 7201 s", {upcomingStream("a", 7201)}, infinity},
        {"overdue by 100 s", {scheduledAgo("a", 100)}, 15},
        {"overdue by 1800 s", {scheduledAgo("a", 1800)}, 120},
        {"ended and offline", {endedStream("a"), base("b")}, infinity},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Watcher::broadcastPollDelay(c.broadcasts, now), c.delay) << c.name;
    }
}

// The fields follow the order of `refreshBroadcasts`' parameters. Tests brace-initialise only the
// leading ones they need, which is why setting `liveTabDue` means spelling out every field before
// it.
struct RefreshCall {
    std::vector<LiveSnapshot> broadcasts;
    std::optional<LiveStatusBatch> batch;
    LiveTabStrikeChange::Counts strikes;
    std::optional<Date> lastReadable;
    std::set<std::string> undatable;
    bool liveTabDue = false;
};

// Every call runs at the fixed `now`, and with `ownChannel()` unless a test passes another
// channel.
Watcher::BroadcastRefresh refresh(FakeCatalog& catalog, const RefreshCall& call,
                                  const FollowedChannel& channel = ownChannel()) {
    return Watcher::refreshBroadcasts(sharedWorkerPool(), catalog, channel, call.broadcasts, call.batch, call.strikes,
                                      call.lastReadable, call.undatable, now, call.liveTabDue);
}

// Copies the dates of a model snapshot and stamps `ownId` as the channel. This lets batch answers
// pass the refresh's channel-id filter.
LiveStatusBatch::Answer answerOf(LiveStatusBatch::State state, const LiveSnapshot& like) {
    LiveStatusBatch::Answer a;
    a.state = state;
    a.channelId = ownId;
    a.scheduledStart = like.scheduledStart;
    a.actualStart = like.actualStart;
    a.actualEnd = like.actualEnd;
    return a;
}

// With no broadcasts and no tab due, the result equals a default `BroadcastRefresh` and the
// catalog is never asked.
TEST(RefreshBroadcasts, NothingToRefreshAsksNothing) {
    FakeCatalog catalog;
    EXPECT_EQ(refresh(catalog, {}), Watcher::BroadcastRefresh{});
    EXPECT_TRUE(catalog.calls().empty());
}

// Every held id is covered: "a" by an answer and "b" by the batch's second set. Because of that,
// not even the walled check is made. "b" is kept but not counted as read.
TEST(RefreshBroadcasts, ABatchThatSpeaksForEveryIdIsUsedWithoutRequests) {
    FakeCatalog catalog;
    const LiveSnapshot nowLive = liveStream("a");
    LiveStatusBatch batch({{"a", answerOf(LiveStatusBatch::State::live, nowLive)}}, {"b"});
    const auto result = refresh(catalog, {{upcomingStream("a", 60), upcomingStream("b")}, batch});

    EXPECT_TRUE(catalog.calls().empty());
    ASSERT_EQ(videoIds(result.broadcasts), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(result.broadcasts[0].actualStart, nowLive.actualStart);
    EXPECT_TRUE(result.answered);
    EXPECT_TRUE(result.playerAnswered);
    EXPECT_EQ(result.readIds, (std::set<std::string>{"a"}));  // the gone id was not read
    // No tab asked: the read ids' strikes go, the rest stay (here none).
    EXPECT_EQ(result.strikes, LiveTabStrikeChange::replacing({}));
}

// "b" is missing from the batch, so after the walled check both ids go to the player. The order
// between them is not fixed, hence the set comparison. The refresh answer for "a" moves its start
// to `now + 100`.
TEST(RefreshBroadcasts, AnIdTheBatchDoesNotCoverSendsTheWholeListToThePlayer) {
    FakeCatalog catalog;
    catalog.refreshAnswers.emplace("a", upcomingStream("a", 100));
    LiveStatusBatch batch({{"a", answerOf(LiveStatusBatch::State::upcoming, upcomingStream("a", 100))}}, {});
    const auto result = refresh(catalog, {{upcomingStream("a"), upcomingStream("b")}, batch});

    const auto calls = catalog.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "walled?");
    EXPECT_EQ(std::set<std::string>(calls.begin() + 1, calls.end()), (std::set<std::string>{"refresh a", "refresh b"}));
    EXPECT_EQ(result.readIds, (std::set<std::string>{"a"}));
    // "b" failed to refresh and is judged by what was held: still upcoming.
    EXPECT_EQ(videoIds(result.broadcasts), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(result.broadcasts[0].scheduledStart, now + 100);
}

// The answer's own dates decide the result: an ended answer drops the stream, and a live one keeps
// it. An answer without dates, or about another video, leaves the held snapshot in place and
// counts as unread.
TEST(RefreshBroadcasts, FreshAnswersAreJudgedByTheirOwnPhase) {
    LiveSnapshot dateless = base("a");
    dateless.title = "no dates";
    const struct {
        const char* name;
        LiveSnapshot held;
        LiveSnapshot answer;
        std::vector<std::string> kept;
        bool read;
    } cases[] = {
        // Ended since: dropped, yet it was read.
        {"live now ended", liveStream("a"), endedStream("a"), {}, true},
        {"upcoming now live", upcomingStream("a"), liveStream("a"), {"a"}, true},
        // No date at all is no answer: the held upcoming stream stays.
        {"answer without dates", upcomingStream("a"), dateless, {"a"}, false},
        // An answer about another video is no answer either.
        {"answer for another video", upcomingStream("a"), liveStream("z"), {"a"}, false},
    };
    // A fresh catalog per case keeps scripted answers and recorded calls from leaking between
    // cases.
    for (const auto& c : cases) {
        FakeCatalog catalog;
        catalog.refreshAnswers.emplace("a", c.answer);
        const auto result = refresh(catalog, {{c.held}});
        EXPECT_EQ(videoIds(result.broadcasts), c.kept) << c.name;
        EXPECT_EQ(result.readIds.contains("a"), c.read) << c.name;
        EXPECT_EQ(result.answered, c.read) << c.name;
        EXPECT_EQ(result.playerAnswered, c.read) << c.name;
    }
}

// Behind the wall no refresh is asked. Only the held live stream makes the live tab worth reading,
// and no tab answer is scripted here.
TEST(RefreshBroadcasts, AWalledFanOutAsksNoPlayerAndSendsLiveOnesToTheLiveTab) {
    FakeCatalog catalog;
    catalog.walled = true;
    const auto result = refresh(catalog, {{upcomingStream("u"), liveStream("l")}});
    EXPECT_EQ(catalog.calls(), (std::vector<std::string>{"walled?", "liveTab"}));
    // The tab could not be read: nothing struck or ended, the live one is kept.
    EXPECT_EQ(videoIds(result.broadcasts), (std::vector<std::string>{"u", "l"}));
    EXPECT_FALSE(result.answered);
    EXPECT_TRUE(result.strikes.isUnchanged());
}

// "l" starts with one strike. The tab lists only another channel's stream, so "l" is missing a
// second time and is ended at `now`. The strike map comes back empty: "l" loses its count on
// ending, and "gone", not among the held broadcasts, is dropped too.
TEST(RefreshBroadcasts, TheLiveTabEndsALiveBroadcastAtItsSecondStrike) {
    LogCapture logs;
    FakeCatalog catalog;
    catalog.walled = true;
    catalog.liveTab = std::vector<LiveSnapshot>{upcomingStream("other", 999999, otherId)};
    const auto result = refresh(catalog, {{liveStream("l")}, std::nullopt, {{"l", 1}, {"gone", 1}}});

    ASSERT_EQ(result.broadcasts.size(), 1u);
    EXPECT_EQ(result.broadcasts[0].actualEnd, now);
    EXPECT_TRUE(result.answered);
    EXPECT_FALSE(result.playerAnswered);
    EXPECT_EQ(result.strikes, LiveTabStrikeChange::replacing({}));
    EXPECT_TRUE(logs.contains("live tab: l not listed for somechan twice — ending it"));
}

// No broadcasts are held, yet a due tab is still read. Only the stream carrying the channel's own
// id is added and counted as read.
TEST(RefreshBroadcasts, ADueLiveTabAddsTheChannelsNewLiveStreams) {
    FakeCatalog catalog;
    catalog.liveTab = std::vector<LiveSnapshot>{liveStream("new"), liveStream("foreign", otherId)};
    const auto result = refresh(catalog, {{}, std::nullopt, {}, std::nullopt, {}, true});
    EXPECT_EQ(videoIds(result.broadcasts), (std::vector<std::string>{"new"}));
    EXPECT_EQ(result.readIds, (std::set<std::string>{"new"}));
    EXPECT_TRUE(result.answered);
    EXPECT_EQ(result.strikes, LiveTabStrikeChange::replacing({}));
}

// "a" was read through the player, so its strike is removed; "b" was not read and keeps its count
// of 1.
TEST(RefreshBroadcasts, WithoutATabReadIdsLoseTheirStrikes) {
    FakeCatalog catalog;
    catalog.refreshAnswers.emplace("a", liveStream("a"));
    const auto result = refresh(catalog, {{liveStream("a")}, std::nullopt, {{"a", 1}, {"b", 1}}});
    EXPECT_EQ(result.strikes, LiveTabStrikeChange::replacing({{"b", 1}}));
    EXPECT_EQ(catalog.calls(), (std::vector<std::string>{"walled?", "refresh a"}));
}

// Entries with no channel id or another channel's id are dropped even without a player answer. A
// followed channel without a usable id keeps none of the three.
TEST(RefreshBroadcasts, OnlyStreamsCarryingTheChannelsIdAreKept) {
    LiveSnapshot noChannel = upcomingStream("n");
    noChannel.channelId.reset();
    FakeCatalog walled;
    walled.walled = true;
    const RefreshCall call{{upcomingStream("own"), noChannel, upcomingStream("foreign", 3600, otherId)}};
    EXPECT_EQ(videoIds(refresh(walled, call).broadcasts), (std::vector<std::string>{"own"}));
    // A channel whose id is missing or malformed keeps nothing with a video.
    EXPECT_TRUE(refresh(walled, call, channelWithoutId()).broadcasts.empty());
    FollowedChannel malformed = ownChannel();
    malformed.channelId = "UCshort";
    EXPECT_TRUE(refresh(walled, call, malformed).broadcasts.empty());
}

}  // namespace
}  // namespace telvane::testing
