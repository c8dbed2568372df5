/*
 * Checks how a PiP session handles the user's volume and audio-only choices and the on-screen
 * volume read-out, and how those choices reach the save callback. Each test builds a PrefsRig,
 * which opens the session, records every delta handed to onPrefsChanged and posts "ready". A fake
 * clock drives the timing. The tests expect a change to be handed on once after 0.5 s without
 * further changes, or at once when the window closes.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QWheelEvent>

#include <vector>

#include <fmt/format.h>

#include "../Support/Pictures.h"
#include "PlayerRig.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneUI/Player/PipOverlayButton.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Player/VolumeOsdView.h"

namespace telvane::test {
namespace {

struct PrefsRig : SessionRig {
    // Every delta passed to onPrefsChanged, in order. Tests count the entries to check that rapid
    // changes end in a single save.
    std::vector<PipPrefsDelta> handedOn;

    PrefsRig() {
        open();
        // Installed before "ready" is posted, so a save set off by the ready path is recorded too.
        session->prefs().onPrefsChanged = [this](const PipPrefsDelta& delta) { handedOn.push_back(delta); };
        post(Json("ready"));
    }
    // The session outlives this part of the rig and saves once more as it goes.
    ~PrefsRig() { session->prefs().onPrefsChanged = nullptr; }
    // Returns the first VolumeOsdView under the window, or nullptr if the window holds none.
    VolumeOsdView* osdView() const { return session->window()->findChild<VolumeOsdView*>(); }
};

TEST(PipSessionPrefs, TheUsersVolumeEndsTheRampReachesThePageAndIsSavedOnce) {
    PrefsRig rig;
    // A settled report starts the opening volume ramp, which the next line requires before the
    // user acts.
    rig.post(Json("playback:settled:1"));
    ASSERT_TRUE(rig.session->opening().ramping());
    rig.session->setVolume(40);
    EXPECT_FALSE(rig.session->opening().ramping()) << "the ramp must not overwrite the user's level";
    EXPECT_TRUE(rig.ran(QStringLiteral("setEmbedVolume(40)")));
    EXPECT_EQ(rig.session->volumeOsd().view().text, "40%");
    EXPECT_EQ(rig.osdView()->label()->text(), QStringLiteral("40%"));
    // Worked timing: 40 is set at t=0 and 30 at t=0.3. Nothing is handed on by t=0.79, although
    // 0.5 s after the first change has passed. The single save comes at t=0.8, 0.5 s after the
    // last change, so each change restarts the wait.
    rig.clock->advance(0.3);
    rig.session->setVolume(30);
    rig.clock->advance(0.49);
    EXPECT_TRUE(rig.handedOn.empty());
    rig.clock->advance(0.01);
    ASSERT_EQ(rig.handedOn.size(), 1u);
    EXPECT_EQ(rig.handedOn[0].volume, 30);
}

// Scrolled up to full volume, a window of the default size and the least
// one show the whole read-out: every character inside the label, which lies
// inside the window.
TEST(PipSessionPrefs, TheFullVolumeReadOutIsWholeAtTheDefaultAndTheLeastSize) {
    // Both sizes are checked; the picture saved at the end is named by width, so each size keeps
    // its own file.
    for (const QSize size : {QSize(400, 225), QSize(280, 158)}) {
        PrefsRig rig;
        PlayerWindow& window = *rig.session->window();
        window.show();
        window.resize(size);
        // Starting from 92, one scroll step is expected to reach 100, the widest read-out to fit.
        rig.session->setVolume(92);
        rig.session->scrollVolume(1, false);
        ASSERT_EQ(rig.session->reports().volume, 100);
        QLabel* label = rig.osdView()->label();
        ASSERT_EQ(label->text(), QStringLiteral("100%"));
        const QFontMetricsF metrics(label->font());
        EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width()) << size.width();
        // The +1 allows a pixel of rounding between the fractional font height and the whole-pixel
        // label height.
        EXPECT_LE(metrics.height(), label->height() + 1) << size.width();
        EXPECT_TRUE(window.rect().contains(label->geometry())) << size.width();
        // Once faded in, as the user sees it.
        auto* shown = qobject_cast<QGraphicsOpacityEffect*>(rig.osdView()->graphicsEffect());
        ASSERT_NE(shown, nullptr);
        // Waits in real time for the fade-in to finish, so the saved picture shows the read-out at
        // full opacity.
        EXPECT_TRUE(waitUntil([&] { return shown->opacity() == 1.0; }));
        savePicture(fmt::format("player-volume-full-{}", size.width()), window.grab().toImage());
    }
}

TEST(PipSessionPrefs, MutingShowsTheBadgeAndItsClickRestoresHalfVolume) {
    PrefsRig rig;
    rig.session->setVolume(0);
    VolumeOsdView* view = rig.osdView();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->muteBadge()->isHidden());
    // At zero volume the badge shows while the percentage read-out stays transparent.
    EXPECT_EQ(rig.session->volumeOsd().view().alpha, 0);
    // The badge's click restores 50, which hides the badge and puts 50% in the read-out.
    view->muteBadge()->click();
    EXPECT_EQ(rig.session->reports().volume, 50);
    EXPECT_TRUE(view->muteBadge()->isHidden());
    EXPECT_EQ(rig.session->volumeOsd().view().text, "50%");
    EXPECT_TRUE(view->testAttribute(Qt::WA_TransparentForMouseEvents)) << "the display never takes a click";
}

TEST(PipSessionPrefs, ScrollingLessThanAPercentFlashesTheLevel) {
    PrefsRig rig;
    rig.session->setVolume(10);
    // One second lets the read-out shown for the 10 fade to alpha 0, so the alpha of 1 below comes
    // from the scroll alone.
    rig.clock->advance(1);
    ASSERT_EQ(rig.session->volumeOsd().view().alpha, 0);
    // Snapshot of the page's script history, so the count can show that the small scroll sent
    // nothing.
    const QStringList before = rig.page->scriptsRun();
    rig.session->scrollVolume(0.5, true);
    EXPECT_EQ(rig.session->reports().volume, 10);
    EXPECT_EQ(rig.session->volumeOsd().view().alpha, 1);
    EXPECT_EQ(rig.page->scriptsRun().size(), before.size()) << "nothing sent to the page";
    // A whole step after the fractional one is expected to move 10 to 12.
    rig.session->scrollVolume(1, false);
    EXPECT_EQ(rig.session->reports().volume, 12);
}

TEST(PipSessionPrefs, AudioOnlyHidesTheVideoOnceAndIsRemembered) {
    PrefsRig rig;
    LogCapture capture;
    rig.session->setAudioOnly(true);
    EXPECT_TRUE(rig.session->state().audioOnly());
    EXPECT_TRUE(rig.ran(QStringLiteral("setEmbedVideoHidden(true)")));
    EXPECT_TRUE(capture.contains("PiP audio-only on"));
    // Records so far. Asking for the same mode again must add none.
    const auto lines = capture.records().size();
    rig.session->setAudioOnly(true);
    EXPECT_EQ(capture.records().size(), lines) << "asking again changes and logs nothing";
    // The audio-only change is handed on after the same 0.5 s wait as a volume change.
    rig.clock->advance(0.5);
    ASSERT_FALSE(rig.handedOn.empty());
    EXPECT_EQ(rig.handedOn.back().audioOnly, true);
}

TEST(PipSessionPrefs, TheCloseHandsOnWhatIsLeft) {
    PrefsRig rig;
    rig.session->setVolume(65);
    rig.session->close(false, PipClose::Reason::userX);
    ASSERT_EQ(rig.handedOn.size(), 1u) << "saved at once, not 0.5 s later";
    EXPECT_EQ(rig.handedOn[0].volume, 65);
    // A further second passes without a second delta: the pending delayed save does not fire after
    // the close.
    rig.clock->advance(1);
    EXPECT_EQ(rig.handedOn.size(), 1u);
}

TEST(PipSessionPrefs, PageReportsSaveAndFlashThroughTheSession) {
    PrefsRig rig;
    rig.clock->advance(6);  // past the reveal and its ramp
    // A volume the page reports updates the read-out through the session as a user change does.
    rig.post(Json("audio:unmuted:37"));
    EXPECT_EQ(rig.session->volumeOsd().view().text, "37%");
    // While the page's menu is open, the session leaves wheel scrolling to the page; closing the
    // menu takes it back.
    rig.post(Json("menu:open"));
    EXPECT_TRUE(rig.session->yieldsScrollToPage());
    rig.post(Json("menu:closed"));
    EXPECT_FALSE(rig.session->yieldsScrollToPage());
    // The page-reported level is handed on after the usual 0.5 s.
    rig.clock->advance(0.5);
    ASSERT_FALSE(rig.handedOn.empty());
    EXPECT_EQ(rig.handedOn.back().volume, 37);
}

// Wheel notches over the window faster than the page confirms them: its
// confirmations of the levels scrolled past leave the level where the wheel put it.
TEST(PipSessionPrefs, AFastWheelScrollDoesNotJumpBack) {
    PrefsRig rig;
    rig.clock->advance(6);  // past the reveal and its ramp
    rig.session->setVolume(50);
    rig.post(Json("audio:unmuted:50:ours"));
    PlayerWindow& window = *rig.session->window();
    // Sends one vertical wheel notch (a delta of 120) at a fixed point in the window and returns
    // the level the session reports afterwards.
    const auto notchUp = [&] {
        const QPointF at(40, 60);
        QWheelEvent wheel(at, window.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&window, &wheel);
        return rig.session->reports().volume;
    };
    std::vector<int> levels;
    // Three notches go in before the page confirms any of them.
    for (int notch = 0; notch < 3; ++notch) levels.push_back(notchUp());
    ASSERT_GT(levels.back(), levels.front());
    const std::string shown = std::to_string(levels.back()) + "%";
    // The page then confirms each level the wheel passed through, oldest first. None of these may
    // pull the level back below the last notch.
    for (const int level : levels) {
        rig.post(Json("audio:unmuted:" + std::to_string(level) + ":ours"));
        EXPECT_EQ(rig.session->reports().volume, levels.back()) << "after the page confirmed " << level;
        EXPECT_EQ(rig.session->volumeOsd().view().text, shown);
    }
    // The next notch goes on from where the wheel left it.
    notchUp();
    EXPECT_GT(rig.session->reports().volume, levels.back());
}

}  // namespace
}  // namespace telvane::test
