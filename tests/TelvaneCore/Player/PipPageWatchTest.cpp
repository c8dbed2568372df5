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
