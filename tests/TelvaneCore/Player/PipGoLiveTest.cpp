/*
 * Checks what PipGoLive::action tells a window showing one video to do (Stay, Reload, or Load
 * another video of the same channel), along with mayReload and liveStatus, PipReconnect's answers
 * to network path changes and stalls, and ChatReload's retry delays. Every time in the cases is an
 * offset from the fixed pipGoLiveNow, so results do not depend on the wall clock. Rows come from
 * the row helper, which makes the first entry of a stream list the row's own snapshot. Each table
 * makes one call per case and streams the case name or index into the failure message.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Player/ChatReload.h"
#include "TelvaneCore/Player/PipGoLive.h"
#include "TelvaneCore/Player/PipReconnect.h"

using namespace telvane;
// The directives below stay within this file when its folder compiles as one unit.
namespace pip_go_live_test {
using namespace PipGoLive;

namespace {

// A fixed instant; all start, end and reload times below are offsets from it.
const Date pipGoLiveNow{800000000};

// Started a minute ago with no end set, which the cases treat as live.
LiveSnapshot pipGoLiveLiveSnap(const std::string& handle, const std::string& id) {
    LiveSnapshot s{handle};
    s.videoId = id;
    s.actualStart = pipGoLiveNow - 60;
    return s;
}

// Scheduled ten minutes ahead with no actual start, which the cases treat as not started.
LiveSnapshot upcomingSnap(const std::string& handle, const std::string& id) {
    LiveSnapshot s{handle};
    s.videoId = id;
    s.scheduledStart = pipGoLiveNow + 600;
    return s;
}

// streams must not be empty, because front() on an empty vector is undefined; the first stream
// becomes the row's snapshot and the whole list is kept as its streams.
ChannelStatus row(const std::string& handle, std::vector<LiveSnapshot> streams, StreamPhase phase = StreamPhase::live) {
    LiveSnapshot first = streams.front();
    return ChannelStatus(FollowedChannel(handle), first, phase, 60, std::nullopt, std::move(streams));
}

}  // namespace

TEST(PipGoLive, Action) {
    const std::string win = "winVideo001";
    // The other channel's row comes first, so the search has to match rows by handle rather than
    // take the first one; the window's video is still live on the chan row.
    const std::vector<ChannelStatus> liveRows = {row("other", {pipGoLiveLiveSnap("other", "zzzzzzzzzzz")}),
                                                 row("chan", {pipGoLiveLiveSnap("chan", win)})};
    // The chan row is upcoming and lists the window's video as upcoming, although another of its
    // streams is live; the expected Stay shows that an upcoming row ends the search.
    const std::vector<ChannelStatus> upcomingRows = {
        row("chan", {upcomingSnap("chan", win), pipGoLiveLiveSnap("chan", "newLive0001")}, StreamPhase::upcoming)};
    // Builds rows in which the window's video is gone from chan's streams, replaced by whatever
    // the case passes.
    const auto moved = [](std::vector<LiveSnapshot> streams) {
        return std::vector<ChannelStatus>{row("other", {pipGoLiveLiveSnap("other", "otherLive01")}),
                                          row("chan", std::move(streams))};
    };
    // Ended one second before now, so it has to be skipped.
    LiveSnapshot ended = pipGoLiveLiveSnap("chan", "endedLive01");
    ended.actualEnd = pipGoLiveNow - 1;
    // Its end lies 100 s after now, and the case expects it to be loaded, so an end later than now
    // still counts as live.
    LiveSnapshot endsLater = pipGoLiveLiveSnap("chan", "laterEnd001");
    endsLater.actualEnd = pipGoLiveNow + 100;
    using R = std::optional<Reloads>;
    using H = std::optional<std::string>;
    // loadedFor is the page's age in seconds, and nullopt means the age is unknown.
    struct Case {
        const char* name;
        bool hasPlayed;
        R reloads;
        H handle;
        std::vector<ChannelStatus> rows;
        std::optional<double> loadedFor;
        Action expected;
    };
    // Traced from the cases: a window that has played stays. While its video is still live in its
    // row, a reload needs a page at least 20 s old (19 stays, 20 reloads, unknown age reloads) and
    // a reload history that mayReload accepts. Once the video is gone, the window loads the first
    // live stream, with an 11-character id free of dots, from the channel whose handle matches
    // after trimming, dropping leading at signs and ignoring case. So "short", the 21-character
    // id, "dot.in.id01", the ended stream and the not-started stream all fall through to
    // laterEnd001.
    const Case cases[] = {
        {"played", true, {}, H("chan"), liveRows, 100, Stay{}},
        {"page 19 s old", false, {}, H("chan"), liveRows, 19, Stay{}},
        {"page of unknown age", false, {}, H("chan"), liveRows, std::nullopt, Reload{}},
        {"live, no reloads", false, {}, H("chan"), liveRows, 20, Reload{}},
        {"one reload 60 s ago", false, R(Reloads{1, pipGoLiveNow - 60}), H("chan"), liveRows, 100, Stay{}},
        {"one reload 90 s ago", false, R(Reloads{1, pipGoLiveNow - 90}), H("chan"), liveRows, 100, Reload{}},
        {"two reloads", false, R(Reloads{2, pipGoLiveNow - 1000}), H("chan"), liveRows, 100, Stay{}},
        {"upcoming in a row: the channel is not searched", false, {}, H("chan"), upcomingRows, 100, Stay{}},
        {"gone: follow the channel",
         false,
         {},
         H("chan"),
         moved({pipGoLiveLiveSnap("chan", "newLive0001")}),
         100,
         Load{"newLive0001"}},
        {"handles compare normalised",
         false,
         {},
         H(" @@CHAN\n"),
         moved({pipGoLiveLiveSnap("chan", "newLive0001")}),
         100,
         Load{"newLive0001"}},
        {"row handle with a leading at sign",
         false,
         {},
         H("chan"),
         {row("@Chan", {pipGoLiveLiveSnap("@Chan", "newLive0001")})},
         100,
         Load{"newLive0001"}},
        {"bad ids, ended and not started streams are skipped",
         false,
         {},
         H("chan"),
         moved({pipGoLiveLiveSnap("chan", "short"), pipGoLiveLiveSnap("chan", "a23456789012345678901"), pipGoLiveLiveSnap("chan", "dot.in.id01"),
                ended, upcomingSnap("chan", "notStarted1"), endsLater}),
         100,
         Load{"laterEnd001"}},
        {"nothing live on the channel", false, {}, H("chan"), moved({ended}), 100, Stay{}},
        {"no handle", false, {}, std::nullopt, moved({pipGoLiveLiveSnap("chan", "newLive0001")}), 100, Stay{}},
        {"handle of only at signs", false, {}, H(" @@ "), moved({pipGoLiveLiveSnap("chan", "newLive0001")}), 100, Stay{}},
        {"no rows", false, {}, H("chan"), {}, 100, Stay{}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(action(win, c.hasPlayed, c.reloads, c.handle, c.rows, pipGoLiveNow, c.loadedFor), c.expected) << c.name;
    // An empty window id stays even though its row is live.
    EXPECT_EQ(action("", false, {}, H("chan"), liveRows, pipGoLiveNow, 100), Action(Stay{}));
}

// One earlier reload exactly 90 s ago is allowed and one 89.9 s ago is not; two earlier reloads
// are refused even when the last is 1000 s old.
TEST(PipGoLive, MayReloadAndLiveStatus) {
    EXPECT_TRUE(mayReload(std::nullopt, pipGoLiveNow));
    EXPECT_TRUE(mayReload(Reloads{1, pipGoLiveNow - 90}, pipGoLiveNow));
    EXPECT_FALSE(mayReload(Reloads{1, pipGoLiveNow - 89.9}, pipGoLiveNow));
    EXPECT_FALSE(mayReload(Reloads{2, pipGoLiveNow - 1000}, pipGoLiveNow));

    const std::string win = "winVideo001";
    // The window's row is upcoming and lists the window's video.
    const ChannelStatus waiting = row("chan", {upcomingSnap("chan", win)}, StreamPhase::upcoming);
    const std::vector<ChannelStatus> nowLive = {row("chan", {pipGoLiveLiveSnap("chan", "another0001"), pipGoLiveLiveSnap("chan", win)})};
    // The window's video is second in the live row's streams, so adoption searches the whole list,
    // not only the row's first snapshot.
    const auto adopted = liveStatus(waiting, win, nowLive, pipGoLiveNow);
    ASSERT_TRUE(adopted);
    EXPECT_EQ(adopted->snapshot.videoId, win);
    EXPECT_EQ(liveStatus(std::nullopt, win, nowLive, pipGoLiveNow), std::nullopt);
    EXPECT_EQ(liveStatus(nowLive[0], win, nowLive, pipGoLiveNow), std::nullopt);  // the window's row is not upcoming
    // An empty window id is not adopted.
    EXPECT_EQ(liveStatus(waiting, "", nowLive, pipGoLiveNow), std::nullopt);
    EXPECT_EQ(liveStatus(waiting, win, {waiting}, pipGoLiveNow), std::nullopt);  // still upcoming
    // This id appears in no row's streams.
    EXPECT_EQ(liveStatus(waiting, "missing0001", nowLive, pipGoLiveNow), std::nullopt);
}

// By the table, a reload needs the path to come back online from a known offline state and either
// a stall or a network failure. A blocked failure, an unknown or online previous state, or no
// trouble at all gives none. Going offline from an online or unknown state arms the stall watchdog
// only when playback is stalled.
TEST(PipReconnect, ActionOnPath) {
    using A = PipReconnect::Action;
    using F = PlaybackFailure;
    struct Case {
        bool nowOnline;
        std::optional<bool> previous;
        bool stalled;
        std::optional<F> failure;
        A expected;
    };
    const Case cases[] = {
        {true, false, true, std::nullopt, A::reload},
        {true, false, false, F::network, A::reload},
        {true, false, false, F::blocked, A::none},
        {true, false, false, std::nullopt, A::none},
        {true, true, true, F::network, A::none},
        {true, std::nullopt, true, F::network, A::none},
        {false, true, true, std::nullopt, A::armStallWatchdog},
        {false, std::nullopt, true, std::nullopt, A::armStallWatchdog},
        {false, true, false, F::network, A::none},
        {false, false, true, std::nullopt, A::none},
    };
    // Case has no name, so the index identifies the failing row.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(PipReconnect::actionOnPath(c.nowOnline, c.previous, c.stalled, c.failure), c.expected) << i;
    }
}

TEST(PipReconnect, StallChatAndCard) {
    using V = PipReconnect::Verdict;
    // Without the second flag, 10 s is the first value here that shows the network failure card;
    // with the flag set, even 60 s waits.
    EXPECT_EQ(PipReconnect::stallVerdict(9.9, false), V::wait);
    EXPECT_EQ(PipReconnect::stallVerdict(10, false), V::showNetworkFailure);
    EXPECT_EQ(PipReconnect::stallVerdict(60, true), V::wait);
    // Live chat reloads on reconnect, while comments and no dock mode do not; a network failure
    // card is cleared, while a decoder card or no card is not.
    EXPECT_TRUE(PipReconnect::reloadsChat(PipChatDock::Mode::liveChat));
    EXPECT_FALSE(PipReconnect::reloadsChat(PipChatDock::Mode::comments));
    EXPECT_FALSE(PipReconnect::reloadsChat(std::nullopt));
    EXPECT_TRUE(PipReconnect::clearsCard(PlaybackFailure::network));
    EXPECT_FALSE(PipReconnect::clearsCard(PlaybackFailure::decoder));
    EXPECT_FALSE(PipReconnect::clearsCard(std::nullopt));

    // The delay doubles from 3 s per attempt (0 gives 3, 1 gives 6, 2 gives 12), a negative
    // attempt counts as 0, and a huge attempt still gives a finite value.
    EXPECT_EQ(ChatReload::retryDelaySeconds(-2), 3);
    EXPECT_EQ(ChatReload::retryDelaySeconds(0), 3);
    EXPECT_EQ(ChatReload::retryDelaySeconds(1), 6);
    EXPECT_EQ(ChatReload::retryDelaySeconds(2), 12);
    EXPECT_TRUE(std::isfinite(ChatReload::retryDelaySeconds(100000)));
    // Live chat retries through attempt 2 and stops at 3; comments do not retry even at attempt 0.
    EXPECT_TRUE(ChatReload::retries(PipChatDock::Mode::liveChat, 2));
    EXPECT_FALSE(ChatReload::retries(PipChatDock::Mode::liveChat, 3));
    EXPECT_FALSE(ChatReload::retries(PipChatDock::Mode::comments, 0));
}

}  // namespace pip_go_live_test
