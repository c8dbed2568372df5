/*
 * Tests the player's corner controls, the like heart and the live chip, by posting page reports
 * into a ready session and counting the scripts the fake page was asked to run. CornerRig opens
 * the session in a 400 × 225 window so the whole corner row fits, then marks the page ready, so
 * every test starts from that state. playAnUpload turns the session's row into an offline one with
 * a publish date, which the tests treat as a plain upload rather than a live stream. The last test
 * grabs the window in both palettes and saves the pictures.
 */
#include <gtest/gtest.h>

#include <QGraphicsOpacityEffect>
#include <QToolButton>

#include "PlayerRig.h"
#include "TelvaneUI/Player/PipOverlayButton.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Support/Pictures.h"

namespace telvane::test {
namespace {

// A ready page in a window large enough for the whole corner row.
struct CornerRig : SessionRig {
    explicit CornerRig(const ThemePalette& palette = ThemePalette::ember) {
        // The palette goes into the shared state before open(), so the opened session starts in
        // it.
        shared.palette = palette;
        open();
        session->window()->resize(400, 225);
        post(Json("ready"));
    }
    // Counts how many times the page ran exactly this script text; a script that never ran counts
    // 0.
    int runs(const QString& script) const { return static_cast<int>(page->scriptsRun().count(script)); }
    PipOverlayButton& heart() const { return *session->likeButton(); }
    QToolButton& chip() const { return *session->liveChip(); }
    void playAnUpload() {
        // Same channel and video as the open session, but offline and with a publish date, so
        // there is no live stream for the chip to follow.
        ChannelStatus row = playerRow("alpha", session->videoId());
        row.snapshot.publishedAt = Date{700000000};
        row.phase = StreamPhase::offline;
        session->state().setStatus(row);
    }
};

TEST(PipSessionCorner, TheHeartLikesOnceAndFollowsThePagesReports) {
    CornerRig rig;
    const QString like = QStringLiteral("likeEmbedVideo()");
    rig.session->likeClicked();  // the page has not said yet
    EXPECT_EQ(rig.runs(like), 0);
    EXPECT_EQ(rig.session->likeDisplay(), PipLikeDisplay::hidden);

    // Once the page reports the like as off, a click runs the like script and fills the heart at
    // once; the second click does not run it again, so the count stays 1.
    rig.post(Json("like:off"));
    EXPECT_EQ(rig.heart().symbolName(), "heart");
    rig.session->likeClicked();
    rig.session->likeClicked();
    EXPECT_EQ(rig.runs(like), 1);
    EXPECT_EQ(rig.heart().symbolName(), "heart.fill");

    // An unavailable report leaves the filled heart as it was; only the later off report turns it
    // back to the outline.
    rig.post(Json("like:unavailable"));
    EXPECT_EQ(rig.session->likeDisplay(), PipLikeDisplay::filled);
    rig.post(Json("like:off"));
    EXPECT_EQ(rig.session->likeDisplay(), PipLikeDisplay::outlined);
    EXPECT_EQ(rig.heart().symbolName(), "heart");
}

TEST(PipSessionCorner, ALiveStreamFarBehindIsBroughtToTheEdge) {
    CornerRig rig;
    const QString toLive = QStringLiteral("seekEmbedToLive()");
    // One report fewer than confirmSamples: the chip already shows the lag, here −40s, but no seek
    // has run yet.
    for (int i = 1; i < PipLiveEdge::confirmSamples; ++i) rig.post(Json("live:behind:40"));
    EXPECT_EQ(rig.runs(toLive), 0);
    EXPECT_EQ(rig.chip().text(), QStringLiteral("\u221240s"));
    EXPECT_EQ(rig.chip().toolTip(), QStringLiteral("Jump to the live edge"));
    // The matching report that reaches confirmSamples runs the seek once and the chip reads LIVE.
    rig.post(Json("live:behind:40"));
    EXPECT_EQ(rig.runs(toLive), 1);
    EXPECT_EQ(rig.chip().text(), QStringLiteral("LIVE"));

    // The viewer jumps by the chip whenever it likes.
    rig.session->liveChipClicked();
    EXPECT_EQ(rig.runs(toLive), 2);

    // A new load forgets the follower's memory.
    rig.session->load(rig.session->videoId());
    EXPECT_EQ(rig.session->state().liveEdge, PipLiveEdge{});
}

TEST(PipSessionCorner, AnUploadNeverShowsTheChip) {
    CornerRig rig;
    rig.playAnUpload();
    // Neither a far-behind report nor a chip click does anything for an upload: no seek runs and
    // the chip stays hidden with no text or tip.
    rig.post(Json("live:behind:40"));
    rig.session->liveChipClicked();
    EXPECT_EQ(rig.runs(QStringLiteral("seekEmbedToLive()")), 0);
    EXPECT_TRUE(rig.chip().isHidden());
    EXPECT_TRUE(rig.chip().text().isEmpty());
    EXPECT_TRUE(rig.chip().toolTip().isEmpty());
}

TEST(PipSessionCorner, ARefusedSeekForgetsThePositionOnlyAtTheEndOfTheVideo) {
    CornerRig rig;
    rig.playAnUpload();
    // Position 600 of a 1805-second video is kept as the resume point.
    rig.post(Json("playback:position:600:abcdefghijk:seeked:1805"));
    ASSERT_EQ(rig.session->reports().resumeSeconds, 600.0);

    // A refused seek at 600 keeps the resume point; one at 1800, 5 seconds from the end, clears it
    // to 0.
    rig.post(Json("playback:seekrefused:600:1805"));
    EXPECT_EQ(rig.session->reports().resumeSeconds, 600.0);
    rig.post(Json("playback:seekrefused:1800:1805"));
    EXPECT_EQ(rig.session->reports().resumeSeconds, 0.0);
}

TEST(PipSessionCorner, PicturesOfTheHeartAndTheChipOverTheVideo) {
    struct Look {
        const char* name;
        const ThemePalette& palette;
    };
    const Look looks[] = {{"light", ThemePalette::paper}, {"dark", ThemePalette::ember}};
    struct Chip {
        const char* name;
        const char* report;
    };
    // Behind by a known time, at the edge, and behind with only the page's word for it.
    const Chip chips[] = {{"behind", "live:behind:12"}, {"edge", "live:edge:1"}, {"behind-edge", "live:edge:0"}};
    // Each of the two palettes with each of the three chip reports gets a fresh rig, so no state
    // carries over between pictures.
    for (const auto& look : looks) {
        for (const auto& chip : chips) {
            CornerRig rig(look.palette);
            rig.post(Json("like:on"));
            rig.post(Json(chip.report));
            // The two fade in with the chrome.
            const auto shown = [](QWidget& view) {
                const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view.graphicsEffect());
                return !view.isHidden() && effect && effect->opacity() == 1.0;
            };
            // Waits for both fades to reach full opacity before grabbing; the chip's name tags any
            // failure.
            ASSERT_TRUE(waitUntil([&] { return shown(rig.chip()) && shown(rig.heart()); })) << chip.name;
            // Polishing applies the chip's style first, so the font measured is the one it draws
            // with.
            rig.chip().ensurePolished();
            EXPECT_LE(rig.chip().fontMetrics().horizontalAdvance(rig.chip().text()), rig.chip().width())
                << chip.name << ": the word fits the chip";
            const QImage picture = rig.session->window()->grab().toImage();
            EXPECT_TRUE(savePicture(std::string("player-corner-") + chip.name + "-" + look.name, picture));
        }
    }
}

}  // namespace
}  // namespace telvane::test
