// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Shell/NetworkPathWatch.h"

using namespace telvane;

namespace {

// The model and the test clock start from this same value, so lastReconnectScrape can be compared
// with it exactly.
const Date networkPathWatchT0{800000000};

struct WatchFixture : ::testing::Test {
    LogCapture log;
    AppModel model{networkPathWatchT0};
    Date clock = networkPathWatchT0;
    std::vector<std::string> steps;
    std::function<void()> retry;
    bool sample = false;
    // Declared after steps, retry and clock, so these members already exist when the recording
    // lambdas that write to them are built.
    NetworkPathWatch watch{model, stepsRecording(), [] { return static_cast<QNetworkInformation*>(nullptr); }};

    NetworkPathWatch::Steps stepsRecording() {
        NetworkPathWatch::Steps s;
        s.setPlayersOnline = [this](bool up) { steps.push_back(up ? "players up" : "players down"); };
        s.forgetConfirmationsAndRefresh = [this] { steps.push_back("forget"); };
        s.reapplyMenu = [this] { steps.push_back("menu"); };
        s.forcedTick = [this](bool scrape) { steps.push_back(scrape ? "tick scrape" : "tick"); };
        // Records the delay cut to whole seconds and keeps the action, so a test can fire the
        // retry by hand.
        s.armPollTimer = [this](double seconds, std::function<void()> action) {
            steps.push_back("retry in " + std::to_string(static_cast<int>(seconds)));
            retry = std::move(action);
        };
        s.now = [this] { return clock; };
        return s;
    }
    void SetUp() override {
        // The retry re-samples the path through this hook, so setting `sample` decides what a
        // retry finds.
        watch.currentPathSatisfied = [this] { return sample; };
    }
    // Delivers posted work, then hands back the steps recorded so far and empties the list for the
    // next look.
    std::vector<std::string> settle() {
        QCoreApplication::sendPostedEvents();
        return std::exchange(steps, {});
    }
};

}  // namespace

TEST_F(WatchFixture, FirstReportOffline) {
    watch.applyPathState(false);
    EXPECT_FALSE(model.networkOnline());
    // Going offline arms a 60-second retry and forgets confirmations.
    EXPECT_EQ(settle(), (std::vector<std::string>{"players down", "menu", "retry in 60", "forget"}));
    EXPECT_EQ(log.messages("network"), (std::vector<std::string>{"path down (was none)"}));
}

TEST_F(WatchFixture, FirstReportOnlineRunsNoTick) {
    watch.applyPathState(true);
    EXPECT_EQ(settle(), (std::vector<std::string>{"players up", "menu"}));
}

// The first reconnect scrapes and stores the time; ten minutes later (600 seconds, under half an
// hour) the next reconnect runs a plain tick.
TEST_F(WatchFixture, DownThenUpTwiceScrapesOnlyOnceInHalfAnHour) {
    watch.applyPathState(true);
    watch.applyPathState(false);
    settle();
    watch.applyPathState(true);
    EXPECT_EQ(settle(), (std::vector<std::string>{"players up", "menu", "tick scrape"}));
    EXPECT_EQ(watch.state().lastReconnectScrape, networkPathWatchT0);

    clock = networkPathWatchT0 + 600;
    watch.applyPathState(false);
    settle();
    watch.applyPathState(true);
    EXPECT_EQ(settle().back(), "tick");
}

TEST_F(WatchFixture, RetryWhileStillOffline) {
    watch.applyPathState(false);
    settle();
    ASSERT_TRUE(retry);
    log.clear();
    // Taking the action out first shows the step list re-arms the retry itself: it is set again
    // only if a new "retry in 60" arms it.
    std::exchange(retry, nullptr)();
    EXPECT_FALSE(model.networkOnline());
    // The state was already offline (was false), so confirmations are not forgotten again.
    EXPECT_EQ(settle(), (std::vector<std::string>{"players down", "menu", "retry in 60"}));  // no second forget
    EXPECT_EQ(log.messages("network"), (std::vector<std::string>{"offline retry: re-sampled the path, satisfied=false",
                                                                 "path down (was false)"}));
}

TEST_F(WatchFixture, RetryBackOnlineRunsOneTick) {
    watch.applyPathState(false);
    settle();
    sample = true;
    retry();
    EXPECT_TRUE(model.networkOnline());
    EXPECT_EQ(settle(), (std::vector<std::string>{"players up", "menu", "tick scrape"}));
}

// offlineRetry is called with no offline report before it, and still runs the scraping tick itself
// once it finds the path back.
TEST_F(WatchFixture, RetryWithoutRecordedOfflineRunsTheTickItself) {
    watch.applyPathState(true);
    settle();
    sample = true;
    watch.offlineRetry();
    EXPECT_EQ(settle(), (std::vector<std::string>{"players up", "menu", "tick scrape"}));
}

TEST_F(WatchFixture, WithoutBackendStartsOnline) {
    watch.start();
    EXPECT_EQ(settle(), (std::vector<std::string>{"players up", "menu"}));
    EXPECT_TRUE(watch.currentPathSatisfied());
    EXPECT_TRUE(log.contains("no network information backend; running as online"));
}

// The armed retry outlives the watch; firing it after the watch is deleted records no step.
TEST_F(WatchFixture, RetryAfterWatchIsGoneDoesNothing) {
    auto* owned =
        new NetworkPathWatch(model, stepsRecording(), [] { return static_cast<QNetworkInformation*>(nullptr); });
    owned->applyPathState(false);
    settle();
    delete owned;
    retry();
    EXPECT_TRUE(settle().empty());
}
