/*
 * Runs the player end to end, with the real web engine, against the site StandInSiteSuite serves.
 * Each test builds an EngineRig over origin() and the suite's state directory, opens windows and
 * waits for their reveal. It then checks three things: the log, the page through JavaScript sent
 * with EngineRig::run or waitForAnswer, and the records written in the state directory. The tests
 * cover a whole open to close with its records, reopening at restart, recovery from a killed
 * renderer, pictures of a playing window, and the size, place and volume coming back.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <QElapsedTimer>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "PlayerEngineRig.h"
#include "StandInWatchPage.h"

namespace telvane::test {
namespace {

class PlayerEndToEnd : public StandInSiteSuite {
protected:
    // The cookie header sent with the first watch request for this video; "(no request)" when
    // there was none, so a failed check shows which case it was.
    static std::string watchCookie(const std::string& videoId) {
        for (const auto& r : site_->requests()) {
            if (r.path == "/watch" && r.query == "v=" + videoId) return r.header("cookie");
        }
        return "(no request)";
    }
};

// The real engine can be slow; a reveal gets twenty seconds.
bool waitRevealed(const PipSession& session) {
    return waitUntil([&] { return session.opening().revealed(); }, 20000);
}

TEST_F(PlayerEndToEnd, OpensPlaysRevealsReportsClosesAndIsRecorded) {
    QElapsedTimer took;
    took.start();
    LogCapture log;
    EngineRig rig(origin(), state_.path());
    PipSession& session = rig.open("liveEndToEnd");
    int tornDowns = 0;
    // Counts teardowns, so the test can wait until the close has finished.
    QObject::connect(&session, &PipSession::tornDown, [&] { ++tornDowns; });

    // Recorded for the next launch as soon as it opens.
    const auto record = OpenPipStore(rig.state).load();
    ASSERT_TRUE(record);
    ASSERT_EQ(record->pips.size(), 1u);
    EXPECT_EQ(record->pips[0].videoId, "liveEndToEnd");
    EXPECT_EQ(rig.activation.openPips, 1);

    ASSERT_TRUE(waitRevealed(session)) << "no reveal";
    // The watch request must carry the consent cookie; the whole header is printed on failure.
    EXPECT_NE(watchCookie("liveEndToEnd").find("CONSENT=YES+"), std::string::npos) << watchCookie("liveEndToEnd");
    // Both scripts ran in the page: the boot's globals and the page's functions.
    EXPECT_EQ(EngineRig::run(session, QStringLiteral("Array.isArray(window.__telCodecRejects)")).value, Json(true));
    EXPECT_EQ(EngineRig::run(session, QStringLiteral("typeof fadeEmbedVolumeIn")).value, Json("function"));
    // The reveal follows the first played frame, or the page's settle where that comes first (a
    // loaded machine): the open's trace holds a frame only in the first case.
    for (const char* line : {"open: ready liveEndToEnd", "open: REVEAL liveEndToEnd"}) {
        EXPECT_TRUE(log.contains(line)) << line;
    }
    EXPECT_TRUE(session.bridge().pageReady);
    // The page's report that it played comes apart from the frame that revealed it.
    EXPECT_TRUE(waitForPlayedReport(log, "liveEndToEnd"))
        << "no report of playing\n"
        << fmt::format("{}", fmt::join(log.messages("player"), "\n"));
    // A position report shows the page went on reporting after it started playing.
    ASSERT_TRUE(waitUntil([&] { return session.reports().watchBack.has_value(); }, 10000)) << "no position report";

    rig.player->close("liveEndToEnd");
    ASSERT_TRUE(waitUntil([&] { return tornDowns == 1; }));
    EXPECT_TRUE(log.contains("close: liveEndToEnd reason=userX"));
    EXPECT_EQ(rig.player->openCount(), 0);
    // The activation's count of open windows falls back to zero with the last close.
    EXPECT_EQ(rig.activation.openPips, 0);
    // The last window gone, nothing is left to reopen.
    EXPECT_FALSE(OpenPipStore(rig.state).load());
    std::cout << "[ took ] " << took.elapsed() << " ms\n";
}

TEST_F(PlayerEndToEnd, ARestartReopensTheWindowsOpenAtQuit) {
    {
        EngineRig first(origin(), state_.path());
        ASSERT_TRUE(waitRevealed(first.open("restoredV01")));
        // Closing at quit keeps the record of open windows, where a user's close of the last
        // window clears it.
        first.player->closeAllAtQuit();
        first.player.reset();
    }
    const auto record = OpenPipStore(StateDirectory{state_.path()}).load();
    ASSERT_TRUE(record);
    ASSERT_EQ(record->pips.size(), 1u);

    LogCapture log;
    EngineRig second(origin(), state_.path());
    for (const auto& pip : record->pips)
        second.player->open(playerRow(pip.handle, pip.videoId), PipOpenTrace::Source::restore);
    PipSession* reopened = second.player->session("restoredV01");
    ASSERT_NE(reopened, nullptr);
    ASSERT_TRUE(waitRevealed(*reopened));
    EXPECT_TRUE(log.contains("via restore"));
}

TEST_F(PlayerEndToEnd, AKilledRendererReloadsThePlayerWithoutHangingTheProgram) {
    LogCapture log;
    EngineRig rig(origin(), state_.path());
    PipSession& session = rig.open("liveRendererKill");
    ASSERT_TRUE(waitRevealed(session));
    const qint64 pid = EngineRig::engineView(session).page()->renderProcessPid();
    ASSERT_GT(pid, 0);
    // Kills the page's renderer outright, so nothing in it can clean up.
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    ASSERT_TRUE(waitUntil([&] { return log.contains("renderer gone for liveRendererKill"); }, 10000));
    // Back from the start of the open sequence, on a new renderer.
    ASSERT_TRUE(waitRevealed(session));
    // A different pid shows the reload ran on a new renderer.
    EXPECT_NE(EngineRig::engineView(session).page()->renderProcessPid(), pid);
    // The window recovers without a failure and stays the only one open.
    EXPECT_FALSE(session.state().failure());
    EXPECT_EQ(rig.player->openCount(), 1);
}

TEST_F(PlayerEndToEnd, PicturesOfAPlayingWindowAsItFirstShows) {
    for (const auto portrait : {false, true}) {
        EngineRig rig(origin(), state_.path());
        std::vector<ChannelGroup> groups;
        ChannelStatus row = playerRow("alpha", portrait ? "livePortrait1" : "liveLandscape1");
        if (portrait) {
            // A short: an upload of a channel in a group that plays shorts.
            groups.emplace_back("shorts", "Shorts", true, 0, GroupMode::shorts);
            row.channel.groupId = "shorts";
            // A past publish date with the phase offline makes the row an upload rather than a
            // live stream.
            row.snapshot.publishedAt = Date{700000000};
            row.phase = StreamPhase::offline;
        }
        rig.player->open(row, PipOpenTrace::Source::tray, groups);
        PipSession* session = rig.player->session(*row.snapshot.videoId);
        ASSERT_NE(session, nullptr);
        ASSERT_TRUE(waitRevealed(*session));
        // The cover's fade ends.
        ASSERT_TRUE(waitUntil([&] { return !session->window()->cover().isVisible(); }));
        // The video has moved on from its first frame.
        ASSERT_TRUE(EngineRig::waitForAnswer(
            *session, QStringLiteral("document.querySelector('video').currentTime > 0.5"), Json(true)));
        const QImage picture = session->window()->grab().toImage();
        // A portrait short opens at 360 by 640, a landscape stream at 400 by 225.
        EXPECT_EQ(picture.size(), portrait ? QSize(360, 640) : QSize(400, 225));
        const QString file =
            QString::fromUtf8(TELVANE_TEST_OUTPUT) +
            (portrait ? QStringLiteral("/player-portrait.png") : QStringLiteral("/player-landscape.png"));
        EXPECT_TRUE(picture.save(file)) << file.toStdString();
    }
}

TEST_F(PlayerEndToEnd, TheWindowsSizePlaceAndVolumeAreRememberedAndComeBack) {
    // 400 by 225 is the size the round trip must keep.
    const QRect placed(96, 120, 400, 225);
    {
        EngineRig first(origin(), state_.path());
        first.player->setMemoryStore(PipMemoryStore(first.state));
        PipSession& session = first.open("prefsRound01");
        ASSERT_TRUE(waitRevealed(session));
        session.window()->setGeometry(placed);
        session.setVolume(35);
        int tornDowns = 0;
        QObject::connect(&session, &PipSession::tornDown, [&] { ++tornDowns; });
        first.player->close("prefsRound01");
        ASSERT_TRUE(waitUntil([&] { return tornDowns == 1; }));
    }
    const auto remembered = PipMemoryStore(StateDirectory{state_.path()}).loadIfReadable();
    ASSERT_TRUE(remembered);
    ASSERT_TRUE(remembered->contains("alpha"));
    const PipPrefs& prefs = remembered->at("alpha");
    EXPECT_EQ(prefs.volume, 35);
    // Only the saved size is checked on disk; the position is checked when the window comes back.
    ASSERT_TRUE(prefs.frame);
    EXPECT_EQ(prefs.frame->width, 400);
    EXPECT_EQ(prefs.frame->height, 225);

    EngineRig second(origin(), state_.path());
    second.player->setMemoryStore(PipMemoryStore(second.state));
    PipSession& again = second.open("prefsRound01");
    // Size, place and volume are back before the reveal, read from the memory alone.
    EXPECT_EQ(again.window()->geometry(), placed);
    EXPECT_EQ(again.reports().volume, 35);
    ASSERT_TRUE(waitRevealed(again));
    // The page's video volume runs from 0 to 1; 0.35 times 100 rounds to 35.
    EXPECT_TRUE(EngineRig::waitForAnswer(
        again, QStringLiteral("Math.round(document.querySelector('video').volume * 100)"), Json(35)));
}

}  // namespace
}  // namespace telvane::test
