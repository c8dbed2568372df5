#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FakeScheduler.h"
#include "TelvaneCore/Player/PipPageWatch.h"
#include "TelvaneCore/Support/TelLog.h"

using namespace telvane;
using telvane::test::FakeScheduler;

namespace {

// A window whose page answers while it runs; the test says when it hangs.
struct WatchedWindow : PipPageWatchHost {
    bool hung = false;
    int questions = 0;
    std::vector<std::string> did;
    std::vector<std::function<void()>> unanswered;

    std::string videoId() const override { return "abcdefghijk"; }
    void askPage(std::function<void()> answered) override {
        ++questions;
        if (hung)
            unanswered.push_back(std::move(answered));
        else
            answered();
    }
    void endHungPage(bool reload) override { did.push_back(reload ? "end and reload" : "end"); }
    void stopLoading() override { did.push_back("stop"); }
    void showFailure(PlaybackFailure failure) override { did.push_back("card " + std::string(textOf(failure))); }
};

struct WatchRig {
    FakeScheduler clock;
    WatchedWindow window;
    PipPageWatch watch{clock, window};
};

using Did = std::vector<std::string>;

}  // namespace

TEST(PipPageWatch, ALoadMustBringItsPageWithinTheTimeOut) {
    LogCapture log;
    WatchRig rig;
    rig.watch.loadStarted();
    rig.clock.advance(PipPageWatch::loadTimeoutSeconds - 0.5);
    EXPECT_TRUE(rig.window.did.empty());
    rig.clock.advance(1);
    EXPECT_EQ(rig.window.did, (Did{"stop", "card network"}));
    EXPECT_TRUE(log.contains("nav: abcdefghijk brought no page within 30s"));
    EXPECT_FALSE(rig.watch.watching());

    // Finished, failed or reporting in time: no time-out.
    for (const auto& came : std::vector<std::function<void(PipPageWatch&)>>{
             [](PipPageWatch& w) { w.pageArrived(); }, [](PipPageWatch& w) { w.signOfLife(); },
             [](PipPageWatch& w) { w.loadFailed(); }, [](PipPageWatch& w) { w.stop(); }}) {
        WatchRig again;
        again.watch.loadStarted();
        again.clock.advance(PipPageWatch::loadTimeoutSeconds - 1);
        came(again.watch);
        again.clock.advance(PipPageWatch::loadTimeoutSeconds * 10);
        EXPECT_TRUE(again.window.did.empty());
    }
}

// The page is asked while it loads too. One whose renderer answered nothing
// for `hangSeconds` when the time-out comes hangs before its load finished:
// it is ended and its card says so. One that answered lately, or whose clock
// jumped, has its load stopped and the network card.
TEST(PipPageWatch, APageThatHangsBeforeItsLoadFinishesIsEndedAtTheTimeOut) {
    struct Case {
        const char* name;
        double hungAfter;  // seconds into the load
        double sleep;      // the machine slept this long just before the time-out
        Did did;
    };
    const std::vector<Case> cases{
        {"hung early", 1, 0, {"end", "card pageHung"}},
        {"hung halfway", PipPageWatch::loadTimeoutSeconds - PipPageWatch::hangSeconds - 1, 0, {"end", "card pageHung"}},
        {"hung too late to tell",
         PipPageWatch::loadTimeoutSeconds - PipPageWatch::checkSeconds,
         0,
         {"stop", "card network"}},
        {"hung, then the machine slept", 1, 600, {"stop", "card network"}},
    };
    for (const Case& c : cases) {
        LogCapture log;
        WatchRig rig;
        rig.watch.loadStarted();
        rig.clock.advance(c.hungAfter);
        rig.window.hung = true;
        rig.clock.advance(PipPageWatch::loadTimeoutSeconds - c.hungAfter - 0.5);
        rig.clock.wake(c.sleep);
        EXPECT_TRUE(rig.window.did.empty()) << c.name;
        EXPECT_FALSE(rig.watch.watching()) << c.name;
        rig.clock.advance(1);
        EXPECT_EQ(rig.window.did, c.did) << c.name;
        const bool ended = c.did.front() == "end";
        EXPECT_EQ(rig.watch.hangs(), ended ? 1 : 0) << c.name;
        EXPECT_EQ(log.contains("watch: the page of abcdefghijk gave no sign of life for 15s before its load finished "
                               "\u2014 ended, showing the card"),
                  ended)
            << c.name;
        EXPECT_GT(rig.window.questions, 0) << c.name;
        // Nothing more comes of it.
        rig.clock.advance(3600);
        EXPECT_EQ(rig.window.did.size(), 2u) << c.name;
    }
}

// Questions go out only when the page said nothing lately; a page that hangs
// reloads first, then ends with its card; forgetting starts over.
TEST(PipPageWatch, AHangReloadsOnceThenShowsTheCard) {
    WatchRig rig;
    rig.watch.loadStarted();
    rig.watch.pageArrived();
    for (int i = 0; i < 20; ++i) {
        rig.clock.advance(PipPageWatch::checkSeconds / 2);
        rig.watch.signOfLife();
    }
    EXPECT_EQ(rig.window.questions, 0);
    rig.clock.advance(120);
    EXPECT_GT(rig.window.questions, 10);
    EXPECT_TRUE(rig.window.did.empty());

    rig.window.hung = true;
    const Date hungAt = rig.clock.now();
    for (int i = 0; i < 60 && rig.window.did.empty(); ++i) rig.clock.advance(1);
    EXPECT_EQ(rig.window.did, Did{"end and reload"});
    EXPECT_GE(rig.clock.now() - hungAt, PipPageWatch::hangSeconds);
    EXPECT_LE(rig.clock.now() - hungAt, PipPageWatch::hangSeconds + PipPageWatch::checkSeconds);
    EXPECT_EQ(rig.watch.hangs(), 1);
    EXPECT_FALSE(rig.watch.watching());
    // A late answer from the ended page is no sign of the next one.
    rig.watch.loadStarted();
    rig.watch.pageArrived();
    for (auto& answer : rig.window.unanswered) answer();
    rig.window.unanswered.clear();
    rig.clock.advance(PipPageWatch::hangSeconds + PipPageWatch::checkSeconds);
    EXPECT_EQ(rig.window.did, (Did{"end and reload", "end", "card pageHung"}));
    rig.clock.advance(3600);
    EXPECT_EQ(rig.window.did.size(), 3u);

    rig.watch.forgetHangs();
    rig.watch.loadStarted();
    rig.watch.pageArrived();
    rig.clock.advance(PipPageWatch::hangSeconds + PipPageWatch::checkSeconds);
    EXPECT_EQ(rig.window.did.back(), "end and reload");
}

// The machine sleeps, or its clock is set: the clock moves while the timers
// do not. A page that answers is not hung for it, however far the clock
// went; one that hangs after the wake is still found.
TEST(PipPageWatch, AClockThatJumpsIsNoHang) {
    for (const double jump : {3600.0, PipPageWatch::hangSeconds + 1, -3600.0}) {
        WatchRig rig;
        rig.watch.loadStarted();
        rig.watch.pageArrived();
        rig.clock.advance(PipPageWatch::checkSeconds * 3);
        rig.clock.wake(jump);
        rig.clock.advance(PipPageWatch::hangSeconds * 4);
        EXPECT_TRUE(rig.window.did.empty()) << jump;
        EXPECT_EQ(rig.watch.hangs(), 0) << jump;

        rig.window.hung = true;
        rig.clock.advance(PipPageWatch::hangSeconds + PipPageWatch::checkSeconds);
        EXPECT_EQ(rig.window.did, Did{"end and reload"}) << jump;
    }
}
