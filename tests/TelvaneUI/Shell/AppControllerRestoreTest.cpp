/*
 * Tests how AppController reopens the player windows the last run recorded: ended rows reopen at
 * launch, live ones are checked by one batched live-status request at launch or confirmed later by
 * a tick, and what still waits sits in poll.pendingRestore. ControllerRestore writes the state
 * folder as a last run would, scripts the ScriptedCatalog's answers, and splits the log's restore
 * lines at "start: first tick" to tell what reopened before and after the first tick. Its Gate,
 * site, is closed by tests to hold catalog calls so they can quit or go offline while a request is
 * out. Each multi-case test clears the folder, the catalog and the log, and shuts the controller
 * down before the next case.
 */
#include "ControllerFixture.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <set>

#include <QThreadPool>

#include "TelvaneCore/Player/OpenPipStore.h"
#include "TelvaneCore/Store/SnapshotStore.h"
#include "TelvaneUI/Player/PipSession.h"
#include "TelvaneUI/Player/PlayerController.h"
#include "TelvaneUI/Shell/NetworkPathWatch.h"

using namespace telvane;
using namespace telvane::testing;

namespace {

// The video each channel showed, eleven characters as the player wants them.
std::string videoOf(const std::string& handle) { return (handle + "XXXXXXXXXXX").substr(0, 11); }

// videoOf pads and cuts a handle to eleven characters, e.g. "alpha" becomes "alphaXXXXXX"; a live
// row started 600 s before kT0, an ended one ran from 7200 to 3600 s before it.
LiveSnapshot liveOn(const std::string& handle) { return live(handle, videoOf(handle), kT0 - 600); }
LiveSnapshot endedOn(const std::string& handle) { return ended(handle, videoOf(handle), kT0 - 7200, kT0 - 3600); }

// Every answer starts 600 s before kT0; only the ended state gets an end, 60 s before kT0.
LiveStatusBatch::Answer answer(const std::string& handle, LiveStatusBatch::State state) {
    LiveStatusBatch::Answer a;
    a.state = state;
    a.channelId = channelIdOf(handle);
    a.actualStart = kT0 - 600;
    if (state == LiveStatusBatch::State::ended) a.actualEnd = kT0 - 60;
    return a;
}

}  // namespace

struct ControllerRestore : ControllerFixture {
    Gate site;
    // Counts tickFinished signals; build resets it before each launch.
    int finishedTicks = 0;

    // The folder as the last run left it: the channels, the rows they showed
    // and the record of the player windows open on them.
    void lastRun(const std::vector<LiveSnapshot>& shown, Date writtenAt) {
        // Each snapshot becomes a roster channel, a stored row keyed by its handle and one record
        // entry with its video id, in the given order; writtenAt dates the record and so decides
        // its age at launch.
        std::vector<FollowedChannel> channels;
        std::map<std::string, LiveSnapshot> snapshots;
        OpenPipSnapshot record{writtenAt, {}};
        for (const auto& snapshot : shown) {
            channels.push_back(channel(snapshot.channelHandle));
            snapshots[snapshot.channelHandle] = snapshot;
            record.pips.push_back({snapshot.channelHandle, *snapshot.videoId});
        }
        writeRoster(channels);
        ASSERT_TRUE(SnapshotStore(state()).save(snapshots));
        ASSERT_TRUE(OpenPipStore(state()).save(record));
    }
    // What the ticks find, however they ask: these channels still live on the same video.
    void stillLive(const std::vector<std::string>& handles) {
        // The same live row answers a discover by handle and a refresh by video id, so a tick sees
        // the channel live whichever call it makes.
        catalog->script([&](ScriptedCatalog::Answers& a) {
            for (const auto& handle : handles) {
                a.discover[handle] = std::vector<LiveSnapshot>{liveOn(handle)};
                a.refresh[videoOf(handle)] = liveOn(handle);
            }
        });
    }
    // Counts calls equal to the whole string, arguments included, e.g. "batch" followed by the two
    // video ids.
    int callsNamed(const std::string& call) const {
        return static_cast<int>(std::ranges::count(catalog->calls(), call));
    }
    // std::nullopt gives the batch no answer, the "no live answer" case below.
    void answerBatch(std::optional<LiveStatusBatch> batch) {
        catalog->script([&](ScriptedCatalog::Answers& a) { a.batch = std::move(batch); });
    }

    // finishedTicks is reset and the counter connected before start, so no tick of this controller
    // is missed.
    std::shared_ptr<AppController> build() {
        make();
        finishedTicks = 0;
        QObject::connect(controller.get(), &AppController::tickFinished, controller.get(), [this] { ++finishedTicks; });
        return controller;
    }
    bool launchUntilFirstTick() {
        build();
        controller->start();
        return spinUntil([&] { return finishedTicks >= 1; });
    }

    std::set<std::string> openVideos() const {
        std::set<std::string> ids;
        for (const PipSession* session : controller->player.openSessions()) ids.insert(session->videoId());
        return ids;
    }
    // The restore lines, split at the start of the first tick.
    std::vector<std::string> restoreLines(bool beforeFirstTick) const {
        std::vector<std::string> lines;
        bool ticked = false;
        for (const auto& line : log.messages()) {
            if (line == "start: first tick") ticked = true;
            if (line.starts_with("restore: ") && !line.starts_with("restore: begins") && ticked != beforeFirstTick)
                lines.push_back(line);
        }
        return lines;
    }
    // reopened("alpha", "vod", "none") gives "restore: alphaXXXXXX vod confirmed-by none".
    std::string reopened(const std::string& handle, const char* kind, const char* by) const {
        return "restore: " + videoOf(handle) + " " + kind + " confirmed-by " + by;
    }

    // The gate is opened before the base teardown, so no catalog call is still held while the
    // controller is torn down.
    void TearDown() override {
        site.open();
        ControllerFixture::TearDown();
    }
};

TEST_F(ControllerRestore, FiveRecordedWindowsReopenAtMostThreeInAll) {
    using State = LiveStatusBatch::State;
    struct Case {
        const char* name;
        std::optional<LiveStatusBatch> batch;
        std::vector<std::string> early;
        std::vector<std::string> dropped;
        std::vector<std::string> afterTick;
        std::set<std::string> open;
    };
    // alpha is ended and reopens as vod without a check; the batch covers only bravo and charlie,
    // the planned live windows. With no answer, both wait for the tick; both confirmed, all three
    // reopen early; charlie ended, it is dropped and the tick fills its place with delta; echo
    // never opens.
    const std::vector<Case> cases = {
        {"no live answer", std::nullopt, {"alpha"}, {}, {"bravo", "charlie"}, {"alpha", "bravo", "charlie"}},
        {"both confirmed live",
         LiveStatusBatch(
             {{videoOf("bravo"), answer("bravo", State::live)}, {videoOf("charlie"), answer("charlie", State::live)}},
             {}),
         {"alpha", "bravo", "charlie"},
         {},
         {},
         {"alpha", "bravo", "charlie"}},
        {"one ended meanwhile",
         LiveStatusBatch(
             {{videoOf("bravo"), answer("bravo", State::live)}, {videoOf("charlie"), answer("charlie", State::ended)}},
             {}),
         {"alpha", "bravo"},
         {"charlie"},
         {"delta"},
         {"alpha", "bravo", "delta"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A clean state folder, so one case's files do not feed the next.
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        catalog = std::make_shared<ScriptedCatalog>();
        log.clear();
        // The first window shows an ended stream; the other four were live.
        lastRun({endedOn("alpha"), liveOn("bravo"), liveOn("charlie"), liveOn("delta"), liveOn("echo")}, clock - 600);
        stillLive({"bravo", "charlie", "delta", "echo"});
        answerBatch(c.batch);

        ASSERT_TRUE(launchUntilFirstTick());
        EXPECT_TRUE(log.contains("restore: begins \u2014 5 recorded"));
        // One live-status request at launch, for the planned live windows only; the tick asks its own.
        ASSERT_GE(catalog->count("batch"), 1);
        EXPECT_EQ(catalog->calls().front(), "batch " + videoOf("bravo") + " " + videoOf("charlie"));
        // Exactly once with these arguments: any batch the tick sends is not this launch request
        // again.
        EXPECT_EQ(callsNamed("batch " + videoOf("bravo") + " " + videoOf("charlie")), 1);

        std::vector<std::string> early;
        for (const auto& handle : c.early) {
            early.push_back(handle == "alpha" ? reopened(handle, "vod", "none") : reopened(handle, "live", "api"));
        }
        for (const auto& handle : c.dropped) {
            early.push_back("restore: " + videoOf(handle) + " live ended while the app was shut \u2014 not reopened");
        }
        std::vector<std::string> logged = restoreLines(/*beforeFirstTick=*/true);
        // Early reopenings are compared as sets, after-tick lines in their logged order.
        std::ranges::sort(logged);
        std::ranges::sort(early);
        EXPECT_EQ(logged, early);

        std::vector<std::string> later;
        for (const auto& handle : c.afterTick) later.push_back(reopened(handle, "live", "tick"));
        EXPECT_EQ(restoreLines(/*beforeFirstTick=*/false), later);

        std::set<std::string> open;
        for (const auto& handle : c.open) open.insert(videoOf(handle));
        EXPECT_EQ(openVideos(), open);
        // Whatever reopened, nothing stays pending after the first tick.
        EXPECT_FALSE(controller->poll.pendingRestore.has_value());

        // Waiting for webCachesPurged before the reset keeps shutdown from racing the next case's
        // controller.
        controller->shutDown();
        ASSERT_TRUE(spinUntil([&] { return controller->webCachesPurged; }));
        controller.reset();
    }
}

TEST_F(ControllerRestore, OnlyARecordAtMostTwelveHoursOldIsPlanned) {
    struct Case {
        double age;
        std::set<std::string> open;
    };
    // 43200 s is exactly twelve hours and still reopens both; one second more reopens nothing.
    for (const Case& c : {Case{43200, {videoOf("alpha"), videoOf("bravo")}}, Case{43201, {}}}) {
        SCOPED_TRACE(c.age);
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        catalog = std::make_shared<ScriptedCatalog>();
        log.clear();
        lastRun({endedOn("alpha"), liveOn("bravo")}, clock - c.age);
        stillLive({"bravo"});

        build();
        controller->start();
        // Waiting for the log line rather than a finished tick lets the test see that a too-old
        // record is already gone before the tick ends.
        ASSERT_TRUE(spinUntil([&] { return log.contains("start: first tick"); }));
        EXPECT_TRUE(log.contains("restore: begins \u2014 2 recorded"));
        // The record is used once, whatever reopens.
        if (c.open.empty()) {
            EXPECT_FALSE(hasState("openpips.json"));
        }

        ASSERT_TRUE(spinUntil([&] { return finishedTicks >= 1; }));
        EXPECT_EQ(openVideos(), c.open);
        if (c.open.empty()) {
            EXPECT_TRUE(restoreLines(true).empty());
            EXPECT_TRUE(restoreLines(false).empty());
            EXPECT_FALSE(hasState("openpips.json"));
        }

        controller->shutDown();
        ASSERT_TRUE(spinUntil([&] { return controller->webCachesPurged; }));
        controller.reset();
    }
}

TEST_F(ControllerRestore, AnEndedRowReopensBeforeTheFirstTickWithoutAnyLiveStatusRequest) {
    lastRun({endedOn("alpha")}, clock - 600);
    ASSERT_TRUE(launchUntilFirstTick());
    EXPECT_EQ(restoreLines(/*beforeFirstTick=*/true), std::vector<std::string>{reopened("alpha", "vod", "none")});
    EXPECT_TRUE(restoreLines(/*beforeFirstTick=*/false).empty());
    EXPECT_EQ(openVideos(), std::set<std::string>{videoOf("alpha")});
    // No live record needs checking, so the launch sends no live-status request at all.
    EXPECT_EQ(catalog->count("batch"), 0);
    ASSERT_EQ(controller->player.openCount(), 1);
    // The fake page never plays, so the open's trace is still there to read.
    const auto& trace = controller->player.openSessions().front()->opening().trace();
    ASSERT_TRUE(trace);
    // The session was opened by the restore, not from the tray.
    EXPECT_EQ(trace->source, PipOpenTrace::Source::restore);
}

TEST_F(ControllerRestore, ALiveStreamThatEndedWhileShutStaysClosed) {
    lastRun({liveOn("alpha")}, clock - 600);
    answerBatch(LiveStatusBatch({{videoOf("alpha"), answer("alpha", LiveStatusBatch::State::ended)}}, {}));
    // Later requests find it live again: the answer at launch has decided.
    stillLive({"alpha"});
    ScriptedCatalog* scripted = catalog.get();
    auto batches = std::make_shared<std::atomic<int>>(0);
    // The counter is shared with the callback; from the second batch call on, answers say live,
    // while the launch's first batch keeps the ended answer.
    catalog->setOnCall([scripted, batches](const std::string& call) {
        if (call.starts_with("batch") && ++*batches == 2) {
            scripted->script([](ScriptedCatalog::Answers& a) {
                a.batch = LiveStatusBatch({{videoOf("alpha"), answer("alpha", LiveStatusBatch::State::live)}}, {});
            });
        }
    });
    ASSERT_TRUE(launchUntilFirstTick());
    EXPECT_EQ(restoreLines(/*beforeFirstTick=*/true),
              std::vector<std::string>{"restore: " + videoOf("alpha") +
                                       " live ended while the app was shut \u2014 not reopened"});
    EXPECT_TRUE(restoreLines(/*beforeFirstTick=*/false).empty());
    EXPECT_TRUE(openVideos().empty());
    // The menu row follows the tick and shows alpha live, while its window stays closed.
    const auto row = rowFor(controller->model.menu(), "alpha");
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->snapshot.videoId, videoOf("alpha"));
    EXPECT_EQ(row->phase, StreamPhase::live);
}

TEST_F(ControllerRestore, LaunchedOfflineTheDeferredWindowsWaitForATickOnline) {
    lastRun({liveOn("alpha")}, clock - 600);
    stillLive({"alpha"});
    build();
    controller->start();
    // Offline from the start: the monitor's own first report would say online.
    controller->network->cancel();
    controller->network->applyPathState(false);

    // The launch has parked its record, waiting for the network.
    ASSERT_TRUE(spinUntil([&] { return controller->poll.pendingRestore.has_value(); }));
    // Offline, no tick runs discoverAll in these 200 ms and no window opens.
    spinFor(200);
    EXPECT_EQ(catalog->count("discoverAll"), 0);
    EXPECT_TRUE(openVideos().empty());
    ASSERT_TRUE(controller->poll.pendingRestore.has_value());
    // later holds the live window deferred for a tick: alpha with its video.
    EXPECT_EQ(controller->poll.pendingRestore->later, (std::vector<OpenPipRecord>{{"alpha", videoOf("alpha")}}));

    // Back online, a tick confirms alpha and reopens it.
    controller->network->applyPathState(true);
    ASSERT_TRUE(spinUntil([&] { return finishedTicks >= 1; }));
    EXPECT_EQ(openVideos(), std::set<std::string>{videoOf("alpha")});
    EXPECT_EQ(restoreLines(/*beforeFirstTick=*/false), std::vector<std::string>{reopened("alpha", "live", "tick")});
    EXPECT_FALSE(controller->poll.pendingRestore.has_value());
}

TEST_F(ControllerRestore, ATickThatFinishesOfflineLeavesTheDeferredWindowsWaiting) {
    lastRun({liveOn("alpha")}, clock - 600);
    stillLive({"alpha"});
    site.close();
    // The launch's live-status request is the first call; the tick's first call waits.
    auto calls = std::make_shared<std::atomic<int>>(0);
    catalog->setOnCall([this, calls](const std::string&) {
        if (++*calls == 2) site.pass();
    });
    build();
    controller->start();
    // One catalog call is held at the closed gate.
    ASSERT_TRUE(spinUntil([&] { return site.waiting() == 1; }));
    // The network drops while the tick waits on the site.
    controller->model.setNetworkOnline(false);
    site.open();
    // The tick ends with the model offline, so it reopens nothing and the record stays pending.
    ASSERT_TRUE(spinUntil([&] { return finishedTicks >= 1; }));
    EXPECT_TRUE(openVideos().empty());
    EXPECT_TRUE(controller->poll.pendingRestore.has_value());

    // Online again, a forced tick reopens alpha and clears the pending restore.
    controller->model.setNetworkOnline(true);
    controller->pollNow();
    ASSERT_TRUE(spinUntil([&] { return finishedTicks >= 2; }));
    EXPECT_EQ(openVideos(), std::set<std::string>{videoOf("alpha")});
    EXPECT_FALSE(controller->poll.pendingRestore.has_value());
}

// The launch's record waits to reopen: for the first tick, for the launch's
// live-status check, or for the network. A quit meanwhile records what still
// waits after the windows open at the quit, each as old as the quit that
// first recorded it, and the next start reopens it as the first would have.
TEST_F(ControllerRestore, APlayerWaitingToReopenAtTheQuitReopensAtTheNextStart) {
    // launchTask quits before the launch task has taken the record, offline parks the record with
    // no network, and the other two quit while a catalog call is held at the gate.
    enum class Wait { launchTask, firstTick, liveCheck, offline };
    struct Case {
        const char* name;
        Wait wait;
        std::optional<std::string> openedMeanwhile;
        double recordAge;     // of the first run's record at its start
        double betweenRuns;   // seconds from the quit to the next start
        std::vector<std::string> reopened;  // by the next start, in order
    };
    const Case cases[] = {
        {"quit before the launch took the record", Wait::launchTask, std::nullopt, 600, 60, {"alpha"}},
        {"waiting for the first tick", Wait::firstTick, std::nullopt, 600, 60, {"alpha"}},
        {"waiting for the live-status check", Wait::liveCheck, std::nullopt, 600, 60, {"alpha"}},
        {"offline until the quit", Wait::offline, std::nullopt, 600, 60, {"alpha"}},
        {"a window opened meanwhile comes first", Wait::firstTick, "bravo", 600, 60, {"bravo", "alpha"}},
        // The quit does not make the record younger: twelve hours from its first quit.
        {"past twelve hours at the next start", Wait::firstTick, std::nullopt, 43000, 300, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        catalog = std::make_shared<ScriptedCatalog>();
        log.clear();
        // alpha's first record date; its entry keeps this date through the quit, while the new
        // record is dated at the quit.
        const Date firstRecord = clock - c.recordAge;
        lastRun({liveOn("alpha")}, firstRecord);
        // bravo joins the roster and stored rows, so a window can be opened on it while the
        // restore waits.
        writeRoster({channel("alpha"), channel("bravo")});
        ASSERT_TRUE(SnapshotStore(state()).save({{"alpha", liveOn("alpha")}, {"bravo", liveOn("bravo")}}));
        stillLive({"alpha", "bravo"});

        // Closed for every case; the liveCheck and firstTick hooks react to batch and to other
        // calls, so each quits at its named wait.
        site.close();
        if (c.wait == Wait::liveCheck) {
            catalog->setOnCall([this](const std::string& call) {
                if (call.starts_with("batch")) site.pass();
            });
        } else if (c.wait == Wait::firstTick) {
            catalog->setOnCall([this](const std::string& call) {
                if (!call.starts_with("batch")) site.pass();
            });
        }
        build();
        controller->start();
        if (c.wait == Wait::offline) {
            controller->network->cancel();
            controller->network->applyPathState(false);
            ASSERT_TRUE(spinUntil([&] { return controller->poll.pendingRestore.has_value(); }));
        } else if (c.wait != Wait::launchTask) {
            ASSERT_TRUE(spinUntil([&] { return site.waiting() >= 1; }));
        }
        if (c.openedMeanwhile) {
            const std::string& handle = *c.openedMeanwhile;
            // A tray open while the restore still waits; at the quit it is recorded before the
            // waiting alpha.
            controller->openPlayer(ChannelStatus(channel(handle), liveOn(handle), StreamPhase::live, 120,
                                                 "https://www.youtube.com/watch?v=" + videoOf(handle)),
                                   PipOpenTrace::Source::tray);
        }
        EXPECT_EQ(openVideos().size(), c.openedMeanwhile ? 1u : 0u);
        // The quit comes 30 s after the start, so the new record's date differs from firstRecord.
        clock += 30;
        controller->shutDown();
        ASSERT_TRUE(spinUntil([&] { return controller->webCachesPurged; }));
        // What was out answers only now, to a controller that has quit.
        site.open();
        ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
        drainEvents();
        EXPECT_TRUE(openVideos().empty());
        controller.reset();

        // Written at the quit: windows open then come first, followed by alpha still dated
        // firstRecord.
        OpenPipSnapshot recorded{clock, {}};
        if (c.openedMeanwhile) recorded.pips.push_back({*c.openedMeanwhile, videoOf(*c.openedMeanwhile)});
        recorded.pips.push_back({"alpha", videoOf("alpha"), firstRecord});
        EXPECT_EQ(OpenPipStore(state()).load(), recorded);
        EXPECT_TRUE(log.contains("restore: 1 still waiting, kept for the next launch"));

        // The next start, online, with nothing held.
        catalog->setOnCall(nullptr);
        // Age counts from firstRecord: 600 + 30 + 60 = 690 s for most cases, but 43000 + 30 + 300
        // = 43330 s in the last, past 43200, so nothing reopens.
        clock += c.betweenRuns;
        log.clear();
        ASSERT_TRUE(launchUntilFirstTick());
        EXPECT_TRUE(log.contains("restore: begins \u2014 " + std::to_string(recorded.pips.size()) + " recorded"));
        std::vector<std::string> lines;
        std::set<std::string> open;
        // Every entry the next start reopens is confirmed by the tick, in record order: bravo
        // before alpha when both are there.
        for (const auto& handle : c.reopened) {
            lines.push_back(reopened(handle, "live", "tick"));
            open.insert(videoOf(handle));
        }
        EXPECT_EQ(restoreLines(/*beforeFirstTick=*/false), lines);
        EXPECT_EQ(openVideos(), open);
        controller->shutDown();
        ASSERT_TRUE(spinUntil([&] { return controller->webCachesPurged; }));
        controller.reset();
        // The clock returns to kT0 for the next case.
        clock = kT0;
    }
}
