#include "ControllerFixture.h"

#include <algorithm>
#include <set>

#include <QPointer>
#include <QTimer>

#include "BannersFixture.h"
#include "TelvaneCore/Alerts/AlertDelivery.h"
#include "TelvaneCore/Store/AnnouncedStore.h"
#include "TelvaneCore/Store/SeenStore.h"
#include "TelvaneCore/Store/SnapshotStore.h"
#include "TelvaneUI/Alerts/ToastController.h"
#include "TelvaneUI/Shell/NetworkPathWatch.h"

using namespace telvane;
using namespace telvane::testing;

namespace {

using ControllerPollLoop = ControllerFixture;
using Calls = std::vector<std::string>;

// Acts once, just before `target` gets an event of `type` while `when` holds.
class ActBefore : public QObject {
public:
    ActBefore(QObject* target, QEvent::Type type, std::function<bool()> when, std::function<void()> act)
        : target_(target), type_(type), when_(std::move(when)), act_(std::move(act)) {
        target_->installEventFilter(this);
    }
    ~ActBefore() override {
        if (target_) target_->removeEventFilter(this);
    }
    bool acted() const { return acted_; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!acted_ && watched == target_ && event->type() == type_ && when_()) {
            acted_ = true;
            act_();
        }
        return false;
    }

private:
    QPointer<QObject> target_;
    QEvent::Type type_;
    std::function<bool()> when_;
    std::function<void()> act_;
    bool acted_ = false;
};

// A tick whose alerts take more than two turns of the loop, their banners
// going to a notification service.
struct ControllerAlerts : BannersFixture {
    static constexpr int liveCount = static_cast<int>(2 * AlertDelivery::perTurn) + 5;
    static std::string handleOf(int i) { return "channel" + std::to_string(100 + i); }

    // A fresh state folder and a controller through its first tick; at the
    // next one every channel goes live.
    void startWithAllGoingLive() {
        if (controller) controller->shutDown();
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        server.received.clear();
        log.clear();
        catalog = std::make_shared<ScriptedCatalog>();
        std::vector<FollowedChannel> roster;
        for (int i = 0; i < liveCount; ++i) roster.push_back(channel(handleOf(i)));
        writeRoster(roster);
        startAnother([this](AppController::Environment& e) { onTheBus(e); });
        catalog->script([](ScriptedCatalog::Answers& a) {
            for (int i = 0; i < liveCount; ++i) {
                const std::string video = "liveVid" + std::to_string(1000 + i);
                a.discover[handleOf(i)] = std::vector<LiveSnapshot>{live(handleOf(i), video, kT0 - 60)};
                a.refresh[video] = live(handleOf(i), video, kT0 - 60);
            }
        });
    }

    std::size_t alerted() const { return log.count("alert wentLive: "); }

    // The tick that brings them live, with `act` done between the first and
    // the second turn of the loop that deliver its alerts.
    void tickActingBetweenTurns(const std::function<void()>& act) {
        const auto afterTheFirstTurn = [&] {
            EXPECT_EQ(alerted(), AlertDelivery::perTurn);
            act();
        };
        ActBefore between(controller.get(), QEvent::MetaCall, [&] { return alerted() > 0; }, afterTheFirstTurn);
        controller->pollNow();
        ASSERT_TRUE(spinUntil([&] { return between.acted() && idle(); }));
    }

    // The banner titles the service has, once all the program sent is in.
    std::set<std::string> told() {
        EXPECT_TRUE(delivered());
        const std::vector<std::string> titles = summaries();
        return {titles.begin(), titles.end()};
    }
    static std::string liveTitle(std::string_view handle) {
        return channel(std::string(handle)).displayName() + " is live";
    }
};

}  // namespace

TEST_F(ControllerPollLoop, OneTickAtATimeAndARememberedForcedTickAfterIt) {
    writeRoster({channel("someone")});
    started();
    EXPECT_EQ(discoveries(), Calls{"discoverAll someone"});  // the first tick: not forced, so no page scrape yet

    holdDiscovery();
    controller->pollNow();  // forced, without pages
    ASSERT_TRUE(spinUntil([&] { return gate.waiting() == 1; }));
    EXPECT_TRUE(controller->poll.gate.ticking);
    controller->tickIfIdle(false, true);  // a timer tick meanwhile: dropped
    EXPECT_FALSE(controller->poll.gate.pendingForce);
    controller->tickIfIdle(true, false);  // two forced requests: one forced tick after
    controller->tickIfIdle(true, false);
    EXPECT_TRUE(controller->poll.gate.pendingForce);
    gate.open();
    ASSERT_TRUE(waitForTicks(3));
    spinFor(100);
    EXPECT_EQ(ticks, 3);
    // The remembered tick is forced and may scrape pages, whatever was asked.
    EXPECT_EQ(discoveries(), (Calls{"discoverAll someone", "discoverAll scrape someone"}));
    EXPECT_FALSE(controller->poll.gate.ticking);
    EXPECT_FALSE(controller->poll.gate.pendingForce);
}

TEST_F(ControllerPollLoop, AfterATickTheNextTimerIsArmedAndTheCachesQueued) {
    writeRoster({channel("someone")});
    writeState("channels.json", test::readFile(dir / "channels.json") + "\n");  // bytes a rewrite would change
    const std::string rosterBytes = readState("channels.json");
    started();
    ASSERT_TRUE(controller->poll.gate.armedDelay.has_value());
    EXPECT_GE(*controller->poll.gate.armedDelay, 15);
    EXPECT_LE(*controller->poll.gate.armedDelay, 1800 + 8);
    ASSERT_NE(controller->poll.timer, nullptr);
    EXPECT_TRUE(controller->poll.timer->isActive());
    EXPECT_EQ(controller->model.pollStatus()->lastTickAt(), clock);
    FileWriteQueue::shared().flush();
    for (const char* file : {"snapshots.json", "streamsets.json", "seen.json", "livestreamids.json", "quota.json"}) {
        EXPECT_TRUE(hasState(file)) << file;
    }
    EXPECT_TRUE(SnapshotStore(state()).load().contains("someone"));
    // The watcher's roster equals the model's: the roster file is left as it was.
    EXPECT_EQ(readState("channels.json"), rosterBytes);
}

TEST_F(ControllerPollLoop, ARosterTheTickCompletedIsSaved) {
    // Known by its handle alone: the tick resolves its id and title.
    writeRoster({FollowedChannel("untitled", std::nullopt, std::nullopt, 0, "live")});
    catalog->script([](ScriptedCatalog::Answers& a) {
        a.resolved["untitled"] = FollowedChannel("untitled", channelIdOf("untitled"), "Now Titled", 0, "live");
    });
    started();
    ASSERT_EQ(controller->model.roster().size(), 1u);
    ASSERT_EQ(controller->model.roster()[0].title, "Now Titled");
    EXPECT_NE(readState("channels.json").find("Now Titled"), std::string::npos);
}

TEST_F(ControllerPollLoop, OfflineATimerTickWaitsAMinuteButAForcedOneRuns) {
    writeRoster({channel("someone")});
    started();
    controller->model.setNetworkOnline(false);
    controller->tickIfIdle(false, true);
    EXPECT_FALSE(controller->poll.gate.ticking);
    EXPECT_EQ(controller->poll.gate.armedDelay, 60);
    spinFor(50);
    EXPECT_EQ(ticks, 1);
    catalog->clearCalls();
    controller->tickIfIdle(true, false);
    ASSERT_TRUE(waitForTicks(2));
    EXPECT_EQ(discoveries(), Calls{"discoverAll someone"});
}

TEST_F(ControllerPollLoop, AShutDownDuringTheTickEndsItWithoutAfterTickWork) {
    writeRoster({channel("someone")});
    started();
    FileWriteQueue::shared().flush();
    fs::remove(dir / "snapshots.json");
    holdDiscovery();
    controller->pollNow();
    ASSERT_TRUE(spinUntil([&] { return gate.waiting() == 1; }));
    controller->shutDown();
    gate.open();
    ASSERT_TRUE(spinUntil([&] { return !controller->poll.gate.ticking; }));
    spinFor(100);
    FileWriteQueue::shared().flush();
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(controller->poll.timer, nullptr);
    EXPECT_FALSE(hasState("snapshots.json"));
}

TEST_F(ControllerPollLoop, WhichEditsAskForAForcedTick) {
    writeRoster({channel("someone"), channel("other")});
    started();
    catalog->clearCalls();
    struct Case {
        const char* name;
        std::function<void()> edit;
        bool ticks;
    };
    const Case cases[] = {
        {"add", [&] { controller->addChannel("@newone", "live"); }, true},
        {"hide", [&] { controller->setHidden("other", true); }, false},
        {"show again", [&] { controller->setHidden("other", false); }, true},
        {"order", [&] { controller->setOrder({"other", "someone"}, "live"); }, false},
        {"remove", [&] { controller->removeChannel("newone"); }, false},
        {"poll now", [&] { controller->pollNow(); }, true},
    };
    for (const auto& c : cases) {
        const int before = ticks;
        c.edit();
        if (c.ticks) {
            ASSERT_TRUE(waitForTicks(before + 1)) << c.name;
            // Forced, without pages.
            for (const auto& call : discoveries()) EXPECT_FALSE(call.starts_with("discoverAll scrape")) << c.name;
        } else {
            spinFor(50);
            EXPECT_EQ(ticks, before) << c.name;
        }
    }
    // Each edit reached the roster file.
    const auto saved = ChannelStore(state()).load(clock);
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->size(), 2u);
    const auto sortIndexOf = [&](const std::string& handle) {
        for (const auto& c : *saved) {
            if (c.handle == handle) return c.sortIndex;
        }
        return std::int64_t{-1};
    };
    EXPECT_LT(sortIndexOf("other"), sortIndexOf("someone"));
    EXPECT_FALSE(saved->at(1).hidden);
}

TEST_F(ControllerPollLoop, EventsReachTheAlertsInTheirOrder) {
    writeRoster({channel("alpha"), channel("beta")});
    started();
    catalog->script([](ScriptedCatalog::Answers& a) {
        a.discover["alpha"] = std::vector<LiveSnapshot>{live("alpha", "alphaVid01", kT0 - 60)};
        a.discover["beta"] = std::vector<LiveSnapshot>{live("beta", "betaVid001", kT0 - 30)};
        a.refresh["alphaVid01"] = live("alpha", "alphaVid01", kT0 - 60);
        a.refresh["betaVid001"] = live("beta", "betaVid001", kT0 - 30);
    });
    log.clear();
    controller->pollNow();
    ASSERT_TRUE(waitForTicks(2));
    std::vector<std::string> alerts;
    for (const auto& line : log.messages("player")) {
        if (line.starts_with("alert ")) alerts.push_back(line.substr(0, line.find(" video=")));
    }
    EXPECT_EQ(alerts, (Calls{"alert wentLive: alpha", "alert wentLive: beta"}));
    EXPECT_EQ(controller->trayChrome.statusLed, StreamPhase::live);
}

// A big roster's first tick: the loop turns between the alerts, which still
// come all, in their order, before the tick is over.
TEST_F(ControllerPollLoop, ManyGoLivesAtOnceAreAlertedOverSeveralTurnsOfTheLoop) {
    const int count = static_cast<int>(3 * AlertDelivery::perTurn) + 5;
    std::vector<FollowedChannel> roster;
    Calls expected;
    for (int i = 0; i < count; ++i) {
        const std::string handle = "channel" + std::to_string(100 + i);
        roster.push_back(channel(handle));
        expected.push_back("alert wentLive: " + handle);
    }
    writeRoster(roster);
    started();
    catalog->script([&](ScriptedCatalog::Answers& a) {
        for (int i = 0; i < count; ++i) {
            const std::string handle = "channel" + std::to_string(100 + i);
            const std::string video = "liveVid" + std::to_string(1000 + i);
            a.discover[handle] = std::vector<LiveSnapshot>{live(handle, video, kT0 - 60)};
            a.refresh[video] = live(handle, video, kT0 - 60);
        }
    });
    const auto alerted = [&] {
        std::size_t n = 0;
        for (const auto& line : log.messages("player")) n += line.starts_with("alert wentLive: ") ? 1u : 0u;
        return n;
    };
    // What the loop saw of the alerts each time it came round.
    std::set<std::size_t> seenBetween;
    QTimer turns;
    turns.setInterval(0);
    QObject::connect(&turns, &QTimer::timeout, [&] { seenBetween.insert(alerted()); });
    log.clear();
    turns.start();
    controller->pollNow();
    ASSERT_TRUE(waitForTicks(2));
    turns.stop();
    std::vector<std::string> alerts;
    for (const auto& line : log.messages("player")) {
        if (line.starts_with("alert ")) alerts.push_back(line.substr(0, line.find(" video=")));
    }
    EXPECT_EQ(alerts, expected);
    const bool turnedMidway = std::ranges::any_of(
        seenBetween, [&](std::size_t n) { return n > 0 && n < static_cast<std::size_t>(count); });
    EXPECT_TRUE(turnedMidway) << "the loop came round only before and after all " << count << " alerts";
}

TEST_F(ControllerPollLoop, TheNetworkComingBackForcesOneTickThatScrapesAtMostEveryHalfHour) {
    writeRoster({channel("someone")});
    started();
    catalog->clearCalls();
    NetworkPathWatch& network = *controller->network;
    network.applyPathState(false);
    EXPECT_EQ(controller->poll.gate.armedDelay, 60);  // the offline retry
    network.applyPathState(true);
    ASSERT_TRUE(waitForTicks(2));
    clock = clock + 600;
    network.applyPathState(false);
    network.applyPathState(true);
    ASSERT_TRUE(waitForTicks(3));
    EXPECT_EQ(discoveries(), (Calls{"discoverAll scrape someone", "discoverAll someone"}));
}

// The tick's caches are copied on a pool thread and queued once the copy is
// back on this thread; the mark is made just before: the older copy neither
// writes over it nor takes it from the model, and it outlives a quit.
TEST_F(ControllerPollLoop, AMarkMadeWhileTheTicksCachesAreOnTheirWayIsKept) {
    writeRoster({channel("someone")});
    started();
    catalog->script([](ScriptedCatalog::Answers& a) {
        a.discover["someone"] = std::vector<LiveSnapshot>{live("someone", "liveVid0001", kT0 - 60)};
        a.refresh["liveVid0001"] = live("someone", "liveVid0001", kT0 - 60);
    });
    // The tick's model is published before its caches are copied; the copy
    // comes back as the next call queued for the application object.
    bool published = false;
    QObject::connect(&controller->model, &AppModel::menuChanged, controller.get(), [&] { published = true; });
    ActBefore mark(qApp, QEvent::MetaCall, [&] { return published; },
                   [&] { controller->markSeen("someone", "uploadVid01"); });
    controller->pollNow();
    ASSERT_TRUE(waitForTicks(2));
    ASSERT_TRUE(mark.acted());
    FileWriteQueue::shared().flush();

    const auto marked = [](const std::map<std::string, SeenRecord>& seen) {
        const auto it = seen.find("someone");
        return it != seen.end() && std::ranges::find(it->second.ids, "uploadVid01") != it->second.ids.end();
    };
    EXPECT_TRUE(marked(controller->model.seen));
    EXPECT_TRUE(marked(SeenStore(state()).load()));
    controller->quitApp();
    startAnother();
    EXPECT_TRUE(marked(controller->model.seen));
}

// A quit between two turns of the loop that deliver a tick's alerts, whose
// streams are all recorded as announced: the rest are told at the quit, and
// nothing is left for the next start to tell or to miss.
TEST_F(ControllerAlerts, AQuitBetweenTurnsOfATicksAlertsTellsEveryStreamRecordedAsAnnounced) {
    ASSERT_NO_FATAL_FAILURE(startWithAllGoingLive());
    ASSERT_NO_FATAL_FAILURE(tickActingBetweenTurns([&] { controller->quitApp(); }));
    ASSERT_TRUE(spinUntil([&] { return controller->webCachesPurged; }));
    startAnother([this](AppController::Environment& e) { onTheBus(e); });

    const std::set<std::string> titles = told();
    const auto announced = AnnouncedStore(state()).load(clock).entries;
    EXPECT_EQ(announced.size(), static_cast<std::size_t>(liveCount));
    std::vector<std::string> untold;
    for (const auto& [key, entry] : announced) {
        if (!titles.contains(liveTitle(key.substr(0, key.find('|'))))) untold.push_back(key);
    }
    EXPECT_EQ(untold, std::vector<std::string>{});
    EXPECT_EQ(server.received.size(), static_cast<std::size_t>(liveCount));  // each once
}

// A channel removed while its tick's alerts are still being delivered is
// told nothing, whether the loop goes on or the program quits.
TEST_F(ControllerAlerts, AChannelRemovedBetweenTurnsOfATicksAlertsIsNotTold) {
    const std::string removed = handleOf(liveCount - 1);
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "then a quit" : "the loop goes on");
        ASSERT_NO_FATAL_FAILURE(startWithAllGoingLive());
        ASSERT_NO_FATAL_FAILURE(tickActingBetweenTurns([&] {
            controller->removeChannel(removed);
            if (quit) controller->quitApp();
        }));
        const std::set<std::string> titles = told();
        EXPECT_EQ(titles.size(), static_cast<std::size_t>(liveCount - 1));
        EXPECT_FALSE(titles.contains(liveTitle(removed)));
        EXPECT_EQ(log.count("alert wentLive: " + removed), 0u);
    }
}
