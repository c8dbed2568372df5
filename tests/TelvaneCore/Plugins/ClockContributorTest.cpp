/*
 * Tests the sleep timer of ClockContributor, a phase machine of idle, running and fading driven by
 * a FakeScheduler clock. SleepRig wires the window callbacks to record each call and captures the
 * "plugins" log. reach brings the rig to a phase, then clears the records, so a table row sees
 * only the effects of its own event. Further tests check deadlines against the fake clock, that
 * stop drops every callback and timer, and the ring a clock shelf item shows.
 */
#include "TelvaneCore/Plugins/ClockContributor.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "../Player/FakeScheduler.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {
namespace {

using PhaseKind = ClockContributor::Phase::Kind;
using test::FakeScheduler;

// A clock contributor wired as a window wires it, recording every call back
// and every line it logs.
struct SleepRig {
    FakeScheduler clock;
    ClockContributor contributor{clock};
    std::vector<std::string> calls;
    LogCapture log;

    SleepRig() {
        contributor.windowName = [] { return std::string("vid00000001"); };
        contributor.onFadeOut = [this](int ms) { calls.push_back(fmt::format("fadeOut {}", ms)); };
        contributor.onClose = [this] { calls.push_back("close"); };
        contributor.onChange = [this] { calls.push_back("change"); };
        contributor.onAbortFade = [this](double s) { calls.push_back(fmt::format("abortFade {:.1f}", s)); };
    }
    std::vector<std::string> logs() const { return log.messages("plugins"); }

    // Running is reached with a 15-minute start. Fading is reached with a 1-minute start and 60 s
    // of clock advance to its deadline. Idle needs nothing.
    void reach(PhaseKind phase) {
        if (phase == PhaseKind::running) contributor.start(15, "setup");
        if (phase == PhaseKind::fading) {
            contributor.start(1, "setup");
            clock.advance(60);
        }
        calls.clear();
        log.clear();
    }
};

TEST(SleepTimer, EveryRowOfThePhaseTable) {
    struct Row {
        std::string name;
        PhaseKind from;
        std::function<void(SleepRig&)> event;
        PhaseKind to;
        std::vector<std::string> calls;
        std::vector<std::string> logs;
        bool ticking;
        bool closePending;
    };
    const auto start30 = [](SleepRig& r) { r.contributor.start(30, "menu"); };
    const auto cancel = [](SleepRig& r) { r.contributor.cancel("menu"); };
    const auto stop = [](SleepRig& r) { r.contributor.stop(); };
    // At the deadline the contributor calls onFadeOut(5000) and then onChange, stops ticking and
    // marks a close as pending. The close work runs 5 s later. Cancel and stop log different
    // reasons.
    const Row rows[] = {
        {"idle, start",
         PhaseKind::idle,
         start30,
         PhaseKind::running,
         {"change"},
         {"sleep timer: started 30 min on vid00000001 (menu)"},
         true,
         false},
        {"idle, cancel", PhaseKind::idle, cancel, PhaseKind::idle, {}, {}, false, false},
        {"running, start again",
         PhaseKind::running,
         start30,
         PhaseKind::running,
         {"change"},
         {"sleep timer: started 30 min on vid00000001 (menu)"},
         true,
         false},
        {"running, cancel",
         PhaseKind::running,
         cancel,
         PhaseKind::idle,
         {"change"},
         {"sleep timer: cancelled on vid00000001 (menu)"},
         false,
         false},
        {"running, the first tick at the deadline",
         PhaseKind::running,
         [](SleepRig& r) { r.clock.advance(15 * 60); },
         PhaseKind::fading,
         {"fadeOut 5000", "change"},
         {"sleep timer: fired on vid00000001; fading 5000 ms, then closing"},
         false,
         true},
        {"fading, start, cancel and tick",
         PhaseKind::fading,
         [](SleepRig& r) {
             // During a fade, start, cancel and tick all do nothing: no calls, no logs, and the
             // close stays pending.
             r.contributor.start(30, "menu");
             r.contributor.cancel("menu");
             r.contributor.tick();
         },
         PhaseKind::fading,
         {},
         {},
         false,
         true},
        {"fading, the close work runs",
         PhaseKind::fading,
         [](SleepRig& r) { r.clock.advance(5); },
         PhaseKind::fading,
         {"close"},
         {},
         false,
         false},
        {"idle, stop", PhaseKind::idle, stop, PhaseKind::idle, {}, {}, false, false},
        {"running, stop",
         PhaseKind::running,
         stop,
         PhaseKind::idle,
         {"change"},
         {"sleep timer: cancelled on vid00000001 (window closed or plugin off)"},
         false,
         false},
        {"fading, stop two seconds in",
         PhaseKind::fading,
         [](SleepRig& r) {
             // Stopping 2 s into the 5 s fade reports the 3.0 s left to onAbortFade and clears the
             // pending close.
             r.clock.advance(2);
             r.contributor.stop();
         },
         PhaseKind::idle,
         {"abortFade 3.0"},
         {"sleep timer: fade abandoned on vid00000001 (plugin off or window closing)"},
         false,
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a fresh rig, so no timer or callback carries over between rows.
        SleepRig rig;
        rig.reach(row.from);
        row.event(rig);
        EXPECT_EQ(rig.contributor.phase().kind, row.to);
        EXPECT_EQ(rig.calls, row.calls);
        EXPECT_EQ(rig.logs(), row.logs);
        EXPECT_EQ(rig.contributor.ticking(), row.ticking);
        EXPECT_EQ(rig.contributor.closePending(), row.closePending);
    }
}

TEST(SleepTimer, DeadlinesFollowTheWindowsClock) {
    SleepRig rig;
    const Date t0 = rig.clock.now();
    rig.contributor.start(1, "menu");
    // A 1-minute start has its deadline at t0 + 60 s, and the phase also keeps the length, 1.
    EXPECT_EQ(rig.contributor.phase(), ClockContributor::Phase::running(t0 + 60, 1));
    rig.clock.advance(59.5);
    EXPECT_EQ(rig.contributor.phase().kind, PhaseKind::running);
    // The fade starts exactly at the deadline, since 59.5 s was still running, and ends 5 s later
    // at t0 + 65.
    rig.clock.advance(0.5);
    EXPECT_TRUE(rig.contributor.isFading());
    EXPECT_EQ(rig.contributor.fadeEnds(), t0 + 65);

    // A restart counts from now with the new length.
    SleepRig again;
    again.contributor.start(30, "menu");
    again.clock.advance(600);
    // After 600 s, a new 15-minute start sets the deadline to now + 900 s, not to what remained.
    again.contributor.start(15, "menu");
    EXPECT_EQ(again.contributor.phase(), ClockContributor::Phase::running(again.clock.now() + 900, 15));

    SleepRig none;
    // A zero-minute start stays idle and calls nothing.
    none.contributor.start(0, "menu");
    EXPECT_EQ(none.contributor.phase().kind, PhaseKind::idle);
    EXPECT_TRUE(none.calls.empty());
}

TEST(SleepTimer, StopDropsTheCallbacksAndEveryTimer) {
    SleepRig rig;
    rig.reach(PhaseKind::fading);
    // Stopped before any fade time has passed, the fade reports its full 5.0 s to onAbortFade
    // before the callbacks are cleared.
    rig.contributor.stop();
    EXPECT_FALSE(rig.contributor.onChange);
    EXPECT_FALSE(rig.contributor.onClose);
    EXPECT_FALSE(rig.contributor.onFadeOut);
    EXPECT_FALSE(rig.contributor.onAbortFade);
    EXPECT_FALSE(rig.contributor.fadeEnds().has_value());
    // An hour later nothing has fired and no scheduled work remains.
    rig.clock.advance(3600);
    EXPECT_EQ(rig.clock.pending(), 0u);
    EXPECT_EQ(rig.calls, std::vector<std::string>{"abortFade 5.0"});
}

TEST(SleepTimer, ClockItemsShowTheRunningTimer) {
    SleepRig rig;
    PipShelfContext context;
    context.now = rig.clock.now();
    context.settings.setOption(PluginID::clock, ClockPlugin::Option::format, "24h");
    rig.contributor.locale = "en_GB";
    rig.contributor.timeZone = "UTC";
    // Returns the fraction of the first ring mark among the clock's shelf items, or −1 when there
    // is none.
    const auto ringOf = [&] {
        for (const auto& item : rig.contributor.shelfItems(context)) {
            if (item.mark && item.mark->kind == PipShelfItem::Mark::Kind::ring) return item.mark->fraction;
        }
        return -1.0;
    };
    EXPECT_EQ(ringOf(), -1.0);
    rig.contributor.start(30, "menu");
    // Fifteen minutes into a 30-minute timer, the ring stands at 0.5.
    context.now = rig.clock.now() + 900;
    EXPECT_DOUBLE_EQ(ringOf(), 0.5);
}

}  // namespace
}  // namespace telvane
