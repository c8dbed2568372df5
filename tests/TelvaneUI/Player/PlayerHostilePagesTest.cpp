#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QWebEnginePage>

#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <condition_variable>
#include <map>
#include <mutex>

#include <fmt/format.h>

#include "EnginePlayersInTheApp.h"
#include "HostilePage.h"
#include "PlayerEngineRig.h"
#include "TelvaneCore/Store/HistoryStore.h"
#include "TelvaneCore/Store/SeenStore.h"
#include "TelvaneUI/Web/FailureCard.h"

namespace telvane::test {
namespace {

// Pages that misbehave, served as the site's watch page (`/watch?v=ID`), and
// a stranger: another local origin.
class PlayerHostilePages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        stranger_ = new LoopbackSite;
        stranger_->server().Get("/frame", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(framePage(), "text/html");
        });
        stranger_->server().Get(R"(/.*)", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body>elsewhere</body></html>", "text/html");
        });
        stranger_->start();
        site_ = new LoopbackSite;
        site_->server().Get("/hanging",
                            [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
        site_->server().Get("/watch", [](const httplib::Request& req, httplib::Response& res) {
            const std::string id = req.get_param_value("v");
            // Takes the request and answers nothing while the suite runs.
            if (id == "neverComes1") {
                std::unique_lock lock(silence_.mutex);
                ++silence_.requests;
                silence_.changed.wait(lock, [] { return silence_.over; });
            }
            res.set_content(page(id), "text/html");
        });
        site_->start();
    }
    static void TearDownTestSuite() {
        {
            std::lock_guard lock(silence_.mutex);
            silence_.over = true;
        }
        silence_.changed.notify_all();
        delete site_;
        delete stranger_;
    }
    static int silentRequests() {
        std::lock_guard lock(silence_.mutex);
        return silence_.requests;
    }
    // A renderer process that is gone (or only waits to be reaped).
    static bool ended(qint64 pid) {
        if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) != 0) return true;
        const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
        const auto close = stat.rfind(')');
        return close == std::string::npos || stat.compare(close, 4, ") Z ") == 0;
    }
    static qint64 rendererOf(PipSession& session) { return EngineRig::engineView(session).page()->renderProcessPid(); }
    static QPushButton* cardButton(PipSession& session, const char* name) {
        return session.failureCard()->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // A frame that tries every way to the player's handler, then says it is done.
    static std::string framePage() {
        return R"(<html><body><script>
              for (const w of [window, parent, top]) {
                try { w.webkit.messageHandlers.telEmbed.postMessage('ready'); } catch (e) {}
                try { w.webkit.messageHandlers.telEmbed.postMessage('playback:settled:1'); } catch (e) {}
              }
              parent.postMessage('frame-done', '*');
            </script></body></html>)";
    }

    static std::string page(const std::string& id) {
        const std::string post = "window.webkit.messageHandlers.telEmbed.postMessage";
        std::string body;
        if (id == "strangerFrame") {
            body =
                "<iframe src='" + stranger_->origin() +
                "/frame'></iframe><script>"
                "addEventListener('message', (e) => { if (e.data === 'frame-done') document.title = 'frame-done'; });"
                "</script>";
        } else if (id == "leavesHome") {
            body = "<a id='away' href='" + stranger_->origin() + "/away'>away</a>";
        } else if (id == "wrongTypes") {
            body = "<script>" + post + "({ready: true}); " + post + "(['ready']); " + post + "(true); " + post +
                   "(null); " + post + "('ready');</script>";
        } else if (id == "onlyReady") {
            body = "<script>" + post + "('ready');</script>";
        } else if (id == "hangsOnLoad") {
            // Loads, then loops for ever a moment later.
            body = "<script>addEventListener('load', () => setTimeout(() => { for (;;) {} }, 200));</script>";
        } else if (id == "replacesBuiltIns") {
            // Before our page parts run, and again after them, each
            // replacement reaching for the transport (and sending it 8 MB
            // once, should it find it); the page's reports between.
            body = "<script>" + builtInReplacer() + transportFinder() + R"JS(
              window.reached = 0;
              window.attack = function () {
                var t = window.findTransport();
                if (!t || window.reached++ > 0) return;
                t.send('{"type":6,"args":["' + 'x'.repeat(8 << 20) + '"]}');
              };
              window.replaceBuiltIns(window.attack);
              window.webkit.messageHandlers.telEmbed.postMessage('ready');
              addEventListener('load', function () {
                window.replaceBuiltIns(window.attack);
                window.webkit.messageHandlers.telEmbed.postMessage('playback:position:12.5:replacesBuiltIns:tick');
              });
            </script>)JS";
        } else if (id == "hangsBeforeLoad") {
            // Tells the site, then loops for ever as the page is parsed: its load never finishes.
            body =
                "<script>var told = new XMLHttpRequest(); told.open('GET', '/hanging', false); told.send();"
                "for (;;) {}</script><p>never parsed</p>";
        } else if (id == "claimsHardware") {
            body = "<script>" + post + "('decode:hw:1:1');</script>";
        } else if (id == "farQuality1") {
            // A pick off the ladder in the menu, and a place far past the video's end.
            body = "<script>" + post + "('menu:open');" + post + "('playback:quality:hd9999');" + post +
                   "('playback:position:1e300:farQuality1:pause:600');</script>";
        } else if (id == "crawlsRate1") {
            body = "<script>" + post + "('playback:rate:0.0001');</script>";
        } else if (id == "floodBridge") {
            // The player's running reports, posts of its own and one of 50 MB, as fast as it can.
            body =
                "<script>var h = window.webkit.messageHandlers.telEmbed;"
                "for (var i = 1; i <= 20000; i++) {"
                "  h.postMessage('playback:position:' + i + '.5:floodBridge:tick');"
                "  h.postMessage('playback:buffering:' + ((i + 1) % 2));"
                "  h.postMessage('flood:' + i);"
                "}"
                "h.postMessage('playback:stats:' + 'x'.repeat(50 << 20));</script>";
        }
        return "<html><head><title>" + id + "</title></head><body>" + body + "</body></html>";
    }
    static bool siteReceived(const std::string& path) {
        for (const auto& r : site_->requests()) {
            if (r.path == path) return true;
        }
        return false;
    }
    static bool strangerReceived(const std::string& path) {
        for (const auto& r : stranger_->requests()) {
            if (r.path == path) return true;
        }
        return false;
    }
    static std::string title(PipSession& session) {
        const auto r = EngineRig::run(session, QStringLiteral("document.title"));
        return r.value.is_string() ? r.value.get<std::string>() : "";
    }

    struct Silence {
        std::mutex mutex;
        std::condition_variable changed;
        int requests = 0;
        bool over = false;
    };
    static LoopbackSite* site_;
    static LoopbackSite* stranger_;
    static Silence silence_;
    TempDir state_;
};
LoopbackSite* PlayerHostilePages::site_ = nullptr;
LoopbackSite* PlayerHostilePages::stranger_ = nullptr;
PlayerHostilePages::Silence PlayerHostilePages::silence_;

TEST_F(PlayerHostilePages, AFrameFromAnotherOriginIsNeverLoaded) {
    LogCapture log;
    EngineRig rig(site_->origin(), state_.path());
    PipSession& session = rig.open("strangerFrame");
    ASSERT_TRUE(
        waitUntil([&] { return log.contains("nav: strangerFrame refused " + stranger_->origin() + "/frame"); }));
    EXPECT_FALSE(strangerReceived("/frame"));
    EXPECT_FALSE(session.bridge().pageReady);
    EXPECT_FALSE(session.opening().revealed());
}

TEST_F(PlayerHostilePages, ALinkAndAWindowToAnotherHostGoNowhere) {
    LogCapture log;
    EngineRig rig(site_->origin(), state_.path());
    PipSession& session = rig.open("leavesHome");
    ASSERT_TRUE(waitUntil([&] { return log.contains("open: finish leavesHome"); }));
    const auto windowsBefore = QGuiApplication::topLevelWindows().size();
    EngineRig::run(session,
                   QStringLiteral("window.open('") + QString::fromStdString(stranger_->origin()) +
                       QStringLiteral("/popup'); setTimeout(() => document.getElementById('away').click(), 0); 1"));
    ASSERT_TRUE(waitUntil([&] {
        return log.contains("nav: leavesHome refused " + stranger_->origin() + "/away") &&
               log.contains("nav: leavesHome refused a window for " + stranger_->origin() + "/popup");
    }));
    EXPECT_EQ(title(session), "leavesHome");
    EXPECT_FALSE(strangerReceived("/away"));
    EXPECT_FALSE(strangerReceived("/popup"));
    EXPECT_EQ(rig.player->openCount(), 1);
    EXPECT_EQ(QGuiApplication::topLevelWindows().size(), windowsBefore);
}

TEST_F(PlayerHostilePages, MessagesOfTheWrongTypeAreNoReports) {
    EngineRig rig(site_->origin(), state_.path());
    PipSession& session = rig.open("wrongTypes");
    // The last post, a proper "ready", comes after the others in the order posted.
    ASSERT_TRUE(waitUntil([&] { return session.bridge().pageReady; }));
    EXPECT_FALSE(session.state().failure());
    EXPECT_FALSE(session.reports().hasPlayed);
    EXPECT_EQ(session.reports().volume, 80);
}

TEST_F(PlayerHostilePages, APageThatOnlySaysReadyIsRevealedByTheSilenceBackstopWhichSaysWhy) {
    LogCapture log;
    EngineRig rig(site_->origin(), state_.path());
    PipSession& session = rig.open("onlyReady");
    ASSERT_TRUE(waitUntil([&] { return session.opening().revealed(); }, 10000));
    EXPECT_TRUE(log.contains("open: silence backstop revealed onlyReady after 5"));
    EXPECT_TRUE(log.contains("route=silence-backstop"));
}

// Its reveal ten seconds on, and the line saying why, are the session tests'.
TEST_F(PlayerHostilePages, APageThatNeverPostsWaitsOnlyForTheQuietPageBackstop) {
    LogCapture log;
    EngineRig rig(site_->origin(), state_.path());
    PipSession& session = rig.open("silentPage");
    ASSERT_TRUE(waitUntil([&] { return log.contains("open: finish silentPage"); }));
    EXPECT_FALSE(session.opening().revealed());
    EXPECT_TRUE(session.opening().quietPagePending());
    EXPECT_FALSE(session.opening().backstopPending());
    EXPECT_FALSE(session.opening().settlePending());
}

// The page loads, then loops for ever: it answers nothing, while its
// renderer burns a core. The window's clock runs by hand; the engine's work
// in real time. The hung renderer goes and the page loads in a fresh one;
// when that one hangs too, it goes as well and the card says so.
TEST_F(PlayerHostilePages, APageThatHangsAfterLoadIsReloadedInAFreshRendererThenShowsItsCard) {
    LogCapture log;
    EngineRig rig(site_->origin(), state_.path());
    rig.moveClocksByHand();
    PipSession& session = rig.open("hangsOnLoad");
    ASSERT_TRUE(waitUntil([&] { return session.pageWatch().watching(); }));
    const qint64 first = rendererOf(session);
    ASSERT_GT(first, 0);
    // A second of the window's a turn: the page answers until it hangs, then never.
    ASSERT_TRUE(waitUntil([&] {
        if (!log.contains("hangsOnLoad gave no sign of life")) rig.advance(1);
        return log.contains(
            "watch: the page of hangsOnLoad gave no sign of life for 15s \u2014 reloading it in a "
            "fresh renderer");
    })) << session.pageWatch().hangs();
    ASSERT_TRUE(waitUntil([&] { return session.pageWatch().watching(); }));
    const qint64 second = rendererOf(session);
    EXPECT_NE(second, first);
    EXPECT_TRUE(waitUntil([&] { return ended(first); }));
    EXPECT_FALSE(session.state().failure());

    ASSERT_TRUE(waitUntil([&] {
        if (!session.state().failure()) rig.advance(1);
        return session.state().failure().has_value();
    }));
    EXPECT_EQ(session.state().failure(), PlaybackFailure::pageHung);
    EXPECT_TRUE(log.contains("it hung again: ended, showing the card"));
    EXPECT_TRUE(waitUntil([&] { return ended(second); }));
    EXPECT_FALSE(session.failureCard()->isHidden());
    EXPECT_TRUE(cardButton(session, "failure.retry")->isVisible());
    EXPECT_EQ(session.failureCard()->findChild<QLabel*>(QStringLiteral("failure.headline"))->text(),
              QStringLiteral("The page stopped responding"));
}

// The site takes the request and never answers: within the load's time-out
// the window shows the network card, whose Try again asks once more.
TEST_F(PlayerHostilePages, APageThatNeverComesShowsTheCardWithTryAgainAtTheTimeOut) {
    LogCapture log;
    EngineRig rig(site_->origin(), state_.path());
    rig.moveClocksByHand();
    const int before = silentRequests();
    PipSession& session = rig.open("neverComes1");
    ASSERT_TRUE(waitUntil([&] { return silentRequests() > before; }));
    // The renderer answers the watch's questions all along: no hang.
    rig.advanceWhileThePageAnswers(session, PipPageWatch::loadTimeoutSeconds - 0.5);
    EXPECT_FALSE(session.state().failure());
    rig.advance(1);
    EXPECT_EQ(session.state().failure(), PlaybackFailure::network);
    EXPECT_TRUE(log.contains("nav: neverComes1 brought no page within 30s"));
    QPushButton* retry = cardButton(session, "failure.retry");
    ASSERT_TRUE(waitUntil([&] { return retry->isVisible(); }));
    EXPECT_EQ(retry->text(), QStringLiteral("Try again"));

    const int asked = silentRequests();
    clickOn(*retry);
    EXPECT_FALSE(session.state().failure());
    ASSERT_TRUE(waitUntil([&] { return silentRequests() > asked; }));
    rig.advanceWhileThePageAnswers(session, PipPageWatch::loadTimeoutSeconds);
    EXPECT_EQ(session.state().failure(), PlaybackFailure::network);
}

// The page hangs before its load finishes (its own script loops for ever as
// the page is parsed): its renderer answers no question, so at the load's
// time-out it is ended, and the card says that the page stopped responding,
// not that the network is down. The window's clock runs by hand.
TEST_F(PlayerHostilePages, APageThatHangsBeforeItsLoadFinishesIsEndedAndSaysSo) {
    LogCapture log;
    EngineRig rig(site_->origin(), state_.path());
    rig.moveClocksByHand();
    PipSession& session = rig.open("hangsBeforeLoad");
    ASSERT_TRUE(waitUntil([&] { return siteReceived("/hanging"); }));
    const qint64 hung = rendererOf(session);
    ASSERT_GT(hung, 0);
    ASSERT_TRUE(waitUntil([&] {
        if (!session.state().failure()) rig.advance(1);
        return session.state().failure().has_value();
    }));
    EXPECT_EQ(session.state().failure(), PlaybackFailure::pageHung);
    EXPECT_TRUE(
        log.contains("watch: the page of hangsBeforeLoad gave no sign of life for 15s before its load finished "
                     "\u2014 ended, showing the card"));
    EXPECT_FALSE(log.contains("brought no page"));
    EXPECT_TRUE(waitUntil([&] { return ended(hung); })) << "the hung renderer still runs";
    // What the engine tells of the ended renderer and its unfinished load changes no card.
    ASSERT_TRUE(waitUntil([&] { return log.contains("nav: hangsBeforeLoad failed"); }));
    EXPECT_EQ(session.state().failure(), PlaybackFailure::pageHung);
    EXPECT_FALSE(session.failureCard()->isHidden());
    EXPECT_TRUE(cardButton(session, "failure.retry")->isVisible());
    EXPECT_EQ(session.failureCard()->findChild<QLabel*>(QStringLiteral("failure.headline"))->text(),
              QStringLiteral("The page stopped responding"));
    EXPECT_EQ(session.pageWatch().hangs(), 1);
}

// A page that floods the bridge: the latest of each running report gets
// through, the rest is thinned in the page, the 50 MB post never leaves it,
// and one line says so.
TEST_F(PlayerHostilePages, APageThatFloodsTheBridgeIsHeldToItsLimits) {
    LogCapture log;
    EngineRig rig(site_->origin(), state_.path());
    PipSession& session = rig.open("floodBridge");
    const auto& intake = EngineRig::engineView(session).messageIntake();
    // Sixty thousand posts and a 50 MB one: on a loaded machine the page alone
    // takes well past the usual 20 s; the wait only guards against a hang.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto& back = session.reports().watchBack;
            return back && back->seconds == 20000.5 && session.reports().stalled && intake.tally().refused == 1;
        },
        120000))
        << intake.taken() << " taken";
    const PageMessageTally tally = intake.tally();
    EXPECT_GT(tally.coalesced, 30000);
    EXPECT_GT(tally.dropped, 15000);
    EXPECT_LT(intake.taken(), 1000);
    EXPECT_EQ(log.count("posts past its limits"), 1u);
    EXPECT_FALSE(session.state().failure());
}

// A page that replaces built-ins before our page scripts run and again
// after, each replacement reaching for the engine's transport: its reports
// still come, no replacement ever finds the transport, and nothing past the
// limits reaches the program.
TEST_F(PlayerHostilePages, APageThatReplacesBuiltInsNeverReachesTheTransport) {
    EngineRig rig(site_->origin(), state_.path());
    PipSession& session = rig.open("replacesBuiltIns");
    ASSERT_TRUE(waitUntil([&] {
        const auto& back = session.reports().watchBack;
        return session.bridge().pageReady && back && back->seconds == 12.5;
    }));
    EXPECT_EQ(EngineRig::run(session, QStringLiteral("window.reached")).value, 0);
    EXPECT_EQ(EngineRig::engineView(session).messageIntake().tally().refused, 0);
    EXPECT_FALSE(session.state().failure());
}

// A page that says every codec decodes in hardware speaks for its own
// window only: a window opened later, on a machine that decodes neither AV1
// nor VP9 in hardware, still has its page refuse both.
TEST_F(PlayerHostilePages, APagesHardwareClaimLeavesALaterWindowRefusingAV1AndVP9) {
    LogCapture log;
    const bool setting = PlayerController::hardwareDecodeOnly;
    PlayerController::hardwareDecodeOnly = true;
    EngineRig rig(site_->origin(), state_.path());
    DecodeSignals machine;
    machine.hardwareAnswered = true;
    machine.vaapi = DecodeSignals::HardwareDecode{false, false};
    rig.player->setDecodeSignals(machine);
    rig.open("claimsHardware");
    ASSERT_TRUE(waitUntil([&] { return log.contains("decode: the page reports hardware av1=true vp9=true"); }));
    PipSession& later = rig.open("laterWindow");
    EXPECT_TRUE(EngineRig::waitForAnswer(later, QStringLiteral("window.__telCodecRejects"),
                                         Json::array({"av01", "vp09", "vp9", "vp09.02", "vp9.2"})))
        << EngineRig::run(later, QStringLiteral("JSON.stringify(window.__telCodecRejects)")).value.dump();
    PlayerController::hardwareDecodeOnly = setting;
}

// A page's rate that no player plays is kept as the nearest one it does.
TEST_F(PlayerHostilePages, APagesRateIsStoredAsAPlayerPlaysIt) {
    EngineRig rig(site_->origin(), state_.path());
    rig.player->setMemoryStore(PipMemoryStore(rig.state));
    PipSession& session = rig.open("crawlsRate1");
    ASSERT_TRUE(waitUntil([&] { return session.reports().playbackRate.has_value(); }));
    bool torn = false;
    QObject::connect(&session, &PipSession::tornDown, [&] { torn = true; });
    rig.player->close("crawlsRate1");
    ASSERT_TRUE(waitUntil([&] { return torn; }));
    FileWriteQueue::shared().flush();
    const Json stored = Json::parse(readFile(PipMemoryStore(rig.state).fileURL), nullptr, false);
    ASSERT_TRUE(stored.contains("alpha")) << stored.dump();
    EXPECT_EQ(stored["alpha"].value("playbackRate", Json()), Json(0.25)) << stored.dump();
}

// A page's quality off the ladder and a position past its video's end are
// stored as a player applies them: no quality, and the end.
TEST_F(PlayerHostilePages, APagesQualityAndPositionAreStoredAsAPlayerAppliesThem) {
    EngineRig rig(site_->origin(), state_.path());
    rig.player->setMemoryStore(PipMemoryStore(rig.state));
    // An upload: its window keeps a place to resume from.
    ChannelStatus row = playerRow("alpha", "farQuality1");
    row.snapshot.publishedAt = Date{700000000};
    row.phase = StreamPhase::offline;
    rig.player->open(row, PipOpenTrace::Source::tray);
    PipSession* session = rig.player->session("farQuality1");
    ASSERT_NE(session, nullptr);
    ASSERT_TRUE(waitUntil([&] { return session->reports().resumeSeconds.has_value(); }));
    bool torn = false;
    QObject::connect(session, &PipSession::tornDown, [&] { torn = true; });
    rig.player->close("farQuality1");
    ASSERT_TRUE(waitUntil([&] { return torn; }));
    FileWriteQueue::shared().flush();
    const Json stored = Json::parse(readFile(PipMemoryStore(rig.state).fileURL), nullptr, false);
    ASSERT_TRUE(stored.contains("alpha")) << stored.dump();
    EXPECT_FALSE(stored["alpha"].contains("quality")) << stored.dump();
    EXPECT_EQ(stored["alpha"].value("resumeSeconds", Json()), Json(600.0)) << stored.dump();
}

// The application with its player windows on the real engine, on a state
// folder of its own: what a page says reaches the state files this way.
struct PlayerHostilePagesInTheApp : telvane::testing::ControllerFixture {
    LoopbackSite site;
    std::mutex servedMutex;
    std::map<std::string, int> served;  // the loads of each video's page

    void SetUp() override {
        site.server().Get("/watch", [this](const httplib::Request& req, httplib::Response& res) {
            const std::string id = req.get_param_value("v");
            int load = 0;
            {
                std::lock_guard lock(servedMutex);
                load = ++served[id];
            }
            // Tells of the end 50 times a second for a second, then where it
            // stands: 7.5 on the video's first load, a second more on each later one.
            const std::string script =
                "var h = window.webkit.messageHandlers.telEmbed, n = 0;"
                "var t = setInterval(function () {"
                "  if (++n <= 50) return h.postMessage('playback:done:" +
                id +
                "');"
                "  clearInterval(t);"
                "  h.postMessage('playback:position:" +
                fmt::format("{:.1f}", lastWord(load)) + ":" + id +
                ":tick');"
                "}, 20);";
            res.set_header("Cache-Control", "no-store");
            res.set_content("<html><body><script>" + script + "</script></body></html>", "text/html");
        });
        site.start();
        makeWithEnginePlayers(*this, site, "repeatsDone");
        started();
    }

    // Where the page says it stands at the end of its `load`th load.
    static double lastWord(int load) { return 6.5 + load; }

    // Opens the row's window, waits for its page's last word and flushes the write queue.
    void playThrough(const ChannelStatus& row, const std::vector<ChannelGroup>& groups = {}) {
        controller->player.open(row, PipOpenTrace::Source::tray, groups);
        const QPointer<PipSession> session = controller->player.session(row.snapshot.videoId.value_or(""));
        ASSERT_NE(session, nullptr);
        ASSERT_NO_FATAL_FAILURE(awaitLastWord(session, row.snapshot.videoId.value_or(""), 1));
    }

    // Waits for the last word of the `load`th load of the video's page in the
    // window, then flushes the write queue.
    void awaitLastWord(const QPointer<PipSession>& session, const std::string& videoId, int load) {
        ASSERT_TRUE(waitUntil(
            [&] {
                const auto& back = session ? session->reports().watchBack : std::nullopt;
                return back && back->videoId == videoId && back->seconds == lastWord(load);
            },
            30000))
            << fmt::format("{}", fmt::join(log.messages(), "\n"));
        FileWriteQueue::shared().flush();
    }

    // The channel's row as a group that plays shorts has it: uploads of the
    // given ages in seconds, the first one shown.
    std::optional<ChannelStatus> shortsRow(const std::vector<std::pair<std::string, double>>& shorts) const {
        auto row = telvane::testing::rowFor(controller->model.menu(), "alpha");
        if (!row) return std::nullopt;
        row->streams.clear();
        for (const auto& [videoId, age] : shorts) {
            LiveSnapshot upload = row->snapshot;
            upload.videoId = videoId;
            upload.actualStart.reset();
            upload.publishedAt = clock - age;
            row->streams.push_back(upload);
        }
        row->snapshot = row->streams.front();
        row->phase = StreamPhase::offline;
        row->channel.groupId = "shorts";
        return row;
    }
    static std::vector<ChannelGroup> shortsGroups() {
        return {ChannelGroup("shorts", "Shorts", true, 0, GroupMode::shorts)};
    }

    // Each record moves the clock on a minute: a repeat recorded again would
    // be a record of its own, with bytes of its own to write.
    void moveTheClockAtEachRecord() {
        QObject::connect(&controller->model, &AppModel::historyChanged, controller.get(),
                         [this] { clock = clock + 60; });
    }
};

// Counts the files put in place in a folder: each atomic write renames one
// in. The temporary files made between keep two puts of one file apart (two
// like events in a row would be read as one).
class PlacedFiles {
public:
    explicit PlacedFiles(const fs::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        ::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CREATE);
    }
    ~PlacedFiles() { ::close(fd_); }
    PlacedFiles(const PlacedFiles&) = delete;
    PlacedFiles& operator=(const PlacedFiles&) = delete;

    // How many times `name` was put in place so far.
    int count(const std::string& name) {
        alignas(inotify_event) char buffer[64 * 1024];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && (event->mask & IN_MOVED_TO) != 0) ++placed_[event->name];
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return placed_[name];
    }

private:
    int fd_;
    std::map<std::string, int> placed_;
};

// A page that tells of its video's end over and over has it recorded once:
// the history file is written once, not once a report.
TEST_F(PlayerHostilePagesInTheApp, APageRepeatingItsEndWritesTheHistoryOnce) {
    FileWriteQueue::shared().flush();
    PlacedFiles placed(dir.path());
    const auto row = telvane::testing::rowFor(controller->model.menu(), "alpha");
    ASSERT_TRUE(row.has_value());
    ASSERT_NO_FATAL_FAILURE(playThrough(*row));
    EXPECT_EQ(placed.count("history.json"), 1);
    EXPECT_TRUE(controller->model.history().contains("repeatsDone"));
}

// The same page on the last short of a queue: the short is marked seen once,
// and the seen file is written once, not once a report.
TEST_F(PlayerHostilePagesInTheApp, APageRepeatingTheEndOfTheLastShortMarksItSeenOnce) {
    FileWriteQueue::shared().flush();
    PlacedFiles placed(dir.path());
    // A short alone in its queue.
    const auto row = shortsRow({{"lastShort01", 3600}});
    ASSERT_TRUE(row.has_value());
    ASSERT_NO_FATAL_FAILURE(playThrough(*row, shortsGroups()));
    EXPECT_EQ(placed.count("seen.json"), 1);
    EXPECT_EQ(controller->model.seen.at("alpha").ids, std::vector<std::string>{"lastShort01"});
}

// A video watched again in its window (switched away from and back to: a
// new playback) gets the new time and moves to the front of the history,
// while each playback's repeated end still writes the history once.
TEST_F(PlayerHostilePagesInTheApp, AVideoWatchedAgainInItsWindowMovesToTheFrontOncePerPlayback) {
    const LiveSnapshot other = telvane::testing::live("alpha", "otherLive01", clock - 300);
    // Both streams stay live for any tick meanwhile: the window is left where the test puts it.
    catalog->script([other](telvane::testing::ScriptedCatalog::Answers& a) {
        const LiveSnapshot onAir = telvane::testing::live("alpha", "repeatsDone", telvane::testing::kT0 - 600);
        a.discover["alpha"] = std::vector<LiveSnapshot>{onAir, other};
        a.refresh["repeatsDone"] = onAir;
        a.refresh["otherLive01"] = other;
    });
    FileWriteQueue::shared().flush();
    PlacedFiles placed(dir.path());
    moveTheClockAtEachRecord();
    const auto row = telvane::testing::rowFor(controller->model.menu(), "alpha");
    ASSERT_TRUE(row.has_value());
    ASSERT_NO_FATAL_FAILURE(playThrough(*row));
    const QPointer<PipSession> session = controller->player.session("repeatsDone");
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(placed.count("history.json"), 1);
    ASSERT_NE(controller->model.history().entry("repeatsDone"), nullptr);
    const Date firstAt = controller->model.history().entry("repeatsDone")->tickedAt;

    clock = firstAt + 3600;
    session->switchVideo(other, *row);
    ASSERT_NO_FATAL_FAILURE(awaitLastWord(session, "otherLive01", 1));
    EXPECT_EQ(placed.count("history.json"), 2);
    EXPECT_EQ(controller->model.history().entry("repeatsDone")->tickedAt, firstAt);

    clock = firstAt + 10 * 3600;
    const Date againAt = clock;
    session->switchVideo(row->snapshot, *row);
    ASSERT_NO_FATAL_FAILURE(awaitLastWord(session, "repeatsDone", 2));
    EXPECT_EQ(placed.count("history.json"), 3);
    const std::vector<WatchHistory::Entry>& entries = controller->model.history().entries;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].videoId, "repeatsDone");
    EXPECT_EQ(entries[0].tickedAt, againAt);
    EXPECT_EQ(entries[1].videoId, "otherLive01");
    EXPECT_EQ(HistoryStore(state()).load(clock), controller->model.history());
}

// The same for a short: ended in two playbacks of one window (the second
// when the queue comes back to it), it is marked seen anew, dated anew and
// moved to the list's newest end; each playback's repeated end writes the
// seen file once.
TEST_F(PlayerHostilePagesInTheApp, AShortEndedAgainInItsWindowIsMarkedSeenAnewOncePerPlayback) {
    FileWriteQueue::shared().flush();
    PlacedFiles placed(dir.path());
    moveTheClockAtEachRecord();
    // The window opens on the newer of two shorts.
    const auto row = shortsRow({{"newerShort1", 3600}, {"olderShort1", 7200}});
    ASSERT_TRUE(row.has_value());
    ASSERT_NO_FATAL_FAILURE(playThrough(*row, shortsGroups()));
    const QPointer<PipSession> session = controller->player.session("newerShort1");
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(placed.count("seen.json"), 1);
    const Date firstAt = controller->model.seen.at("alpha").seenAt.at("newerShort1");

    // Back to the older short: its end marks it and the queue plays the newer one again.
    clock = firstAt + 10 * 3600;
    session->switchVideo(row->streams[1], *row);
    ASSERT_NO_FATAL_FAILURE(awaitLastWord(session, "newerShort1", 2));
    EXPECT_EQ(placed.count("seen.json"), 3);
    const SeenRecord& seen = controller->model.seen.at("alpha");
    EXPECT_EQ(seen.ids, (std::vector<std::string>{"olderShort1", "newerShort1"}));
    EXPECT_GT(seen.seenAt.at("newerShort1"), seen.seenAt.at("olderShort1"));
    EXPECT_GE(seen.seenAt.at("olderShort1"), firstAt + 10 * 3600);
    EXPECT_EQ(SeenStore(state()).load(), controller->model.seen);
}

}  // namespace
}  // namespace telvane::test
