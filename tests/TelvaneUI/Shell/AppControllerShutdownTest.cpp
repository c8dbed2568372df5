/*
 * Tests that shutting down the controller stops its loops, closes what it shows, saves its state
 * and purges web caches, all exactly once. Each test builds the controller through the fixture
 * with a scripted web store, and with terminate and hard-exit hooks that record their calls. The
 * scripted store posts its answers onto the Qt event loop, or holds them in the shared script so a
 * test can deliver them late or never. That is how the purge, its cap and the hard exit that
 * follows are exercised. Log lines in the "store" and "app" categories are counted to show that
 * each quit step happens once.
 */
#include "ControllerFixture.h"

#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "TelvaneCore/Player/OpenPipStore.h"
#include "TelvaneCore/Roster/GroupStore.h"
#include "TelvaneCore/Settings/SettingsStore.h"
#include "TelvaneUI/Alerts/ToastController.h"
#include "TelvaneUI/Player/PlayerController.h"
#include "TelvaneUI/Shell/NetworkPathWatch.h"
#include "TelvaneUI/Shell/WebsiteData.h"

using namespace telvane;
using namespace telvane::testing;

namespace {

// What the web store lists and whether it answers on its own; an answer it
// keeps back waits in `heldFetch` or `heldRemoval` for the test to deliver.
struct WebStoreScript {
    // The cache record names the store reports. Each fetch answers with a copy taken at the moment
    // of the call.
    std::vector<std::string> records;
    // When false, the fetch answer is not posted but kept in heldFetch.
    bool listsRecords = true;
    // When false, the removal's completion is not posted but kept in heldRemoval.
    bool finishesRemoval = true;
    // Counts calls to cacheRecords, whether their answers are posted or held.
    int recordFetches = 0;
    // Goes up only after the controller's completion callback has run, so it counts removals that
    // really finished.
    int removalsFinished = 0;
    // Each removal request's record list, in call order, kept when asked rather than when
    // finished.
    std::vector<std::vector<std::string>> removals;
    std::function<void()> heldFetch;
    std::function<void()> heldRemoval;
};

// Every test and the store share one script through a shared pointer, so the test can change the
// store's behaviour and read its counters while the controller holds the store.
class ScriptedWebsiteData final : public WebsiteData {
public:
    explicit ScriptedWebsiteData(std::shared_ptr<WebStoreScript> script) : script_(std::move(script)) {}

    void allCookies(std::function<void(std::vector<Cookie>)> done) override {
        // Cookies are never part of the script. The answer is always an empty list, posted to the
        // event loop.
        later([done = std::move(done)] { done({}); });
    }
    void cacheRecords(std::function<void(std::vector<std::string>)> done) override {
        ++script_->recordFetches;
        // The records are copied into the answer here, so editing script_->records after the call
        // does not change what this fetch delivers.
        std::function<void()> answer = [done = std::move(done), records = script_->records] { done(records); };
        if (script_->listsRecords) {
            later(std::move(answer));
        } else {
            script_->heldFetch = std::move(answer);
        }
    }
    void removeCacheData(const std::vector<std::string>& records, std::function<void()> done) override {
        script_->removals.push_back(records);
        // The lambda captures the shared script rather than this, so a held removal still updates
        // the counter when it is delivered later.
        std::function<void()> finish = [done = std::move(done), script = script_] {
            done();
            ++script->removalsFinished;
        };
        if (script_->finishesRemoval) {
            later(std::move(finish));
        } else {
            script_->heldRemoval = std::move(finish);
        }
    }

private:
    // Posting to the application object with a queued connection means no answer arrives inside
    // the call that asked for it. Answers arrive on a later event loop turn, which spinUntil
    // drives.
    static void later(std::function<void()> work) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
    }

    std::shared_ptr<WebStoreScript> script_;
};

// A live row for the handle, started 600 seconds before kT0, whose watch URL ends in the video id.
ChannelStatus liveRow(const std::string& handle, const std::string& videoId) {
    return ChannelStatus(channel(handle), live(handle, videoId, kT0 - 600), StreamPhase::live, 120,
                         "https://www.youtube.com/watch?v=" + videoId);
}

}  // namespace

// Fixture for shutdown tests. The site and writes gates block work in mid-flight until a test
// opens them.
struct ControllerShutdown : ControllerFixture {
    std::shared_ptr<WebStoreScript> web = std::make_shared<WebStoreScript>();
    // "terminate" and "hard exit", in the order they came.
    std::vector<std::string> exits;
    // Closed by the tick test so the catalog's discoverAll call waits on it.
    Gate site;
    // Closed by the deferred-write test so the queued write's producer waits on it.
    Gate writes;

    std::shared_ptr<AppController> build() {
        // The environment hook swaps in the scripted store and routes terminate and hard exit to
        // counters and to exits, so tests can check both how many calls came and in what order.
        make([this](AppController::Environment& e) {
            e.websiteData = std::make_unique<ScriptedWebsiteData>(web);
            e.terminate = [this] {
                ++terminations;
                exits.emplace_back("terminate");
            };
            e.hardExit = [this] {
                ++hardExits;
                exits.emplace_back("hard exit");
            };
        });
        return controller;
    }

    // Counts lines from every log category that contain the fragment anywhere, so a short fragment
    // can match several different lines.
    int logged(std::string_view fragment) const {
        const auto lines = log.messages();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(fragment) != std::string::npos;
        }));
    }
    // Collects only the "store" lines that end a cache purge. The tests expect exactly one such
    // line per shutdown, however the purge ended.
    std::vector<std::string> purgeEnds() const {
        std::vector<std::string> ends;
        for (const auto& line : log.messages("store")) {
            if (line.starts_with("quit: web caches ")) ends.push_back(line);
        }
        return ends;
    }

    // Opening both gates first releases any work still blocked on them, so the base teardown does
    // not wait forever on it.
    void TearDown() override {
        site.open();
        writes.open();
        ControllerFixture::TearDown();
    }
};

// A tray, one pending toast and one open player are set up first, so the test can check that
// shutDown clears each of them.
TEST_F(ControllerShutdown, StopsTheLoopsAndClosesEverythingShown) {
    writeRoster({channel("someone")});
    build();
    started();
    controller->presentTray();
    controller->toast.show(liveRow("someone", "shutdownV01"), GroupMode::liveStreams);
    controller->openPlayer(liveRow("someone", "shutdownV02"), PipOpenTrace::Source::tray);
    ASSERT_TRUE(controller->model.trayVisible());
    ASSERT_EQ(controller->toast.pendingCount(), 1u);
    ASSERT_EQ(controller->player.openCount(), 1);
    ASSERT_NE(controller->poll.timer, nullptr);
    ASSERT_NE(controller->network, nullptr);
    ASSERT_NE(controller->syncedState.watcher, nullptr);
    // Catalog calls are counted before the shutdown, so any request made afterwards would show up
    // as a difference.
    const int callsBefore = static_cast<int>(catalog->calls().size());

    controller->shutDown();
    EXPECT_TRUE(controller->didShutDown);
    EXPECT_EQ(controller->poll.timer, nullptr);
    EXPECT_EQ(controller->network, nullptr);
    EXPECT_EQ(controller->syncedState.watcher, nullptr);
    EXPECT_FALSE(controller->launchKeyResolution.has_value());
    EXPECT_TRUE(controller->bag.empty());
    EXPECT_EQ(controller->toast.pendingCount(), 0u);
    EXPECT_FALSE(controller->model.trayVisible());
    EXPECT_EQ(controller->player.openCount(), 0);
    // The closed window is on record for the next launch.
    const auto record = OpenPipStore(state()).load();
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->pips, (std::vector<OpenPipRecord>{{"someone", "shutdownV02"}}));
    EXPECT_EQ(logged("quit: state written"), 1);

    // Nothing starts again: a poll request runs no tick and arms no timer.
    controller->pollNow();
    // Waiting for the purge lets the event loop run, giving any queued tick or timer time to fire
    // before the call count is compared.
    ASSERT_TRUE(spinUntil([&] { return controller->webCachesPurged; }));
    EXPECT_EQ(static_cast<int>(catalog->calls().size()), callsBefore);
    EXPECT_EQ(controller->poll.timer, nullptr);
}

TEST_F(ControllerShutdown, ATickUnderWayEndsWithoutItsAfterTickWork) {
    writeRoster({channel("someone")});
    build();
    int finished = 0;
    QObject::connect(controller.get(), &AppController::tickFinished, controller.get(), [&] { ++finished; });
    // While the gate is closed, discoverAll blocks in pass(), so the first tick stays in progress
    // until the gate opens.
    site.close();
    catalog->setOnCall([this](const std::string& call) {
        if (call.starts_with("discoverAll")) site.pass();
    });
    controller->start();
    ASSERT_TRUE(spinUntil([&] { return site.waiting() == 1; }));
    ASSERT_TRUE(controller->poll.gate.ticking);

    controller->shutDown();
    // The gate opens only after shutDown, so the tick's answer arrives after the shutdown and must
    // be dropped.
    site.open();
    ASSERT_TRUE(spinUntil([&] { return !controller->poll.gate.ticking; }));
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(controller->model.pollStatus()->lastTickAt().has_value());
    EXPECT_EQ(controller->poll.timer, nullptr);
    // Neither the poll caches nor the quota ledger are written for the dropped answer.
    FileWriteQueue::shared().flush();
    EXPECT_FALSE(hasState("snapshots.json"));
    EXPECT_FALSE(hasState("quota.json"));
}

TEST_F(ControllerShutdown, ReturnsOnlyOnceDeferredWritesAreOnDisk) {
    build();
    started();
    writes.close();
    const fs::path file = dir / "deferred.txt";
    // The producer runs on the queue's thread and blocks on the gate, so the file is not written
    // until the gate opens.
    FileWriteQueue::shared().write(file, [this]() -> Result<std::string> {
        writes.pass();
        return std::string("written");
    });
    ASSERT_TRUE(spinUntil([&] { return writes.waiting() == 1; }));
    // Opened a little later from elsewhere: a shutdown that did not wait would be back first.
    std::jthread opener([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        writes.open();
    });
    controller->shutDown();
    // The file is read right after shutDown returns, so a shutdown that did not wait for the queue
    // would find it missing or stale.
    EXPECT_EQ(test::readFile(file), "written");
}

TEST_F(ControllerShutdown, SettingsEditedJustBeforeTheQuitAreWritten) {
    build();
    started();
    AppSettings edited = controller->model.settings();
    edited.toastCorner = ScreenCorner::bottomLeft;
    controller->model.setSettings(edited);
    // The settings change only arms a delayed write, as the assertion shows, so quitApp itself
    // must carry out the pending write.
    controller->settingsChanged();
    ASSERT_NE(controller->syncedState.pendingSettingsWrite, nullptr);

    controller->quitApp();
    EXPECT_EQ(SettingsStore(state()).load(clock).toastCorner, ScreenCorner::bottomLeft);
}

// The Channels pane hands a name over as the window hides; the quit hides it
// while edits are still taken.
TEST_F(ControllerShutdown, AGroupNameBeingTypedAtTheQuitIsSaved) {
    // Real windows are needed so the settings window opens and its name field can become visible
    // and take focus.
    make([](AppController::Environment& e) { e.showsWindows = true; });
    started();
    controller->openSettingsWindow();
    ASSERT_TRUE(controller->settingsWindow);
    auto* name = controller->settingsWindow->findChild<QLineEdit*>(QStringLiteral("channels.name"));
    ASSERT_NE(name, nullptr);
    ASSERT_TRUE(spinUntil([&] { return name->isVisible(); }));
    const std::string shown = name->text().toStdString();
    ASSERT_FALSE(shown.empty());
    // The new text is typed but never committed. Only hiding the window during the quit hands it
    // over to be saved.
    name->setFocus();
    name->setText(QStringLiteral("On air"));

    controller->quitApp();
    const auto labels = [](const std::vector<ChannelGroup>& groups) {
        std::vector<std::string> out;
        for (const auto& group : groups) out.push_back(group.label);
        return out;
    };
    ASSERT_TRUE(hasState(std::string(GroupStore::filename)));
    const auto saved = labels(GroupStore(state()).load(clock));
    EXPECT_NE(std::ranges::find(saved, "On air"), saved.end());
    // The old name must be gone, which shows the typed text renamed the group rather than adding a
    // second one.
    EXPECT_EQ(std::ranges::find(saved, shown), saved.end()) << shown;
}

TEST_F(ControllerShutdown, PurgeRemovesOnlyOtherSitesCachesAndALaterTerminateEndsAtOnce) {
    // Four names are youtube.com itself or a subdomain of it, written in mixed case or with
    // spaces, and the store keeps them. The other four, including lookalikes that only contain the
    // name, are removed, which gives the "4 of 8" log line.
    web->records = {"youtube.com", ".YouTube.com",   " m.youtube.com ",         "WWW.YOUTUBE.COM",
                    "example.org", "notyoutube.com", "youtube.com.example.net", "googlevideo.com"};
    build();
    started();

    controller->shutDown();
    ASSERT_TRUE(spinUntil([&] { return controller->webCachesPurged; }));
    EXPECT_EQ(web->recordFetches, 1);
    ASSERT_EQ(web->removals.size(), 1u);
    EXPECT_EQ(web->removals[0], (std::vector<std::string>{"example.org", "notyoutube.com", "youtube.com.example.net",
                                                          "googlevideo.com"}));
    EXPECT_EQ(logged("quit: purging 4 of 8 cache records"), 1);
    // replying=false because no terminate request was waiting when the purge ended.
    EXPECT_EQ(purgeEnds(), std::vector<std::string>{"quit: web caches done; replying=false"});
    EXPECT_EQ(terminations, 0);

    // The purge is already done, so the reply comes at once, without the waiting line and without
    // a second fetch.
    controller->requestTerminate();
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(logged("quit: waiting for the cache purge"), 0);
    EXPECT_EQ(logged("quit: state written"), 1);
    EXPECT_EQ(web->recordFetches, 1);
}

TEST_F(ControllerShutdown, RepeatedQuitsAndTerminatesShutDownOnceAndReplyOnce) {
    web->records = {"example.org"};
    // The removal never finishes on its own, so the purge stays in progress while the quits and
    // the terminate request repeat.
    web->finishesRemoval = false;
    build();
    started();

    controller->quitApp();
    controller->quitApp();
    controller->requestTerminate();
    EXPECT_EQ(logged("quit: state written"), 1);
    EXPECT_EQ(logged("quit: emptying the web caches"), 1);
    EXPECT_EQ(logged("quit: waiting for the cache purge"), 1);
    ASSERT_TRUE(spinUntil([&] { return web->heldRemoval != nullptr; }));
    EXPECT_EQ(web->recordFetches, 1);
    EXPECT_EQ(terminations, 0);

    // std::exchange clears the held completion before calling it, so it is delivered only once.
    // Finishing the purge answers the terminate request that was waiting.
    std::exchange(web->heldRemoval, {})();
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(purgeEnds(), std::vector<std::string>{"quit: web caches done; replying=true"});

    // The cap and the hard exit pass by without a second reply.
    ASSERT_TRUE(spinUntil([&] { return hardExits >= 1; }));
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(purgeEnds().size(), 1u);
}

TEST_F(ControllerShutdown, AStalledStoreIsCutOffByTheCapAndTheHardExitFollows) {
    struct Stall {
        const char* where;
        bool listsRecords;
        bool finishesRemoval;
    };
    // One case stalls at the fetch and the other at the removal. Either way the cap, not the
    // store, ends the wait.
    for (const Stall stall : {Stall{"record fetch", false, true}, Stall{"removal", true, false}}) {
        SCOPED_TRACE(stall.where);
        *web = WebStoreScript{};
        web->records = {"example.org"};
        web->listsRecords = stall.listsRecords;
        web->finishesRemoval = stall.finishesRemoval;
        exits.clear();
        log.clear();
        build();
        controller->start();

        controller->quitApp();
        // Two exits are expected: the cap's reply first, then the hard exit.
        ASSERT_TRUE(spinUntil([&] { return exits.size() >= 2; }));
        EXPECT_EQ(exits, (std::vector<std::string>{"terminate", "hard exit"}));
        EXPECT_EQ(purgeEnds(), std::vector<std::string>{"quit: web caches cap; replying=true"});

        // The store answers at last: nothing more happens.
        if (web->heldFetch) std::exchange(web->heldFetch, {})();
        ASSERT_TRUE(spinUntil([&] { return web->heldRemoval != nullptr || web->removalsFinished == 1; }));
        if (web->heldRemoval) std::exchange(web->heldRemoval, {})();
        EXPECT_EQ(web->removalsFinished, 1);
        EXPECT_EQ(purgeEnds().size(), 1u);
        EXPECT_EQ(exits.size(), 2u);

        // The controller is destroyed so the next case's build starts from nothing.
        controller.reset();
    }
}

// The state folder turns into something no save can go into (a file in its
// place: as root, permission bits would not stop a write). The quit then says
// which files were not written and why, instead of "state written".
TEST_F(ControllerShutdown, AQuitAfterFailedSavesSaysWhichFilesAndWhy) {
    // Two channels are needed so removing one leaves a roster to save.
    writeRoster({channel("someone"), channel("other")});
    build();
    started();
    // The launch's writes must land in the real folder before it is moved aside.
    FileWriteQueue::shared().flush();
    test::TempDir aside;
    // The folder moves aside and a file takes its place, so creating the folder fails with "Not a
    // directory" on every later save.
    fs::rename(dir.path(), aside / "state");
    test::writeFile(dir.path(), "a file where the state folder was");

    // This edit sets off saves that all fail against the file.
    controller->removeChannel("other");
    controller->shutDown();
    const auto lines = log.messages("app");
    const auto line = std::ranges::find_if(lines, [](const std::string& l) { return l.starts_with("quit: state"); });
    ASSERT_NE(line, lines.end());
    EXPECT_TRUE(line->starts_with("quit: state not written; the last save of each of these failed: ")) << *line;
    // Each listed file name must be followed directly by this reason.
    const std::string why = " (could not create the folder " + dir.path().filename().string() + ": Not a directory)";
    for (const char* file : {"channels.json", "snapshots.json", "seen.json", "announced.json"}) {
        EXPECT_NE(line->find(file + why), std::string::npos) << file;
    }
    EXPECT_EQ(logged("quit: state written"), 0);
}
