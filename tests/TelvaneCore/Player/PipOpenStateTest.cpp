/*
 * Drives PipOpenState with a fake clock and a scripted page to check when a newly loaded window's
 * video is revealed and by which route. It also checks which volume scripts the page receives,
 * what is logged, and that no ramp or timer is left pending. Window records each reveal with its
 * time in milliseconds since the load. Opening wires the clock, bridge, window and state together
 * and wraps the ready and played reports. A table test replays timed events; the smaller tests pin
 * single behaviours: ramp length, reload after reveal, cancellation, chat after reveal and log
 * lines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "FakeScheduler.h"
#include "ScriptedPage.h"
#include "TelvaneCore/Player/PipOpenState.h"
#include "TelvaneCore/Support/TelLog.h"

using namespace telvane;

namespace pip_open_state_test {

using Route = PipOpenTrace::RevealRoute;
using Stage = PipOpenTrace::Stage;

// A host whose answers the tests set directly; it counts reveals and chat opens instead of acting
// on them.
struct Window : PipOpenHost {
    int windowVolume = 80;
    bool played = false;
    bool closing = false;
    bool sideColumn = false;
    std::vector<std::pair<Route, long>> reveals;  // route, milliseconds since the start
    int chatOpens = 0;
    // Must be set before any reveal, since revealVideo reads the time through it; Opening's
    // constructor sets it.
    test::FakeScheduler* clock = nullptr;
    Date start;

    std::string videoId() const override { return "abcdefghijk"; }
    int volume() const override { return windowVolume; }
    bool hasPlayed() const override { return played; }
    bool tornOrClosing() const override { return closing; }
    // Rounds elapsed seconds to milliseconds, so a reveal 1.2 s after the load is recorded as
    // 1200.
    void revealVideo(Route route) override { reveals.emplace_back(route, std::lround((clock->now() - start) * 1000)); }
    bool sideColumnOpen() const override { return sideColumn; }
    void openChatDrawer() override { ++chatOpens; }
};

// A load's window with its page, clock and open sequence; the events are
// those the report handlers drive it with.
struct Opening {
    test::FakeScheduler clock;
    test::ScriptedPage page;
    PipBridge bridge;
    Window window;
    // Declared after clock, bridge and window, so those members are already constructed when the
    // state takes them in.
    PipOpenState open{clock, bridge, window};

    Opening() {
        // Attaching the bridge to the page makes every script the state sends land in page.scripts
        // for comparison.
        bridge.attach(page.evaluator());
        window.clock = &clock;
        // Taken at construction, so reveal times count from the load.
        window.start = clock.now();
    }

    void ready() {
        open.markStage(Stage::ready);
        bridge.pageReady = true;
        open.pageReady();
    }
    // Once the video is revealed, a played report only updates the window. Before that, each true
    // report arms the settle timer anew and a false one cancels it.
    void played(bool value) {
        window.played = value;
        if (open.revealed()) return;
        if (value) {
            open.markStage(Stage::frame);
            open.scheduleSettle();
        } else {
            open.cancelSettle();
        }
    }
};

// settled and fileFrame reveal through revealWithRamp with their route. close marks the window as
// closing and ends any ramp.
enum class Event { loaded, ready, played1, played0, settled, fileFrame, close };

struct Step {
    double at;  // seconds since the load
    Event event;
};

struct RevealCase {
    std::string name;
    std::vector<Step> steps;
    // The single expected reveal with its millisecond time, or nullopt when nothing may be
    // revealed; scripts are the page scripts in the order sent.
    std::optional<std::pair<Route, long>> reveal;
    std::vector<std::string> scripts;
};

TEST(PipOpenState, RevealRoutesAndVolumeRamp) {
    // Timings the rows pin: the settle backstop fires 0.5 s after the last frame (1.0 → 1500, 1.3
    // → 1800). The silence backstop fires 5 s after ready (ready at 1.0 → 6000). The quiet-page
    // backstop fires 10 s after a load that never turns ready. Ready mutes with setEmbedVolume(0);
    // a ramped reveal fades to the window's 80, while the silence backstop restores 80 at once.
    // Before ready nothing is muted.
    const std::vector<RevealCase> cases{
        {"settled after the first frame",
         {{0, Event::ready}, {1.0, Event::played1}, {1.2, Event::settled}},
         {{Route::settled, 1200}},
         {"setEmbedVolume(0)", "fadeEmbedVolumeIn(300, 80)"}},
        {"settle backstop half a second after the first frame",
         {{0, Event::ready}, {1.0, Event::played1}},
         {{Route::settleBackstop, 1500}},
         {"setEmbedVolume(0)", "fadeEmbedVolumeIn(300, 80)"}},
        {"every played report before the reveal arms the settle anew",
         {{0, Event::ready}, {1.0, Event::played1}, {1.3, Event::played1}},
         {{Route::settleBackstop, 1800}},
         {"setEmbedVolume(0)", "fadeEmbedVolumeIn(300, 80)"}},
        {"a stop before the settle cancels it; the next frame arms it again",
         {{0, Event::ready}, {1.0, Event::played1}, {1.2, Event::played0}, {2.0, Event::played1}},
         {{Route::settleBackstop, 2500}},
         {"setEmbedVolume(0)", "fadeEmbedVolumeIn(300, 80)"}},
        {"silence backstop five seconds after ready, the volume back at once",
         {{0, Event::ready}},
         {{Route::silenceBackstop, 5000}},
         {"setEmbedVolume(0)", "setEmbedVolume(80)"}},
        {"a stopped frame leaves the silence backstop",
         {{0, Event::ready}, {1.0, Event::played1}, {1.1, Event::played0}},
         {{Route::silenceBackstop, 5000}},
         {"setEmbedVolume(0)", "setEmbedVolume(80)"}},
        {"a saved copy on its first frame",
         {{0, Event::ready}, {0.4, Event::fileFrame}},
         {{Route::fileFirstFrame, 400}},
         {"setEmbedVolume(0)", "fadeEmbedVolumeIn(300, 80)"}},
        {"revealed before ready: never muted, no ramp",
         {{0, Event::played1}, {0.2, Event::settled}},
         {{Route::settled, 200}},
         {}},
        {"no load, no ready and no frame: stays hidden, nothing armed", {}, std::nullopt, {}},
        {"loaded and then silent: revealed as it is ten seconds later, never muted",
         {{0, Event::loaded}},
         {{Route::quietPageBackstop, 10000}},
         {}},
        {"loaded, then ready: the silence backstop, not the quiet page's",
         {{0, Event::loaded}, {1.0, Event::ready}},
         {{Route::silenceBackstop, 6000}},
         {"setEmbedVolume(0)", "setEmbedVolume(80)"}},
        {"loaded, then a frame without ready: the settle backstop",
         {{0, Event::loaded}, {1.0, Event::played1}},
         {{Route::settleBackstop, 1500}},
         {}},
        {"loaded and closing before ten seconds: nothing revealed",
         {{0, Event::loaded}, {3.0, Event::close}},
         std::nullopt,
         {}},
        {"closing before the backstop: nothing revealed",
         {{0, Event::ready}, {2.0, Event::close}},
         std::nullopt,
         {"setEmbedVolume(0)"}},
        {"closing before the settle: nothing revealed",
         {{0, Event::ready}, {1.0, Event::played1}, {1.2, Event::close}},
         std::nullopt,
         {"setEmbedVolume(0)"}},
    };
    for (const auto& c : cases) {
        // A fresh Opening per case, so no timer or script carries over between rows.
        Opening o;
        double at = 0;
        for (const auto& step : c.steps) {
            // Step times are absolute since the load, so the clock moves by the difference,
            // letting any timer due in between fire.
            o.clock.advance(step.at - at);
            at = step.at;
            switch (step.event) {
                case Event::loaded: o.open.pageLoaded(); break;
                case Event::ready: o.ready(); break;
                case Event::played1: o.played(true); break;
                case Event::played0: o.played(false); break;
                case Event::settled: o.open.revealWithRamp(Route::settled); break;
                case Event::fileFrame: o.open.revealWithRamp(Route::fileFirstFrame); break;
                case Event::close:
                    o.window.closing = true;
                    o.open.endRamp();
                    break;
            }
        }
        // Eleven seconds passes the longest backstop of 10 s, so any armed timer has fired or been
        // cancelled by the checks below.
        o.clock.advance(11);
        // A load may be revealed at most once, whatever the events.
        ASSERT_LE(o.window.reveals.size(), 1U) << c.name;
        EXPECT_EQ(o.window.reveals.empty() ? std::nullopt : std::optional(o.window.reveals.front()), c.reveal)
            << c.name;
        EXPECT_EQ(o.page.scripts, c.scripts) << c.name;
        EXPECT_FALSE(o.open.ramping()) << c.name;
        EXPECT_EQ(o.clock.pending(), 0U) << c.name;
    }
}

// The ramp lasts 0.4 s from the reveal: still on at 0.399 s, off at exactly 0.4 s. Revealing also
// clears the pending backstop.
TEST(PipOpenState, RampEndsFourTenthsAfterTheReveal) {
    Opening o;
    o.ready();
    o.played(true);
    o.clock.advance(0.2);
    o.open.revealWithRamp(Route::settled);
    EXPECT_TRUE(o.open.revealed());
    EXPECT_TRUE(o.open.ramping());
    EXPECT_FALSE(o.open.backstopPending());
    o.clock.advance(0.399);
    EXPECT_TRUE(o.open.ramping());
    o.clock.advance(0.001);
    EXPECT_FALSE(o.open.ramping());
    // A second route racing in does nothing.
    o.open.revealWithRamp(Route::settleBackstop);
    o.open.reveal(Route::silenceBackstop);
    EXPECT_EQ(o.window.reveals.size(), 1U);
}

// A ready after the reveal mutes again and counts as ramping until the silence backstop, 5 s
// later, restores the volume with setEmbedVolume(80), without a second reveal.
TEST(PipOpenState, ReadyAfterTheRevealMutesAndTheBackstopRestores) {
    Opening o;
    o.ready();
    o.open.revealWithRamp(Route::settled);
    o.clock.advance(1);
    o.ready();  // the page reloaded itself
    EXPECT_TRUE(o.open.ramping());
    o.clock.advance(5);
    EXPECT_FALSE(o.open.ramping());
    EXPECT_EQ(o.window.reveals.size(), 1U);
    EXPECT_EQ(o.page.scripts, (std::vector<std::string>{"setEmbedVolume(0)", "fadeEmbedVolumeIn(300, 80)",
                                                        "setEmbedVolume(0)", "setEmbedVolume(80)"}));
}

// cancelOpenWork stops the ramp and all three timers but leaves chatAwaitsReveal and pendingSource
// as they were, and no reveal follows.
TEST(PipOpenState, ANewLoadStartsOver) {
    Opening o;
    o.ready();
    o.played(true);
    o.open.chatAwaitsReveal = true;
    o.open.pendingSource = PipOpenTrace::Source::arrow;
    o.open.cancelOpenWork();
    EXPECT_FALSE(o.open.ramping());
    EXPECT_FALSE(o.open.settlePending() || o.open.backstopPending() || o.open.deadlinePending());
    EXPECT_TRUE(o.open.chatAwaitsReveal);
    EXPECT_EQ(o.open.pendingSource, PipOpenTrace::Source::arrow);
    o.clock.advance(10);
    EXPECT_TRUE(o.window.reveals.empty());
}

// A reveal always clears chatAwaitsReveal but opens the chat drawer only if the side column is
// still open.
TEST(PipOpenState, ChatWaitingForTheReveal) {
    for (const bool stillWanted : {true, false}) {
        Opening o;
        o.open.chatAwaitsReveal = true;
        o.window.sideColumn = stillWanted;
        o.open.reveal(Route::settled);
        EXPECT_FALSE(o.open.chatAwaitsReveal);
        EXPECT_EQ(o.window.chatOpens, stillWanted ? 1 : 0);
    }
}

// Each line carries the milliseconds since the request. The request is dated 10 ms back, so its
// line already reads +10ms. The second commit mark writes no line, and ready and frame both log
// +310. The reveal comes 0.5 s later through the settle backstop at +810, after which the trace is
// dropped and the finish mark is silent.
TEST(PipOpenState, TraceLines) {
    LogCapture log;
    Opening o;
    o.clock.advance(0.01);
    o.open.markRequested(PipOpenTrace(PipOpenTrace::Source::goLive, o.clock.now() - 0.01));
    o.open.markStage(Stage::load);
    o.clock.advance(0.1);
    o.open.markStage(Stage::commit);
    o.open.markStage(Stage::commit);
    o.clock.advance(0.2);
    o.ready();
    o.played(true);
    o.clock.advance(0.5);  // settle backstop
    o.open.markStage(Stage::finish);  // late: the trace is gone
    o.clock.advance(10);
    EXPECT_EQ(log.messages("player"), (std::vector<std::string>{
                                          "open: requested abcdefghijk +10ms via go-live",
                                          "open: load abcdefghijk +10ms via go-live",
                                          "open: commit abcdefghijk +110ms via go-live",
                                          "open: ready abcdefghijk +310ms via go-live",
                                          "open: frame abcdefghijk +310ms via go-live",
                                          "open: REVEAL abcdefghijk +810ms route=settle-backstop via go-live",
                                      }));
    EXPECT_EQ(o.open.trace(), std::nullopt);
}

// The silence backstop logs its delay with six decimals and whether the window had played.
TEST(PipOpenState, SilenceLine) {
    LogCapture log;
    Opening o;
    o.ready();
    o.clock.advance(5);
    EXPECT_EQ(log.messages("player"),
              (std::vector<std::string>{
                  "open: silence backstop revealed abcdefghijk after 5.000000s with nothing settled (hasPlayed=false)"}));
}

// A load with no ready within 10 s logs that the page's scripts did not run.
TEST(PipOpenState, QuietPageLine) {
    LogCapture log;
    Opening o;
    o.open.pageLoaded();
    o.clock.advance(10);
    EXPECT_EQ(log.messages("player"),
              (std::vector<std::string>{"open: the page of abcdefghijk posted nothing within 10.000000s of loading "
                                        "\u2014 its scripts did not run; revealed with the site's own player"}));
}

}  // namespace pip_open_state_test
