/*
 * Tests a PiP session from loading the watch page to its teardown, using SessionRig's fake page,
 * fake clock and counters for reveals, teardowns and closed reports. Table-driven cases check when
 * the cover lifts, how the volume is muted and ramped, which posted messages are refused, and that
 * each close reason tears down once. The PipSessionDecode tests check the quality the session asks
 * the page for. That quality follows the window size at "ready", drops to 'tiny' when the window
 * is minimised while the thermal state is critical or when audio-only is on, and is restored
 * afterwards.
 */
#include <gtest/gtest.h>

#include <QWindow>

#include "PlayerRig.h"
#include "TelvaneCore/Player/PipClose.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneUI/Windows/FadeCover.h"
#include "TelvaneUI/Player/PlayerWindow.h"

namespace telvane::test {
namespace {

TEST(PipSession, LoadsTheWatchPageWithTheConsentCookieAndBothScriptsFirst) {
    SessionRig rig;
    // The open request is marked before start so the open trace has a source and start time.
    rig.session->markOpenRequested(PipOpenTrace(PipOpenTrace::Source::tray, rig.clock->now()));
    rig.session->start(playerRow("alpha", "abcdefghijk"));
    ASSERT_NE(rig.page, nullptr);
    // Nothing loads before the cookies are stored.
    EXPECT_TRUE(rig.page->loads().isEmpty());
    ASSERT_EQ(rig.page->cookies().size(), 2u);
    EXPECT_EQ(rig.page->cookies()[0].cookie.name(), "CONSENT");
    EXPECT_EQ(rig.page->cookies()[0].origin, QUrl(QStringLiteral("http://127.0.0.1:8123/")));
    const auto scripts = rig.page->userScripts();
    ASSERT_EQ(scripts.size(), 2);
    EXPECT_EQ(scripts[0].time, WebScriptTime::documentStart);
    EXPECT_EQ(scripts[1].time, WebScriptTime::documentEnd);
    EXPECT_EQ(rig.page->handlerNames(), QStringList{QStringLiteral("telEmbed")});
    EXPECT_TRUE(rig.page->mediaPlaysWithoutGesture());
    EXPECT_FALSE(rig.page->scrollBarsShown());
    // storeCookie completes one pending cookie store per call and returns false once none remain.
    // The watch URL loads only after both cookies are stored.
    while (rig.page->storeCookie()) {
    }
    EXPECT_EQ(rig.page->loads(), QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:8123/watch?v=abcdefghijk"))});
    // The video waits behind its cover.
    ASSERT_NE(rig.session->window(), nullptr);
    EXPECT_EQ(rig.session->window()->cover().opacity(), 1.0);
    EXPECT_FALSE(rig.session->opening().revealed());

    // A second load in the same view skips the cookies (they are set once) and the scripts stay as they are.
    rig.session->load("abcdefghijk");
    EXPECT_EQ(rig.page->cookies().size(), 2u);
    EXPECT_EQ(rig.page->loads().size(), 2);
    EXPECT_EQ(rig.page->userScripts(), scripts);
    EXPECT_EQ(rig.page->handlerNames().size(), 1);
}

// How a page's reports reveal the window, and what the volume does on the way.
TEST(PipSession, RevealsWhenThePageSettlesOrABackstopFires) {
    struct Case {
        const char* name;
        std::vector<const char*> posts;
        double wait;
        bool revealed;
        const char* logged;  // a line the reveal writes
    };
    // The backstops work like this: a settle backstop 0.5 s after playing starts (not yet at 0.4
    // s), cancelled when playback stops, and a silence backstop 5 s after "ready". With no reports
    // at all, 30 s reveals nothing.
    const Case cases[] = {
        {"settled", {"ready", "playback:played:1", "playback:settled:1"}, 0, true, "route=settled"},
        {"settle backstop", {"ready", "playback:played:1"}, 0.5, true, "route=settle-backstop"},
        {"not settled yet", {"ready", "playback:played:1"}, 0.4, false, ""},
        {"stopped before settling", {"ready", "playback:played:1", "playback:played:0"}, 4.9, false, ""},
        {"silence backstop", {"ready"}, 5.0, true, "open: silence backstop revealed abcdefghijk after 5"},
        {"never ready", {}, 30, false, ""},
    };
    for (const auto& c : cases) {
        LogCapture log;
        SessionRig rig;
        rig.open();
        // Each body must be accepted (post returns true) for the timing that follows to mean
        // anything.
        for (const char* body : c.posts) EXPECT_TRUE(rig.post(Json(body))) << c.name << " " << body;
        rig.clock->advance(c.wait);
        EXPECT_EQ(rig.session->opening().revealed(), c.revealed) << c.name;
        EXPECT_EQ(rig.reveals, c.revealed ? 1 : 0) << c.name;
        // An empty logged string marks cases with no line to check.
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.name;
        }
        // Any case that posted at least "ready" has muted the page at that point.
        if (!c.posts.empty()) {
            EXPECT_TRUE(rig.ran(QStringLiteral("setEmbedVolume(0)"))) << c.name << ": muted at ready";
        }
    }
}

// A page whose scripts never ran posts nothing: the window shows it as it is
// rather than staying invisible, and the log says why.
TEST(PipSession, APageThatLoadsAndPostsNothingIsRevealedAsItIs) {
    LogCapture log;
    SessionRig rig;
    rig.open();
    // The commit and finish without any posted report start the quiet-page backstop, which reveals
    // the window at exactly 10 s: still hidden at 9.9 s, shown at 10.0 s.
    rig.page->commit(QUrl(QStringLiteral("http://127.0.0.1:8123/watch?v=abcdefghijk")));
    rig.page->finish();
    rig.clock->advance(9.9);
    EXPECT_FALSE(rig.session->opening().revealed());
    rig.clock->advance(0.1);
    EXPECT_TRUE(rig.session->opening().revealed());
    EXPECT_EQ(rig.reveals, 1);
    EXPECT_TRUE(log.contains("open: the page of abcdefghijk posted nothing within 10"));
    EXPECT_TRUE(log.contains("route=quiet-page-backstop"));
    // Never muted, so its volume is left alone.
    EXPECT_FALSE(rig.ran(QStringLiteral("setEmbedVolume(0)")));
}

TEST(PipSession, TheRevealRampsTheVolumeUpAndTheBackstopBringsItBackAtOnce) {
    SessionRig settled;
    settled.open();
    settled.post(Json("ready"));
    settled.post(Json("playback:settled:1"));
    // A settled reveal fades the volume to 80 over 300 ms. After 0.4 s the ramp is over.
    EXPECT_TRUE(settled.ran(QStringLiteral("fadeEmbedVolumeIn(300, 80)")));
    EXPECT_TRUE(settled.session->opening().ramping());
    settled.clock->advance(0.4);
    EXPECT_FALSE(settled.session->opening().ramping());

    SessionRig silent;
    silent.open();
    silent.post(Json("ready"));
    silent.clock->advance(5.0);
    // The silence backstop sets the volume straight to 80 rather than fading it.
    EXPECT_TRUE(silent.ran(QStringLiteral("setEmbedVolume(80)")));
    EXPECT_FALSE(silent.ran(QStringLiteral("fadeEmbedVolumeIn(300, 80)")));
}

TEST(PipSession, ReportsReachTheirEffects) {
    SessionRig rig;
    rig.open();
    // Before "ready" a call that waits for it is dropped.
    EXPECT_FALSE(rig.session->bridge().pageReady);
    // An unmuted report is honoured even before "ready" and sets the remembered volume.
    rig.post(Json("audio:unmuted:37"));
    EXPECT_EQ(rig.session->reports().volume, 37);
    rig.post(Json("ready"));
    EXPECT_TRUE(rig.session->bridge().pageReady);
    EXPECT_TRUE(rig.ran(QStringLiteral("setEmbedSpinnerHidden(true)")));
    EXPECT_TRUE(rig.ran(QStringLiteral("setEmbedVideoHidden(false)")));
    EXPECT_TRUE(rig.ran(QStringLiteral("readEmbedLike()")));
    rig.post(Json("playback:played:1"));
    EXPECT_TRUE(rig.session->reports().hasPlayed);
    rig.post(Json("playback:buffering:1"));
    EXPECT_TRUE(rig.session->state().stalled);
    rig.post(Json("playback:waiting:1"));
    EXPECT_TRUE(rig.session->reports().waitingRoom);
    // While the open sequence ramps the volume, the page's volume is not the user's.
    rig.post(Json("audio:unmuted:5"));
    EXPECT_EQ(rig.session->reports().volume, 37);
}

TEST(PipSession, RefusesMessagesFromOtherOriginsAndOfOtherShapes) {
    SessionRig rig;
    rig.open();
    struct Case {
        Json body;
        const char* origin;
    };
    const Case cases[] = {
        {Json("ready"), "http://127.0.0.1:9999"},  // another local server
        {Json("ready"), "https://evil.example"},
        {Json::object({{"ready", true}}), "http://127.0.0.1:8123"},  // an object is no report
        {Json("readyish"), "http://127.0.0.1:8123"},
    };
    // Each case differs from a valid "ready" post in its origin, its shape or its text. None may
    // mark the bridge ready, set a failure or run a script.
    for (const auto& c : cases) rig.post(c.body, c.origin);
    EXPECT_FALSE(rig.session->bridge().pageReady);
    EXPECT_FALSE(rig.session->state().failure());
    EXPECT_TRUE(rig.page->scriptsRun().isEmpty());
}

TEST(PipSession, EveryCloseReasonLogsItselfAndTearsDownOnce) {
    for (const auto reason : {PipClose::Reason::userX, PipClose::Reason::sleepTimer, PipClose::Reason::autoCloseEnded,
                              PipClose::Reason::autoCloseVanished, PipClose::Reason::windowClosed,
                              PipClose::Reason::queueFinished, PipClose::Reason::seenLastEpisode,
                              PipClose::Reason::alreadyOpen}) {
        const std::string name(textOf(reason));
        LogCapture log;
        SessionRig rig;
        rig.open();
        rig.post(Json("ready"));
        // Reasons that fade first mute over 300 ms and tear down at the deadline; the others tear
        // down at once.
        const bool fades = PipClose::fades(reason);
        EXPECT_TRUE(rig.session->close(fades, reason)) << name;
        EXPECT_TRUE(log.contains("close: abcdefghijk reason=" + name)) << name;
        EXPECT_EQ(rig.closedReports, 1) << name;
        if (fades) {
            EXPECT_TRUE(rig.ran(QStringLiteral("fadeEmbedVolumeOut(300)"))) << name;
            EXPECT_EQ(rig.tornDowns, 0) << name << ": fading";
            rig.clock->advance(0.4);  // the deadline, whatever the fade does
        }
        EXPECT_EQ(rig.tornDowns, 1) << name;
        EXPECT_EQ(rig.page->htmlLoads().size(), 1) << name << ": the page blanked";
        EXPECT_TRUE(rig.ran(QStringLiteral("muteAndPauseEmbedVideo()"))) << name;
        // A second close is refused (false), and a direct tearDownOnce afterwards must not add a
        // teardown or a closed report.
        EXPECT_FALSE(rig.session->close(true, PipClose::Reason::userX)) << name;
        rig.session->tearDownOnce();
        rig.clock->advance(1);
        EXPECT_EQ(rig.tornDowns, 1) << name;
        EXPECT_EQ(rig.closedReports, 1) << name;
    }
}

TEST(PipSession, TheDesktopClosingTheWindowClosesTheSessionAtOnce) {
    LogCapture log;
    SessionRig rig;
    rig.open();
    // The window's own close tears down at once, with no clock advance, under reason windowClosed.
    rig.session->window()->close();
    EXPECT_EQ(rig.tornDowns, 1);
    EXPECT_TRUE(log.contains("close: abcdefghijk reason=windowClosed"));
}

TEST(PipSession, ARendererThatDiesReloadsOnceThenShowsTheFailure) {
    std::vector<std::optional<PlaybackFailure>> told;
    SessionRig rig;
    rig.session->onFailureChanged = [&](const std::optional<PlaybackFailure>& f) { told.push_back(f); };
    rig.open();
    rig.post(Json("ready"));
    ASSERT_EQ(rig.page->loads().size(), 1);
    // The first renderer death reloads the page and resets readiness and the reveal. The second
    // does not reload; it sets the decoder failure and notifies once.
    rig.page->killRenderer();
    EXPECT_EQ(rig.page->loads().size(), 2);
    EXPECT_FALSE(rig.session->bridge().pageReady);
    EXPECT_FALSE(rig.session->opening().revealed());
    rig.page->killRenderer();
    EXPECT_EQ(rig.page->loads().size(), 2);
    EXPECT_EQ(rig.session->state().failure(), PlaybackFailure::decoder);
    EXPECT_EQ(told, std::vector<std::optional<PlaybackFailure>>{PlaybackFailure::decoder});
}

TEST(PipSession, ANavigationAwayFromTheSiteIsRefused) {
    SessionRig rig;
    rig.open();
    struct Case {
        const char* url;
        bool mainFrame;
        WebNavigationType type;
        bool allowed;
    };
    // The first case is allowed: the same origin, the main frame and a non-link navigation. The
    // others are refused: another port, another host, or a request for a new window.
    const Case cases[] = {
        {"http://127.0.0.1:8123/watch?v=abcdefghijk", true, WebNavigationType::other, true},
        {"http://127.0.0.1:8124/elsewhere", true, WebNavigationType::link, false},
        {"https://example.com/", true, WebNavigationType::link, false},
        {"http://127.0.0.1:8123/popup", true, WebNavigationType::newWindow, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rig.page->navigate({QUrl(QString::fromUtf8(c.url)), c.mainFrame, c.type}), c.allowed) << c.url;
    }
}

}  // namespace
}  // namespace telvane::test

namespace telvane::test {
namespace {

TEST(PipSessionDecode, ReadyAsksThePageForTheWindowsQuality) {
    LogCapture log;
    SessionRig rig;
    rig.open();
    rig.session->window()->resize(640, 360);
    rig.post(Json("ready"));
    // At 640×360 the window asks for 'medium' at ready. The log shows the prior quality (none),
    // the span (640) and that no remembered or chosen level applied.
    EXPECT_TRUE(rig.ran(QStringLiteral("setEmbedPlayback(null, 'medium', null)")));
    EXPECT_EQ(rig.session->governor().decode.applied, "medium");
    EXPECT_TRUE(log.contains("quality at ready none -> medium (span 640, remembered none, chosen false)"));
}

// Minimised while critically warm, the window drops to the audio-only level
// 2 s later; shown again, it restores.
TEST(PipSessionDecode, AMinimisedWindowDropsToTheAudioOnlyLevelWhenCriticallyWarm) {
    LogCapture log;
    SessionRig rig;
    rig.shared.decodeSignals.thermal = ThermalState::critical;
    rig.open();
    PlayerWindow* window = rig.session->window();
    window->resize(640, 360);
    window->show();
    // The governor observes only an exposed window, so the test waits for the exposure before
    // posting "ready".
    ASSERT_TRUE(waitUntil([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
    rig.post(Json("ready"));
    ASSERT_TRUE(rig.session->governor().observing());
    EXPECT_FALSE(rig.session->governor().hiddenCheckPending());

    // Minimising arms a hidden check that runs 2 s later, not yet at 1.9 s. With the thermal state
    // critical, it drops playback to 'tiny'.
    window->windowHandle()->setWindowStates(Qt::WindowMinimized);
    ASSERT_TRUE(waitUntil([&] { return rig.session->governor().hiddenCheckPending(); }));
    const QString tiny = QStringLiteral("setEmbedPlayback(null, 'tiny', null)");
    rig.clock->advance(1.9);
    EXPECT_FALSE(rig.ran(tiny));
    rig.clock->advance(0.1);
    EXPECT_TRUE(rig.ran(tiny));
    EXPECT_TRUE(log.contains("PiP fully occluded \u2014 dropping to low power, audio stays on (thermal critical)"));

    // Restoring the window clears the low-power drop and asks for 'medium' again.
    window->windowHandle()->setWindowStates(Qt::WindowNoState);
    ASSERT_TRUE(waitUntil([&] { return !rig.session->governor().decode.buriedLowPower; }));
    EXPECT_TRUE(log.contains("PiP revealed \u2014 restoring quality"));
    EXPECT_EQ(rig.page->scriptsRun().back(), QStringLiteral("setEmbedPlayback(null, 'medium', null)"));
}

// Audio-only drops to the lowest level; leaving it brings back the level from
// before, held, and lets the hold go 5 s later.
TEST(PipSessionDecode, LeavingAudioOnlyRestoresTheLevelFromBefore) {
    SessionRig rig;
    // Returns the last setEmbedPlayback call the page ran, or an empty string if there was none.
    const auto lastPlayback = [&] {
        std::string last;
        for (const QString& script : rig.page->scriptsRun()) {
            if (script.startsWith(QStringLiteral("setEmbedPlayback("))) last = script.toStdString();
        }
        return last;
    };
    rig.open();
    PlayerWindow* window = rig.session->window();
    window->resize(640, 360);
    // Shown: a hidden window would cancel its restore.
    window->show();
    ASSERT_TRUE(waitUntil([&] { return window->windowHandle() && window->windowHandle()->isExposed(); }));
    rig.post(Json("ready"));
    // Audio-only asks for 'tiny' and remembers 'medium' as the level from before the drop.
    rig.session->setAudioOnly(true);
    EXPECT_EQ(lastPlayback(), "setEmbedPlayback(null, 'tiny', null)");
    EXPECT_EQ(rig.session->governor().decode.qualityBeforeDrop, "medium");
    // Leaving audio-only asks for 'medium' in both the second and third arguments and forgets the
    // saved level. After 5 s the third argument returns to null.
    rig.session->setAudioOnly(false);
    EXPECT_EQ(lastPlayback(), "setEmbedPlayback(null, 'medium', 'medium')");
    EXPECT_EQ(rig.session->governor().decode.qualityBeforeDrop, std::nullopt);
    rig.clock->advance(5);
    EXPECT_EQ(lastPlayback(), "setEmbedPlayback(null, 'medium', null)");
}

}  // namespace
}  // namespace telvane::test
