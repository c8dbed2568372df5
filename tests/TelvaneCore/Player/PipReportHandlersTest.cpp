/*
 * Drives PipReportHandlers through the same dispatchReport parser a page message takes, and
 * records each Effect's text in order. A Window bundles the mutable PipReportState, the read-only
 * PipReportFacts describing the window and the known hardware decode, so a case can set facts,
 * send one message and compare the effect list, the state and the player log lines. The tests also
 * reach askVolume and acceptResume directly to check the volume confirmation queue and how resume
 * positions are throttled and clamped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "TelvaneCore/Player/PipPrefs.h"
#include "TelvaneCore/Player/PipReportHandlers.h"
#include "TelvaneCore/Support/TelLog.h"

using namespace telvane;

namespace pip_report_handlers_test {

// A fixed now for facts, so the menu and resume ages below are plain offsets from it.
const Date t0{700000000};
const std::string id = "abcdefghijk";

// A fresh window per case; its state names the test video, so reports for any other id count as
// foreign.
struct Window {
    PipReportState state;
    PipReportFacts facts;
    PipReportHandlers::KnownHardwareDecode known;

    Window() {
        state.videoId = id;
        facts.now = t0;
    }

    // Fails the case if the message does not parse, and returns no effects so the comparison that
    // follows also fails visibly.
    std::vector<std::string> handle(const Json& message) {
        const auto report = dispatchReport(message, false);
        EXPECT_TRUE(report) << message.dump();
        if (!report) return {};
        std::vector<std::string> texts;
        for (const auto& effect : PipReportHandlers::handle(*report, state, facts, known))
            texts.push_back(effect.text());
        return texts;
    }
};

// One message, a setup run on the window first, and the effect texts expected in order.
struct EffectCase {
    std::string name;
    Json message;
    std::function<void(Window&)> given;
    std::vector<std::string> effects;
};

const auto nothing = [](Window&) {};

// What each report asks of the rest of the window, in the order it asks.
TEST(PipReportHandlers, Effects) {
    // Order matters: effects are compared as a list, and several cases differ only in facts, such
    // as isLocal, audioOnly, revealed or resumable.
    const std::vector<EffectCase> cases{
        {"menu open", "menu:open", nothing, {"setYieldsScroll(true)", "stampMenuOpened"}},
        {"menu closed", "menu:closed", nothing, {"setYieldsScroll(false)"}},
        {"ready on the site",
         "ready",
         [](Window& r) { r.facts.showsBuffering = true; },
         {"markStage(ready)", "clearFailure", "setPageReady", "pageReady", "setSpinnerHidden(true)", "qualityAtReady",
          "setVideoHidden(false)", "primeResume", "observeOcclusion", "updateStatsWatch", "readLike",
          "watchSampler(true)"}},
        {"ready on a saved copy, audio only, own spinner",
         "ready",
         [](Window& r) {
             r.facts.isLocal = true;
             r.facts.audioOnly = true;
             r.facts.showsBuffering = false;
         },
         {"markStage(ready)", "clearFailure", "setPageReady", "pageReady", "setSpinnerHidden(false)", "qualityAtReady",
          "setVideoHidden(true)", "primeResume", "observeOcclusion", "updateStatsWatch"}},
        {"first frame while hidden",
         "playback:played:1",
         nothing,
         {"noteDataFlowing", "startShortsPreload", "settleQualityPush", "reassertResumeIfStartedOver", "armResume",
          "markStage(frame)", "scheduleSettle"}},
        {"first frame of a saved copy",
         "playback:played:1",
         [](Window& r) { r.facts.isLocal = true; },
         {"noteDataFlowing", "settleQualityPush", "reassertResumeIfStartedOver", "armResume", "markStage(frame)",
          "revealWithRamp(file-first-frame)"}},
        {"played after the reveal",
         "playback:played:1",
         [](Window& r) { r.facts.revealed = true; },
         {"noteDataFlowing", "startShortsPreload", "settleQualityPush", "reassertResumeIfStartedOver", "armResume"}},
        {"stopped before the reveal", "playback:played:0", nothing, {"cancelSettle"}},
        {"stopped after the reveal", "playback:played:0", [](Window& r) { r.facts.revealed = true; }, {}},
        {"settled", "playback:settled:1", nothing, {"revealWithRamp(settled)"}},
        {"buffering", "playback:buffering:1", nothing, {"bufferingSwap(true)", "noteStall(true)"}},
        {"behind the edge", "live:behind:12.5", nothing, {"noteLiveEdge(13s behind)"}},
        {"at the edge", "live:edge:1", nothing, {"noteLiveEdge(at the edge)"}},
        {"waiting slate", "playback:waiting:1", nothing, {}},
        {"like", "like:on", nothing, {"receiveLike(on)"}},
        {"media error", "playback:mediaerror:3:bad frame", nothing, {"recoverFromMediaError(3: bad frame)"}},
        {"hop arrived", "spa:arrived:abcdefghijk:120", nothing, {"hopArrived(arrived abcdefghijk 120ms)"}},
        {"stats", R"(playback:stats:{"q":"hd1080"})", nothing, {"feedStats(stats)"}},
        {"dropped frames", "decode:dropped:0.5:10", nothing, {"scheduleQualityCap"}},
        {"software refusal", "decode:soft:1:0", nothing, {"refreshDecodeNote"}},
        {"failure text", "This video is unavailable", nothing, {"showFailure(unavailable)"}},
        {"seek refused", "playback:seekrefused:30:20", nothing, {"resumeSeekRefused(30 of 20)"}},
        {"done, another video", "playback:done:zyxwvutsrqp", nothing, {"videoDone(zyxwvutsrqp)"}},
        {"position of a live stream", "playback:position:12.5:abcdefghijk", nothing, {}},
        {"position in a resumable window",
         "playback:position:12.5:abcdefghijk:pause",
         [](Window& r) { r.facts.resumable = true; },
         {"offerResume(12.5 abcdefghijk pause)"}},
        {"position of another video in a resumable window",
         "playback:position:12.5:zyxwvutsrqp",
         [](Window& r) { r.facts.resumable = true; },
         {}},
        {"restart", "playback:restart:42.5", nothing, {}},
        {"stable volume", "audio:stablevolume:off", nothing, {}},
    };
    // Each case builds its own Window, so no state leaks from one message into the next.
    for (const auto& c : cases) {
        Window run;
        c.given(run);
        EXPECT_EQ(run.handle(c.message), c.effects) << c.name;
    }
}

// A volume case fixes the stored level before and after, on top of the effects, because several
// reports change the level without any visible effect.
struct AudioCase {
    std::string name;
    Json message;
    int volumeBefore;
    std::function<void(PipReportFacts&)> given;
    int volumeAfter;
    std::vector<std::string> effects;
};

TEST(PipReportHandlers, AudioReports) {
    const auto plain = [](PipReportFacts&) {};
    const auto badge = [](PipReportFacts& f) { f.hasMuteBadge = true; };
    // The two effects that follow any adopted volume change.
    const std::vector<std::string> changed{"refreshVolumeOsd", "schedulePrefsSave"};
    // An ours report within one step of the stored level (37 against 36) is ignored, while 7 steps
    // off it is taken. With the badge, a muted or zero report only shows the badge unless the
    // level itself moves. Closing, a sleep fade, a waiting sleep restore and a reveal ramp each
    // make the report ignored entirely.
    const std::vector<AudioCase> cases{
        {"the user's level", "audio:unmuted:37", 80, plain, 37, changed},
        {"ours, within one step", "audio:unmuted:37:ours", 36, plain, 36, {}},
        {"ours, further off", "audio:unmuted:37:ours", 30, plain, 37, changed},
        {"ours, with the badge",
         "audio:unmuted:37:ours",
         30,
         badge,
         37,
         {"showMuteBadge(false)", "refreshVolumeOsd", "schedulePrefsSave"}},
        {"ours, muted", "audio:muted:ours", 60, badge, 60, {"showMuteBadge(true)"}},
        {"ours, silent", "audio:unmuted:0:ours", 0, badge, 0, {"showMuteBadge(true)"}},
        {"ours, silent, at another level",
         "audio:unmuted:0:ours",
         30,
         badge,
         0,
         {"showMuteBadge(true)", "refreshVolumeOsd", "schedulePrefsSave"}},
        {"the user muted", "audio:muted", 60, badge, 0, changed},
        {"while closing", "audio:unmuted:10", 60, [](PipReportFacts& f) { f.closing = true; }, 60, {}},
        {"while the sleep timer fades",
         "audio:unmuted:10",
         60,
         [](PipReportFacts& f) { f.sleepFading = true; },
         60,
         {}},
        {"while a sleep restore waits",
         "audio:unmuted:10",
         60,
         [](PipReportFacts& f) { f.sleepRestorePending = true; },
         60,
         {}},
        {"while the reveal ramps", "audio:unmuted:10", 60, [](PipReportFacts& f) { f.ramping = true; }, 60, {}},
    };
    for (const auto& c : cases) {
        Window run;
        run.state.volume = c.volumeBefore;
        // A non-zero scroll carry, to see which reports clear it.
        run.state.scroll.carry = 0.7;
        c.given(run.facts);
        EXPECT_EQ(run.handle(c.message), c.effects) << c.name;
        EXPECT_EQ(run.state.volume, c.volumeAfter) << c.name;
        // The carry is cleared exactly when a level was adopted, which in these cases is when two
        // or more effects come out; no effect or the lone badge effect leaves it at 0.7.
        EXPECT_EQ(run.state.scroll.carry, c.effects.empty() || c.effects.size() == 1 ? 0.7 : 0.0) << c.name;
    }
}

// A fast scroll asks for several levels before the page has confirmed the
// first: the confirmations of the levels asked past leave the latest alone.
TEST(PipReportHandlers, ConfirmationsOfLevelsAskedPastDoNotPutTheLevelBack) {
    Window run;
    run.facts.hasMuteBadge = true;
    // Three asks in a row, each setting the stored level as a scroll would, leave 70, 60 and 0
    // queued with 0 as the latest.
    for (const int level : {70, 60, 0}) {
        run.state.volume = level;
        PipReportHandlers::askVolume(run.state, level);
    }
    // Confirmations of the older asks produce no effect and leave the stored level at 0 instead of
    // putting it back to 70 or 60.
    EXPECT_EQ(run.handle("audio:unmuted:70:ours"), std::vector<std::string>{});
    EXPECT_EQ(run.handle("audio:unmuted:60:ours"), std::vector<std::string>{});
    EXPECT_EQ(run.state.volume, 0);
    // Only the latest confirmation acts, here showing the badge for a zero level, and it empties
    // the queue.
    EXPECT_EQ(run.handle("audio:unmuted:0:ours"), std::vector<std::string>{"showMuteBadge(true)"});
    EXPECT_TRUE(run.state.volumesAsked.empty());

    // A level nobody asked for is the page's own: it is taken as before.
    PipReportHandlers::askVolume(run.state, 40);
    run.state.volume = 40;
    // 30 was never asked, so it is adopted even though 40 waits in the queue.
    EXPECT_EQ(run.handle("audio:unmuted:30:ours"),
              (std::vector<std::string>{"showMuteBadge(false)", "refreshVolumeOsd", "schedulePrefsSave"}));
    EXPECT_EQ(run.state.volume, 30);
    // Someone else's change ends what was asked.
    EXPECT_EQ(run.handle("audio:unmuted:20"), (std::vector<std::string>{"refreshVolumeOsd", "schedulePrefsSave"}));
    EXPECT_TRUE(run.state.volumesAsked.empty());

    // A page that never confirms keeps only the latest asks.
    for (int level = 1; level <= 40; ++level) PipReportHandlers::askVolume(run.state, level);
    EXPECT_EQ(run.state.volumesAsked.size(), 16u);
    EXPECT_EQ(run.state.volumesAsked.back(), 40);
}

TEST(PipReportHandlers, QualityPickedInThePageMenu) {
    struct Case {
        std::optional<double> menuOpenedAgo;
        bool userPick;
    };
    // Menu ages of 0 to 15 s count as the user's pick; 16 s, a menu time in the future and no menu
    // time at all do not.
    for (const Case c :
         {Case{10, true}, Case{0, true}, Case{15, true}, Case{16, false}, Case{-1, false}, Case{std::nullopt, false}}) {
        LogCapture log;
        Window run;
        if (c.menuOpenedAgo) run.facts.menuOpenedAt = t0 - *c.menuOpenedAgo;
        run.facts.appliedQuality = "hd1080";
        const auto effects = run.handle("playback:quality:hd720");
        // The playing quality is recorded either way; only a user pick is adopted and saved,
        // otherwise the step is logged against the applied quality as the ceiling.
        EXPECT_EQ(run.state.playing, "hd720");
        if (c.userPick) {
            EXPECT_EQ(effects, (std::vector<std::string>{"adoptUserPick(hd720)", "schedulePrefsSave"}));
            EXPECT_TRUE(log.messages("player").empty());
        } else {
            EXPECT_TRUE(effects.empty());
            EXPECT_EQ(log.messages("player"),
                      std::vector<std::string>{"quality stepped to hd720 under ceiling hd1080"});
        }
    }
    Window ours;
    // A quality report marked ours is ignored and leaves playing unset.
    EXPECT_TRUE(ours.handle("playback:quality:hd720:ours").empty());
    EXPECT_EQ(ours.state.playing, std::nullopt);
    Window rate;
    EXPECT_EQ(rate.handle("playback:rate:1.5"), std::vector<std::string>{"schedulePrefsSave"});
    EXPECT_EQ(rate.state.playbackRate, 1.5);
    // A rate no player plays comes in as the nearest one it does.
    rate.handle("playback:rate:0.0001");
    EXPECT_EQ(rate.state.playbackRate, 0.25);
    // A word off the ladder picked in the menu is played, not taken as the user's pick.
    LogCapture log;
    Window offLadder;
    offLadder.facts.menuOpenedAt = t0 - 1;
    // Even with the menu opened a second ago, hd9999 is off the ladder, so it is recorded as
    // playing but gives no effect.
    EXPECT_TRUE(offLadder.handle("playback:quality:hd9999").empty());
    EXPECT_EQ(offLadder.state.playing, "hd9999");
}

// Each report is ORed into the known flags: a later zero never clears one already set, and a log
// line appears only when a flag grows.
TEST(PipReportHandlers, HardwareDecodeOnlyGrows) {
    LogCapture log;
    Window run;
    run.facts.platformHardware = {false, false};
    run.handle("decode:hw:1:0");
    EXPECT_EQ(run.known, (YouTubeURL::CodecReport{true, false}));
    run.handle("decode:hw:0:0");
    EXPECT_EQ(run.known, (YouTubeURL::CodecReport{true, false}));
    run.handle("decode:hw:0:1");
    EXPECT_EQ(run.known, (YouTubeURL::CodecReport{true, true}));
    EXPECT_EQ(log.messages("player"),
              (std::vector<std::string>{"decode: the page reports hardware av1=true vp9=false",
                                        "decode: the page reports hardware av1=true vp9=true"}));
}

// A repeated played or waiting report logs once, so the lines fire on a change of state and not on
// every report.
TEST(PipReportHandlers, StateWrites) {
    LogCapture log;
    Window run;
    run.handle("playback:played:1");
    run.handle("playback:played:1");
    EXPECT_TRUE(run.state.hasPlayed);
    run.handle("playback:waiting:1");
    run.handle("playback:waiting:1");
    EXPECT_TRUE(run.state.waitingRoom);
    run.handle("playback:buffering:1");
    EXPECT_TRUE(run.state.stalled);
    run.handle("decode:dropped:0.25:12");
    EXPECT_EQ(run.state.lastDropped, (PipDecode::DroppedWindow{0.25, 12}));
    run.handle("decode:soft:0:1");
    EXPECT_EQ(run.state.softwareRefused, (YouTubeURL::CodecReport{false, true}));
    EXPECT_EQ(log.messages("player"),
              (std::vector<std::string>{"go-live: page reports played=true for abcdefghijk",
                                        "go-live: page reports slate=true for abcdefghijk",
                                        "decode: the page refused av1=false vp9=true as software in this window"}));
}

// Only reports for the window's own video move watchBack; a foreign position or end leaves it
// alone, and this video's end marks it finished while keeping the last seconds.
TEST(PipReportHandlers, WatchBackFollowsTheWindowsVideo) {
    Window run;
    run.handle("playback:position:100:abcdefghijk:tick:3600");
    ASSERT_TRUE(run.state.watchBack);
    EXPECT_EQ(run.state.watchBack->seconds, 100);
    EXPECT_EQ(run.state.watchBack->duration, 3600);
    run.handle("playback:position:50:zyxwvutsrqp");
    run.handle("playback:done:zyxwvutsrqp");
    EXPECT_EQ(run.state.watchBack->seconds, 100);
    EXPECT_FALSE(run.state.watchBack->finished);
    run.handle("playback:done:abcdefghijk");
    EXPECT_TRUE(run.state.watchBack->finished);
    EXPECT_EQ(run.state.watchBack->seconds, 100);
}

// A page may repeat its video's end: one playback tells it once, and the
// next playback (the window clears the flag at each load) tells it again.
TEST(PipReportHandlers, TheEndIsToldOncePerPlayback) {
    // The endTold flag suppresses repeats; clearing it by hand stands for the window starting a
    // new load.
    Window run;
    const std::vector<std::string> told{"videoDone(abcdefghijk)"};
    EXPECT_EQ(run.handle("playback:done:abcdefghijk"), told);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(run.handle("playback:done:abcdefghijk"), std::vector<std::string>{});
    EXPECT_TRUE(run.state.watchBack->finished);
    run.state.endTold = false;
    EXPECT_EQ(run.handle("playback:done:abcdefghijk"), told);
    EXPECT_EQ(run.handle("playback:done:abcdefghijk"), std::vector<std::string>{});
}

// acceptResume always stores the id and seconds, but returns true only when no save came before,
// the last was 15 s or more ago, or its time lies in the future; only then is the save time moved
// to now.
TEST(PipReportHandlers, ResumePositionSavedAtMostEveryFifteenSeconds) {
    struct Case {
        std::optional<double> lastSaveAgo;
        bool saves;
    };
    for (const Case c : {Case{std::nullopt, true}, Case{10, false}, Case{15, true}, Case{-5, true}}) {
        PipReportState state;
        if (c.lastSaveAgo) state.lastResumePersist = t0 - *c.lastSaveAgo;
        EXPECT_EQ(PipReportHandlers::acceptResume(state, id, 42, t0), c.saves);
        EXPECT_EQ(state.resumeVideoId, id);
        EXPECT_EQ(state.resumeSeconds, 42);
        if (c.saves) {
            EXPECT_EQ(state.lastResumePersist, t0);
        }
    }
}

// A position is held within the video's length when the page told it, and within a week otherwise.
TEST(PipReportHandlers, ResumePositionHeldWithinTheVideo) {
    // report is sent before acceptResume, so a length told for this video bounds the position.
    struct Case {
        const char* name;
        std::optional<const char*> report;  // the page's position report first
        double seconds;
        double held;
    };
    // A length told for this video caps the position (1e300 gives 3600); a length for another
    // video or none at all leaves the week-long cap, and negative or NaN seconds become 0.
    const Case cases[] = {
        {"inside", "playback:position:100:abcdefghijk:tick:3600", 1200, 1200},
        {"past the end", "playback:position:100:abcdefghijk:tick:3600", 1e300, 3600},
        {"no length told", "playback:position:100:abcdefghijk", 1e300, PipPrefs::maxResumeSeconds},
        {"another video's length", "playback:position:100:zyxwvutsrqp:tick:60", 1200, 1200},
        {"nothing told", std::nullopt, std::numeric_limits<double>::infinity(), PipPrefs::maxResumeSeconds},
        {"before the start", std::nullopt, -5, 0},
        {"not a number", std::nullopt, std::nan(""), 0},
    };
    for (const auto& c : cases) {
        Window run;
        if (c.report) run.handle(*c.report);
        PipReportHandlers::acceptResume(run.state, id, c.seconds, t0);
        EXPECT_EQ(run.state.resumeSeconds, c.held) << c.name;
    }
}

// Diagnostic reports produce no effects and write one player log line each, in the order sent.
TEST(PipReportHandlers, DiagnosticLines) {
    LogCapture log;
    Window run;
    for (const char* message :
         {"playback:restart:42.5", "playback:navfinish:4:1", "playback:adopted:1", "playback:ranged:large:?",
          "audio:stablevolume:off", R"(playback:switch:{"from":"a","to":"b","floor":"c","before":"d","after":"e"})"}) {
        EXPECT_TRUE(run.handle(message).empty()) << message;
    }
    EXPECT_EQ(log.messages("player"), (std::vector<std::string>{
                                          "double start recovered at 42.500000s for abcdefghijk",
                                          "open: yt-navigate-finish readyState=4 playerInBody=true for abcdefghijk",
                                          "open: adopted abcdefghijk",
                                          "quality ranged on page large for ?",
                                          "stable volume: unticked on abcdefghijk",
                                          "quality switch a -> b (floor c) codec d -> e",
                                      }));
}

}  // namespace pip_report_handlers_test
