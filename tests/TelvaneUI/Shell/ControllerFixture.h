#pragma once

// A controller on a state folder of the test's own, polling a scripted
// catalog, with no bus, no network backend (so online), no signal handlers
// and no windows on screen. Time is the test's: `clock` moves only when the
// test moves it. The quit's two ways out are counted instead of taken.

// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../../TelvaneCore/Watcher/WatcherFixture.h"
#include "Gate.h"
#include "MemoryDefaults.h"
#include "TelvaneCore/Roster/ChannelStore.h"
#include "TelvaneCore/Store/FileWriteQueue.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Shell/AppController.h"
#include "TelvaneUI/Shell/WebsiteData.h"
#include "TelvaneUI/Web/FakeWebView.h"
#include "TestSupport.h"

namespace telvane::testing {

// Runs the event loop until `done` holds or `ms` milliseconds have passed;
// answers whether it held. A deadline, not a measurement.
inline bool spinUntil(const std::function<bool()>& done, int ms = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents();
        QThread::msleep(2);
    }
    return true;
}

// Runs what the event loop has queued, and what that queues in turn; the
// edits' polls start there, so a poll that was asked for is ticking after it.
inline void drainEvents() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// Lets the event loop run for a while (for things that must not happen).
inline void spinFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

using test::Gate;

struct ControllerFixture : ::testing::Test {
    test::TempDir dir;
    Date clock = kT0;
    std::shared_ptr<ScriptedCatalog> catalog = std::make_shared<ScriptedCatalog>();
    std::vector<std::optional<std::string>> catalogKeys;  // the key of each catalog built
    std::shared_ptr<test::MemoryDefaults> defaults = std::make_shared<test::MemoryDefaults>();
    LogCapture log;
    std::vector<std::string> imageRequests;
    int terminations = 0;
    int hardExits = 0;
    // Modal alerts start-up raised (the test program has no page scripts beside it).
    std::vector<QString> alerts;
    std::shared_ptr<AppController> controller;

    StateDirectory state() const { return StateDirectory{dir.path()}; }
    // The web profile's storage folder the controller reads at start.
    fs::path webProfile() const { return dir / "web-profile"; }

    // The folder as another machine (or the last run) left it.
    void writeState(const std::string& name, const std::string& bytes) const { test::writeFile(dir / name, bytes); }
    void writeRoster(const std::vector<FollowedChannel>& channels) const {
        writeState(std::string(ChannelStore::filename), ChannelStore::encode(channels));
    }
    std::string readState(const std::string& name) const { return test::readFile(dir / name); }
    bool hasState(const std::string& name) const { return fs::exists(dir / name); }

    AppController::Environment environment() {
        AppController::Environment e;
        e.stateDirectory = state();
        e.clock = [this] { return clock; };
        e.defaults = defaults;
        e.networkLoader = [] { return static_cast<QNetworkInformation*>(nullptr); };
        e.bus = QDBusConnection(QStringLiteral("telvane-test-no-bus"));
        // A web profile of the test's own, never the user's.
        e.websiteData = WebsiteData::profileFiles(webProfile(), e.clock);
        e.installSignalSources = false;
        e.showsWindows = false;
        // Player windows load nothing: their web views are fakes.
        e.criticalAlert = [this](const QString& title, const QString&) { alerts.push_back(title); };
        e.playerWebViews = [] { return PlayerWebView{std::make_unique<FakeWebView>(), nullptr}; };
        // The offscreen platform has no tray; the tests say whether one shows the icon.
        e.trayHost = true;
        e.terminate = [this] { ++terminations; };
        e.hardExit = [this] { ++hardExits; };
        // Pictures never come from the network in tests: every load fails at once.
        e.imageLoader = [this](const std::string& url, QObject*, std::function<void(QImage)> done) {
            imageRequests.push_back(url);
            done(QImage());
        };
        e.catalog = [this](const std::optional<std::string>& key) -> std::shared_ptr<CatalogClient> {
            catalogKeys.push_back(key);
            return catalog;
        };
        return e;
    }

    // Builds the controller; `adjust` changes the environment or, once it
    // exists, the controller before its start.
    std::shared_ptr<AppController> make(const std::function<void(AppController::Environment&)>& adjust = {}) {
        AppController::Environment e = environment();
        if (adjust) adjust(e);
        controller = AppController::make(std::move(e));
        // No keyring for tests: no key unless a test says otherwise.
        controller->keyResolver = [] { return ResolvedAPIKey{}; };
        controller->keyResolverIsReal = false;
        return controller;
    }

    // Builds, starts and waits for the first tick.
    std::shared_ptr<AppController> started() {
        if (!controller) make();
        controller->start();
        EXPECT_TRUE(waitForTicks(1));
        return controller;
    }

    // A controller of its own, started and through its first tick; a test
    // may start one after another.
    void startAnother(const std::function<void(AppController::Environment&)>& adjust = {}) {
        make(adjust);
        bool ticked = false;
        const auto connection = QObject::connect(controller.get(), &AppController::tickFinished, controller.get(),
                                                 [&] { ticked = true; });
        controller->start();
        const bool done = spinUntil([&] { return ticked; });
        QObject::disconnect(connection);
        ASSERT_TRUE(done);
    }

    // Quits the controller, if any, and starts another on the same folders;
    // waits for its launch's read of the web profile.
    bool restartedOnTheProfile(const std::function<void(AppController::Environment&)>& adjust = {}) {
        if (controller) {
            controller->shutDown();
            spinUntil([&] { return controller->webCachesPurged; });
            controller.reset();
        }
        log.clear();
        make(adjust);
        controller->start();
        return spinUntil([&] { return log.contains("sign-in state at launch: "); });
    }

    int ticks = 0;
    void countTicks() {
        QObject::connect(controller.get(), &AppController::tickFinished, controller.get(), [this] { ++ticks; });
    }
    bool waitForTicks(int n, int ms = 10000) {
        if (!counting_) {
            counting_ = true;
            countTicks();
        }
        return spinUntil([&] { return ticks >= n; }, ms);
    }
    bool idle() const { return controller && !controller->poll.gate.ticking; }

    // Discovery waits at `gate` while it is closed.
    Gate gate;
    void holdDiscovery() {
        gate.close();
        catalog->setOnCall([this](const std::string& call) {
            if (call.starts_with("discoverAll")) gate.pass();
        });
    }
    // The discovery calls since the last look, in order.
    std::vector<std::string> discoveries() {
        std::vector<std::string> out;
        for (const auto& call : catalog->calls()) {
            if (call.starts_with("discoverAll")) out.push_back(call);
        }
        catalog->clearCalls();
        return out;
    }

    void TearDown() override {
        gate.open();  // a failed test may leave a tick waiting
        if (controller) controller->shutDown();
        spinUntil([&] { return controller == nullptr || controller->webCachesPurged; });
        controller.reset();
        FileWriteQueue::shared().flush();
    }

private:
    bool counting_ = false;
};

}  // namespace telvane::testing
