/*
 * Tests the auto-close rules. phase reads a video's stream phase from channel rows. verdict
 * decides keep, close or hold from those rows, a channel handle, whether the window is a broadcast
 * and a viewer. watchingBack judges the viewer alone, and Strikes turns successive verdicts into a
 * close reason and log lines. Every date is an offset in seconds from one fixed now.
 */
#include <gtest/gtest.h>

#include "PlayerTestSupport.h"
#include "TelvaneCore/Player/PipAutoClose.h"

using namespace telvane;
// The directives below stay within this file when its folder compiles as one unit.
namespace pip_auto_close_test {
using namespace telvane::PipAutoClose;
using telvane::test::rowOf;
using telvane::test::snapshotOf;
using R = PipResume::PositionReason;

namespace {

const Date pipAutoCloseNow{800000000};
const std::string vid = "vid00001";

// A snapshot whose actual start is an hour before now and that has no end.
LiveSnapshot liveSnap(const std::string& handle, const std::string& id) {
    LiveSnapshot s = snapshotOf(handle, id);
    s.actualStart = pipAutoCloseNow - 3600;
    return s;
}

// The same live snapshot with an actual end added, which makes its phase ended.
LiveSnapshot endedSnap(const std::string& handle, const std::string& id, Date end) {
    LiveSnapshot s = liveSnap(handle, id);
    s.actualEnd = end;
    return s;
}

// A viewer whose page reported `behind` seconds short of what it loaded, at `at`.
Viewer viewerAt(double behind, Date at, R reason = R::tick) {
    Viewer v(vid);
    // Position 1000 - behind against a loaded duration of 1000, so behind is how far short of the
    // end the viewer sits.
    v.note(1000 - behind, 1000, reason, at);
    return v;
}

}  // namespace

TEST(PipAutoClose, PhaseTakesTheFirstReadingThatIsNotEnded) {
    const auto ended = rowOf("a", endedSnap("a", vid, pipAutoCloseNow - 10), pipAutoCloseNow, {}, true);
    const auto live = rowOf("b", liveSnap("b", vid), pipAutoCloseNow, {}, false);
    // The ended row comes first, yet the live reading after it wins.
    EXPECT_EQ(phase(vid, {ended, live}, pipAutoCloseNow), (PhaseReading{StreamPhase::live, false}));
    EXPECT_EQ(phase(vid, {ended}, pipAutoCloseNow), (PhaseReading{StreamPhase::ended, true}));
    EXPECT_EQ(phase(vid, {}, pipAutoCloseNow), std::nullopt);
    // An empty id, or one that no row mentions, gives no reading at all.
    EXPECT_EQ(phase("", {live}, pipAutoCloseNow), std::nullopt);
    EXPECT_EQ(phase("vid99999", {live}, pipAutoCloseNow), std::nullopt);

    // A row's streams are searched, not only its snapshot.
    const auto multi = rowOf("c", liveSnap("c", "vid00002"), pipAutoCloseNow, {liveSnap("c", "vid00002"), liveSnap("c", vid)});
    EXPECT_EQ(phase(vid, {multi}, pipAutoCloseNow), (PhaseReading{StreamPhase::live, false}));
}

TEST(PipAutoClose, Verdicts) {
    const auto liveRow = rowOf("chan", liveSnap("chan", vid), pipAutoCloseNow);
    const auto endedRow = rowOf("chan", endedSnap("chan", vid, pipAutoCloseNow - 60), pipAutoCloseNow);
    const auto endedThenLive = std::vector<ChannelStatus>{endedRow, rowOf("other", liveSnap("other", vid), pipAutoCloseNow)};
    const auto channelMovedOn = rowOf("chan", liveSnap("chan", "vid00002"), pipAutoCloseNow);
    const auto foreignViewer = [] {
        Viewer v("vid99999");
        v.note(10, 1000, R::pause, pipAutoCloseNow);
        return v;
    }();
    struct Case {
        const char* name;
        std::string videoId;
        std::optional<std::string> handle;
        std::vector<ChannelStatus> rows;
        bool broadcast;
        std::optional<Viewer> viewer;
        Verdict expected;
    };
    // The vanished cases close only when the window is a broadcast, the handle normalizes to a
    // nonempty name, and that channel's row no longer shows the video. "gone" matches no row, so
    // it keeps.
    const Case cases[] = {
        {"empty id", "", "chan", {endedRow}, true, std::nullopt, Verdict::keep()},
        {"still live", vid, "chan", {liveRow}, true, std::nullopt, Verdict::keep()},
        {"ended", vid, "chan", {endedRow}, false, std::nullopt, Verdict::close(Cause::ended)},
        {"ended then live later", vid, "chan", endedThenLive, true, std::nullopt, Verdict::keep()},
        {"vanished", vid, "chan", {channelMovedOn}, true, std::nullopt, Verdict::close(Cause::vanished)},
        {"vanished, handle spelt otherwise",
         vid,
         " @CHAN \n",
         {channelMovedOn},
         true,
         std::nullopt,
         Verdict::close(Cause::vanished)},
        {"vanished upload window", vid, "chan", {channelMovedOn}, false, std::nullopt, Verdict::keep()},
        {"vanished without handle", vid, std::nullopt, {channelMovedOn}, true, std::nullopt, Verdict::keep()},
        {"vanished, blank handle", vid, "@@", {channelMovedOn}, true, std::nullopt, Verdict::keep()},
        {"video and channel gone", vid, "gone", {channelMovedOn}, true, std::nullopt, Verdict::keep()},
        {"no rows", vid, "chan", {}, true, std::nullopt, Verdict::keep()},
        {"31 s behind after the end",
         vid,
         "chan",
         {endedRow},
         true,
         viewerAt(31, pipAutoCloseNow - 5),
         Verdict::held(Hold::behind(31))},
        {"30 s behind after the end",
         vid,
         "chan",
         {endedRow},
         true,
         viewerAt(30, pipAutoCloseNow - 5),
         Verdict::close(Cause::ended)},
        {"paused before the end",
         vid,
         "chan",
         {endedRow},
         true,
         viewerAt(5, pipAutoCloseNow - 100, R::pause),
         Verdict::held(Hold::paused())},
        {"viewer of another video", vid, "chan", {endedRow}, true, foreignViewer, Verdict::close(Cause::ended)},
    };
    // In this table, 31 s behind after the end holds while 30 s closes. A pause read 40 s before
    // the end holds, and a viewer of another video is ignored.
    for (const auto& c : cases) {
        // The strike-start argument is std::nullopt in every case here.
        EXPECT_EQ(verdict(c.videoId, c.handle, c.rows, c.broadcast, c.viewer, std::nullopt, pipAutoCloseNow), c.expected) << c.name;
    }
}

TEST(PipAutoClose, WatchingBack) {
    const Date end = pipAutoCloseNow - 60;
    // Loaded 300 s before the end at its full 1000 s, then seeked back to 500 s ten seconds after
    // the end.
    Viewer sought = viewerAt(0, end - 300);
    sought.note(500, std::nullopt, R::seeked, end + 10);
    Viewer finished = viewerAt(0, end - 300, R::pause);
    // A finished viewer gives no hold even though its last note was a pause.
    finished.noteFinished();
    struct Case {
        const char* name;
        std::optional<Viewer> viewer;
        Date endedAt;
        bool firstStrike;
        std::optional<Hold> expected;
    };
    // A hold 45.5 s behind carries that exact figure, while 2 s behind counts as at the end. With
    // firstStrike set, a pause read 100 s before the end gives no hold but one read 200 s before
    // still holds; without firstStrike the 100 s pause holds. The seek at end + 10 holds only when
    // the end lies before it.
    const Case cases[] = {
        {"no viewer", std::nullopt, end, false, std::nullopt},
        {"finished", finished, end, false, std::nullopt},
        {"behind after the end", viewerAt(45.5, end + 5), end, false, Hold::behind(45.5)},
        {"at the end", viewerAt(2, end + 5), end, false, std::nullopt},
        {"paused and ran out, reading 100 s before", viewerAt(10, pipAutoCloseNow - 100, R::pause), pipAutoCloseNow, true, std::nullopt},
        {"paused, reading 200 s before", viewerAt(10, pipAutoCloseNow - 200, R::pause), pipAutoCloseNow, true, Hold::paused()},
        {"paused, not the first strike", viewerAt(10, pipAutoCloseNow - 100, R::pause), pipAutoCloseNow, false, Hold::paused()},
        {"sought after the end", sought, end, false, Hold::sought()},
        {"sought before the end", sought, end + 20, false, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(watchingBack(c.viewer, c.endedAt, c.firstStrike), c.expected) << c.name;
}

// A vanished stream paused near its end, with the strike run's start as the end anchor.
TEST(PipAutoClose, VanishedStreamAnchorsOnTheFirstStrike) {
    // The channel's row now shows another video, so vid has vanished.
    const auto moved = rowOf("chan", liveSnap("chan", "vid00002"), pipAutoCloseNow);
    const auto v = viewerAt(10, pipAutoCloseNow - 100, R::pause);
    // With no strike start, a pause read 100 s before now closes.
    EXPECT_EQ(verdict(vid, "chan", {moved}, true, v, std::nullopt, pipAutoCloseNow), Verdict::close(Cause::vanished));
    // With the run started 100 s before now, a check 200 s after now still closes, because the
    // pause falls at the run's start.
    EXPECT_EQ(verdict(vid, "chan", {moved}, true, v, pipAutoCloseNow - 100, pipAutoCloseNow + 200), Verdict::close(Cause::vanished));
    // A pause read 200 s before now, again without a strike start, holds instead.
    EXPECT_EQ(verdict(vid, "chan", {moved}, true, viewerAt(10, pipAutoCloseNow - 200, R::pause), std::nullopt, pipAutoCloseNow),
              Verdict::held(Hold::paused()));
}

TEST(PipAutoClose, ViewerNotes) {
    Viewer v(vid);
    // note takes a position, a duration, a reason and a time. A pause with no duration sets paused
    // and leaves duration unset.
    v.note(10, std::nullopt, R::pause, pipAutoCloseNow);
    EXPECT_TRUE(v.paused);
    EXPECT_EQ(v.duration, std::nullopt);
    v.note(11, 50.0, R::seeked, pipAutoCloseNow + 1);
    EXPECT_TRUE(v.paused);  // a seek leaves the pause as it was
    // The seek's time goes to soughtAt, and the duration it carries stamps durationAt with the
    // same time.
    EXPECT_EQ(v.soughtAt, pipAutoCloseNow + 1);
    EXPECT_EQ(v.durationAt, pipAutoCloseNow + 1);
    v.noteFinished();
    // A hide after noteFinished leaves finished set.
    v.note(12, std::nullopt, R::hide, pipAutoCloseNow + 2);
    EXPECT_TRUE(v.finished);
    // A tick clears both paused and finished and takes the new position.
    v.note(13, std::nullopt, R::tick, pipAutoCloseNow + 3);
    EXPECT_FALSE(v.paused);
    EXPECT_FALSE(v.finished);
    EXPECT_EQ(v.seconds, 13);
}

TEST(PipAutoClose, StrikesCloseOnTheSecondVerdict) {
    Strikes strikes;
    const auto close = Verdict::close(Cause::ended);
    // The first close only logs strike 1/2 and records when the run began.
    EXPECT_EQ(strikes.apply(close, vid, pipAutoCloseNow), (Applied{std::nullopt, "auto-close strike 1/2: vid00001 ended"}));
    EXPECT_EQ(strikes.since(vid), pipAutoCloseNow);
    // The second close returns the reason matching the cause, and since keeps the first strike's
    // time.
    EXPECT_EQ(strikes.apply(close, vid, pipAutoCloseNow + 60), (Applied{PipClose::Reason::autoCloseEnded, std::nullopt}));
    EXPECT_EQ(strikes.since(vid), pipAutoCloseNow);

    // A keep in between starts over.
    strikes.apply(Verdict::keep(), vid, pipAutoCloseNow);
    EXPECT_EQ(strikes.run(vid), 0);
    EXPECT_EQ(strikes.since(vid), std::nullopt);
    // A vanished close counts from 1 again and maps to autoCloseVanished on the second strike.
    EXPECT_EQ(strikes.apply(Verdict::close(Cause::vanished), vid, pipAutoCloseNow).log, "auto-close strike 1/2: vid00001 vanished");
    EXPECT_EQ(strikes.apply(Verdict::close(Cause::vanished), vid, pipAutoCloseNow).close, PipClose::Reason::autoCloseVanished);
}

TEST(PipAutoClose, HeldVerdictsGrowTheRunAndLogOncePerSituation) {
    struct Step {
        Verdict verdict;
        Applied expected;
    };
    const auto held = [](double s) { return Verdict::held(Hold::behind(s)); };
    // Each held verdict grows the run, as strikes 1, 3 and 4 show, yet none closes. A hold at 150
    // s after one at 100 s logs nothing, 161 s logs again, and a repeated paused hold is silent.
    const Step steps[] = {
        {held(100), {std::nullopt, "auto-close held: vid00001 viewer watching back (behind=100s), strike 1/2"}},
        {held(150), {}},
        {held(161), {std::nullopt, "auto-close held: vid00001 viewer watching back (behind=161s), strike 3/2"}},
        {Verdict::held(Hold::paused()),
         {std::nullopt, "auto-close held: vid00001 viewer watching back (paused), strike 4/2"}},
        {Verdict::held(Hold::paused()), {}},
        // After holds the first close verdict closes at once, without a first-strike line.
        {Verdict::close(Cause::ended), {PipClose::Reason::autoCloseEnded, std::nullopt}},
    };
    Strikes strikes;
    int i = 0;
    // Each step is one second later. The streamed i is the step number after the increment, used
    // only in failure messages.
    for (const auto& step : steps) EXPECT_EQ(strikes.apply(step.verdict, vid, pipAutoCloseNow + i++), step.expected) << i;
    strikes.clearAll();
    // clearAll leaves Strikes equal to a default-constructed one.
    EXPECT_EQ(strikes, Strikes{});
}

TEST(PipAutoClose, TextsAndBroadcastTest) {
    // summary rounds behind to whole seconds, so both 30.5 and 31.49 read 31.
    EXPECT_EQ(Hold::behind(30.5).summary(), "behind=31s");
    EXPECT_EQ(Hold::behind(31.49).summary(), "behind=31s");
    EXPECT_EQ(logLine(Verdict::keep(), vid, 0), "auto-close: vid00001 kept");
    // normalizedHandle trims white space, drops the @ signs around the name and lowercases it.
    EXPECT_EQ(normalizedHandle(" @Chan@ "), "chan");

    const auto live = rowOf("chan", liveSnap("chan", vid), pipAutoCloseNow);
    auto upload = live;
    upload.snapshot.publishedAt = pipAutoCloseNow - 60;
    const auto ended = rowOf("chan", endedSnap("chan", vid, pipAutoCloseNow - 1), pipAutoCloseNow);
    // In these checks only the live row with a false second argument is a broadcast. A null row, a
    // row with publishedAt set or an ended row is not.
    EXPECT_TRUE(isBroadcast(&live, false));
    EXPECT_FALSE(isBroadcast(&live, true));
    EXPECT_FALSE(isBroadcast(nullptr, false));
    EXPECT_FALSE(isBroadcast(&upload, false));
    EXPECT_FALSE(isBroadcast(&ended, false));

    // textOf gives the case name, an unknown name parses to std::nullopt, and Reason has 9 cases.
    EXPECT_EQ(textOf(PipClose::Reason::autoCloseVanished), "autoCloseVanished");
    EXPECT_EQ(enumFromText<PipClose::Reason>("userx"), std::nullopt);
    EXPECT_EQ(allCases<PipClose::Reason>().size(), 9u);
}

}  // namespace pip_auto_close_test
