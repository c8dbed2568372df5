/*
 * Checks how a PiP session recovers from playback failures. Media errors change the codec lines
 * that prefix the boot script and reload the page. A stall while the network path is down shows a
 * card, and the page reloads once the path returns. The tests also cover when the failure card
 * shows and clears. RecoveryRig records each failure change reported through onFailureChanged.
 * recoveryPrelude reads the codec set the next load will get, and a fake clock drives the delays.
 */
#include <gtest/gtest.h>

#include <QPushButton>

#include <optional>
#include <string>
#include <vector>

#include "PlayerRig.h"
#include "TelvaneUI/Player/PipBufferingOverlay.h"
#include "TelvaneUI/Web/FailureCard.h"
#include "TelvaneUI/Windows/FadeCover.h"

namespace telvane::test {
namespace {

using Failures = std::vector<std::optional<PlaybackFailure>>;

// The codec lines the boot script starts with: which set the next load gets.
std::string recoveryPrelude(const SessionRig& rig) {
    // The first user script is the boot script. With no scripts the prelude is empty.
    const auto scripts = rig.page->userScripts();
    if (scripts.isEmpty()) return {};
    const std::string boot = scripts[0].source.toStdString();
    std::string prelude;
    // Collects consecutive lines from the start that begin with the 17-character prefix
    // "window.__telCodec", and stops at the first line that does not.
    for (std::size_t at = 0; boot.compare(at, 17, "window.__telCodec") == 0;) {
        const std::size_t end = boot.find('\n', at) + 1;
        prelude += boot.substr(at, end - at);
        at = end;
    }
    return prelude;
}

// The reject set a fresh window starts with. The first test compares only its first line.
const std::string standardSet =
    "window.__telCodecRejects = [\"av01\",\"vp09\",\"vp9\",\"vp09.02\",\"vp9.2\"];\n"
    "window.__telCodecRejectPatterns = [\"av01\\\\.\\\\d+\\\\.\\\\d+[mhMH]\\\\.10\"];\n";
// The prelude after the rejects are waived: both lists empty and no lock line.
const std::string waivedSet = "window.__telCodecRejects = [];\nwindow.__telCodecRejectPatterns = [];\n";

struct RecoveryRig : SessionRig {
    Failures told;
    RecoveryRig() {
        // Installed before open() so failures reported while opening are recorded too.
        session->onFailureChanged = [this](const std::optional<PlaybackFailure>& f) { told.push_back(f); };
        open();
        post(Json("ready"));
    }
    ~RecoveryRig() { session->onFailureChanged = nullptr; }
    // Counts the initial load, so 1 means no reload has happened.
    int loads() const { return static_cast<int>(page->loads().size()); }
    // A played report followed by a settled one completes the reveal, as the network test asserts.
    void reveal() {
        post(Json("playback:played:1"));
        post(Json("playback:settled:1"));
    }
};

TEST(PipSessionRecovery, AMediaErrorWaivesTheRejectsOnceThenForcesH264UntilTheDecoderCard) {
    RecoveryRig rig;
    const std::string initial = recoveryPrelude(rig);
    // Only the first line of each is compared, so the pattern line is not checked here.
    EXPECT_EQ(initial.substr(0, initial.find('\n')), standardSet.substr(0, standardSet.find('\n')));

    // An unsupported source with rejects installed: the list comes off and the page reloads at once.
    rig.post(Json("playback:mediaerror:4:DEMUXER_ERROR_NO_SUPPORTED_STREAMS"));
    // Two loads: the initial one plus the immediate reload, which follows one stop of the page.
    EXPECT_EQ(rig.loads(), 2);
    EXPECT_EQ(recoveryPrelude(rig), waivedSet);
    EXPECT_EQ(rig.page->stops(), 1);
    // The reload shows the swap cover over the video.
    EXPECT_EQ(rig.session->buffering()->covers()->look().cover, PipBufferingCovers::Cover::swap);

    // The second is counted: H.264 is forced now, the reload waits 2 s.
    rig.post(Json("ready"));
    rig.post(Json("playback:mediaerror:4:DEMUXER_ERROR_NO_SUPPORTED_STREAMS"));
    EXPECT_NE(recoveryPrelude(rig).find("window.__telCodecRejectsLocked = true;"), std::string::npos);
    // Worked timing: no reload at 1.9 s and one at 2.0 s, which makes three loads in all.
    rig.clock->advance(1.9);
    EXPECT_EQ(rig.loads(), 2);
    rig.clock->advance(0.1);
    EXPECT_EQ(rig.loads(), 3);
    EXPECT_EQ(rig.page->loads().back(), QUrl(QStringLiteral("http://127.0.0.1:8123/watch?v=abcdefghijk")));

    // Two more reloads, then the decoder card and no more reloads.
    for (int i = 0; i < 3; ++i) rig.post(Json("playback:mediaerror:3:PIPELINE_ERROR_DECODE"));
    rig.clock->advance(60);
    EXPECT_EQ(rig.loads(), 3);
    EXPECT_EQ(rig.session->state().failure(), PlaybackFailure::decoder);
    EXPECT_EQ(rig.told, Failures{PlaybackFailure::decoder});

    // Retry forgets it all: the standard set again, counted from the first.
    rig.session->failureCard()->findChild<QPushButton*>(QStringLiteral("failure.retry"))->click();
    EXPECT_EQ(rig.loads(), 4);
    // Retry reloads with the same prelude the window started with and empties the failure record.
    EXPECT_EQ(recoveryPrelude(rig), initial);
    EXPECT_TRUE(rig.session->mediaRecovery().recovery().failures.empty());
    EXPECT_EQ(rig.told, (Failures{PlaybackFailure::decoder, std::nullopt}));
}

TEST(PipSessionRecovery, AClosedWindowsPendingReloadNeverRuns) {
    RecoveryRig rig;
    rig.post(Json("playback:mediaerror:3:PIPELINE_ERROR_DECODE"));
    // A decode error leaves a reload waiting.
    EXPECT_TRUE(rig.session->mediaRecovery().reloadPending());
    rig.session->close(false, PipClose::Reason::userX);
    // Sixty seconds after the close, only the first load has happened.
    rig.clock->advance(60);
    EXPECT_EQ(rig.loads(), 1);
}

// A stall with the path down shows the network card after the grace; the
// path coming back reloads the page after the settle, through the Retry's steps.
TEST(PipSessionRecovery, TheNetworkCardAfterAStallWithThePathDownAndTheReloadAfterItReturns) {
    RecoveryRig rig;
    rig.reveal();
    ASSERT_TRUE(rig.session->opening().revealed());
    FadeCover& cover = rig.session->window()->cover();
    // Waits in real time, up to 5 s, for the reveal's fade to uncover the video.
    ASSERT_TRUE(waitUntil([&] { return !cover.fading(); }, 5000));
    EXPECT_EQ(cover.opacity(), 0.0);

    rig.session->networkPathChanged(false);
    rig.post(Json("playback:buffering:1"));
    // Worked timing: no card at 9.9 s after the stall, and the network card at 10.0 s.
    rig.clock->advance(9.9);
    EXPECT_EQ(rig.session->state().failure(), std::nullopt);
    rig.clock->advance(0.1);
    EXPECT_EQ(rig.session->state().failure(), PlaybackFailure::network);
    EXPECT_FALSE(rig.session->failureCard()->isHidden());
    // The cover jumps to opaque without fading when the card shows.
    EXPECT_EQ(cover.opacity(), 1.0) << "the video goes at once";
    EXPECT_EQ(rig.told, Failures{PlaybackFailure::network});

    rig.session->networkPathChanged(true);
    // The reload follows 8 s after the path returns: one load at 7.9 s and two at 8.0 s.
    rig.clock->advance(7.9);
    EXPECT_EQ(rig.loads(), 1);
    rig.clock->advance(0.1);
    EXPECT_EQ(rig.loads(), 2);
    // The reconnect reload is counted; it clears the card and the stall and puts up the swap
    // cover.
    EXPECT_EQ(rig.session->state().reconnectReloads, 1);
    EXPECT_EQ(rig.session->state().failure(), std::nullopt);
    EXPECT_TRUE(rig.session->failureCard()->isHidden());
    EXPECT_FALSE(rig.session->state().stalled);
    EXPECT_EQ(rig.session->buffering()->covers()->look().cover, PipBufferingCovers::Cover::swap);
    EXPECT_EQ(rig.told, (Failures{PlaybackFailure::network, std::nullopt}));
}

TEST(PipSessionRecovery, DataFlowingClearsOnlyTheNetworkCard) {
    // Each failure gets a fresh rig. Playback going through buffering on and off again must clear
    // only the network card.
    for (const auto failure : {PlaybackFailure::network, PlaybackFailure::decoder, PlaybackFailure::blocked}) {
        RecoveryRig rig;
        rig.session->showFailure(failure);
        rig.post(Json("playback:played:1"));
        rig.post(Json("playback:buffering:1"));
        rig.post(Json("playback:buffering:0"));
        const auto left = failure == PlaybackFailure::network ? std::nullopt : std::optional(failure);
        EXPECT_EQ(rig.session->state().failure(), left) << textOf(failure);
    }
}

TEST(PipSessionRecovery, TheCardHidesTheVideoAtOnceAndClearingFadesItBackOnlyAfterTheReveal) {
    RecoveryRig rig;
    FadeCover& cover = rig.session->window()->cover();
    // Clearing with no failure shown reports nothing.
    rig.session->clearFailure();
    EXPECT_TRUE(rig.told.empty()) << "nothing to clear";
    rig.session->showFailure(PlaybackFailure::unavailable);
    // Showing the same failure twice reports it once; a different one is reported again.
    rig.session->showFailure(PlaybackFailure::unavailable);
    EXPECT_EQ(rig.told, Failures{PlaybackFailure::unavailable});
    rig.session->showFailure(PlaybackFailure::blocked);
    EXPECT_EQ(rig.told, (Failures{PlaybackFailure::unavailable, PlaybackFailure::blocked}));

    // Before the reveal the video stays hidden: the reveal brings it in.
    rig.session->clearFailure();
    EXPECT_EQ(cover.opacity(), 1.0);
    EXPECT_FALSE(cover.fading());

    rig.reveal();
    ASSERT_TRUE(waitUntil([&] { return !cover.fading(); }, 5000));
    // After the reveal a card still covers the video at once, with no fade.
    rig.session->showFailure(PlaybackFailure::embedDisabled);
    EXPECT_EQ(cover.opacity(), 1.0);
    EXPECT_FALSE(cover.fading());
    // Clearing now fades the cover away and reports no failure.
    rig.session->clearFailure();
    EXPECT_TRUE(cover.fading()) << "faded back in";
    EXPECT_EQ(rig.told.back(), std::nullopt);
}

TEST(PipSessionRecovery, ThePageWatchesItsStatisticsWhileTheyShow) {
    // For both settings, a ready report must run the page call that matches the stats setting.
    for (const bool shows : {false, true}) {
        RecoveryRig rig;
        rig.session->setShowsStats(shows);
        // A second "ready" after the rig's own, so the call made on ready follows the new setting.
        rig.post(Json("ready"));
        EXPECT_TRUE(rig.ran(QString::fromStdString(PipPageCall::watchStats(shows).script))) << shows;
    }
}

}  // namespace
}  // namespace telvane::test
