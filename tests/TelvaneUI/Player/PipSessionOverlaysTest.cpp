/*
 * Tests the session's covers over the video: the buffering indicator, the swap and resume covers,
 * the audio-only cover, the failure card and the still picture, plus saved pictures of each.
 * CoverRig starts a session on a titled row, optionally with a fake web view whose video is a
 * label of coloured bands, and lays it out at a fixed place so overlay frames compare with exact
 * rectangles. StillSite serves generated JPEG stills on the loopback and counts requests, telling
 * a fetch from a kept picture. Covers span the picture under the 36-pixel chrome; the idle overlay
 * is a 64 × 56 box centred in it.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QThreadPool>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "LoopbackSite.h"
#include "PlayerRig.h"
#include "TelvaneCore/Catalog/CatalogTransport.h"
#include "TelvaneCore/Player/PipClose.h"
#include "TelvaneUI/Player/AudioOnlyOverlay.h"
#include "TelvaneUI/Player/BufferingOverlay.h"
#include "TelvaneUI/Player/PipAudioOnlyOverlay.h"
#include "TelvaneUI/Player/PipBufferingOverlay.h"
#include "TelvaneUI/Player/PlaceholderStill.h"
#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Support/Pictures.h"
#include "TelvaneUI/Web/FailureCard.h"
#include "TelvaneUI/Windows/ChildWindowPanel.h"
#include "TelvaneUI/Windows/FadeCover.h"

namespace telvane::test {
namespace {

using Cover = PipBufferingCovers::Cover;

// The player at (200, 150), 400 × 228: 192 of picture under the 36 of chrome.
const QRect coverPlayer(200, 150, 400, 228);
// The box centred in the picture: x = 200 + (400 − 64) / 2 = 368, y = 186 + (192 − 56) / 2 = 254.
const QRect coverBox(368, 254, 64, 56);
// The picture area: the player's 228 less 36 of chrome, starting at 150 + 36 = 186.
const QRect coverArea(200, 186, 400, 192);
const std::string coverStill = "https://i.ytimg.com/vi/abcdefghijk/hqdefault_live.jpg";

// A picture with bands of colour, so a still and a video are plain to see.
QImage coverBands(QSize size, int hue) {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    // Five vertical bands 45° of hue apart; each is one pixel wider than a fifth, so integer
    // division leaves no gap between them.
    for (int i = 0; i < 5; ++i) {
        painter.fillRect(QRect(i * size.width() / 5, 0, size.width() / 5 + 1, size.height()),
                         QColor::fromHsv((hue + i * 45) % 360, 150, 200));
    }
    painter.setBrush(QColor(250, 240, 200));
    painter.setPen(Qt::NoPen);
    // A pale disc two thirds across and one third down, with a radius of a sixth of the height.
    painter.drawEllipse(QPoint(size.width() * 2 / 3, size.height() / 3), size.height() / 6, size.height() / 6);
    return image;
}

// The row the window opens on: its channel, title and thumbnail.
ChannelStatus coverRow(std::optional<std::string> thumbnail = std::nullopt) {
    ChannelStatus row = playerRow("alpha", "abcdefghijk");
    row.channel.title = "Alpha Radio";
    row.snapshot.title = "Night drive through the city, live";
    // Left empty by default, so only tests that pass an address have a still to fetch.
    row.snapshot.thumbnailURL = std::move(thumbnail);
    return row;
}

// A session over a fake web view whose window has a video to look at,
// opened on `row` at the player's place and laid out once.
struct CoverRig : SessionRig {
    explicit CoverRig(const ChannelStatus& row = coverRow(), bool withVideo = false, PictureLoader stills = {}) {
        shared.stills.load = std::move(stills);
        if (withVideo) {
            // The factory points page at the fake view before handing it over, so the rig talks to
            // the view the session gets.
            shared.makeWebView = [this] {
                auto view = std::make_unique<FakeWebView>();
                page = view.get();
                // A label showing the band picture stands for the video, scaled to whatever size
                // the window gives it.
                auto* video = new QLabel;
                video->setPixmap(QPixmap::fromImage(coverBands({480, 270}, 200)));
                video->setScaledContents(true);
                return PlayerWebView{std::move(view), video};
            };
        }
        // Marks the open as requested from the tray at the current test time before starting the
        // row.
        session->markOpenRequested(PipOpenTrace(PipOpenTrace::Source::tray, clock->now()));
        session->start(row);
        while (page->storeCookie()) {
        }
        session->window()->setGeometry(coverPlayer);
        // The first layout is what makes the buffering overlay.
        session->children()->relayout(false);
    }

    PipBufferingOverlay& overlay() { return *session->buffering(); }
    const PipBufferingCovers::Look& look() { return overlay().covers()->look(); }
    QRect overlayFrame() { return overlay().panel()->geometry(); }
    // The three page reports that reveal the video: ready, a first played frame, then settled.
    void reveal() {
        post(Json("ready"));
        post(Json("playback:played:1"));
        post(Json("playback:settled:1"));
    }
};

TEST(PipSessionOverlays, BufferingShowsTheIndicatorOnlyAfterItsDelay) {
    CoverRig rig;
    ASSERT_NE(rig.session->buffering(), nullptr) << "made by the first layout";
    // Two child panels: the resize bar first, then the buffering overlay.
    const auto panels = rig.session->children()->childPanels();
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels[1], rig.session->buffering()) << "after the resize bar";
    EXPECT_TRUE(rig.overlay().panel()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(rig.overlayFrame(), coverBox);

    rig.post(Json("playback:buffering:1"));
    // The indicator waits 0.4 s: at 0.39 it is still invisible, and 0.01 later it shows.
    rig.clock->advance(0.39);
    EXPECT_EQ(rig.look().panelOpacity, 0) << "not yet";
    rig.clock->advance(0.01);
    EXPECT_EQ(rig.look().panelOpacity, 1);
    EXPECT_TRUE(rig.look().bouncing);
    EXPECT_EQ(rig.overlayFrame(), coverBox);
    rig.post(Json("playback:buffering:0"));
    EXPECT_EQ(rig.look().panelOpacity, 0);

    // A stall shorter than the delay shows nothing at all.
    rig.post(Json("playback:buffering:1"));
    rig.clock->advance(0.3);
    rig.post(Json("playback:buffering:0"));
    rig.clock->advance(1);
    EXPECT_EQ(rig.look().panelOpacity, 0);

    // With the indicator switched off only the covers show.
    rig.session->setShowsBuffering(false);
    rig.post(Json("playback:buffering:1"));
    rig.clock->advance(1);
    EXPECT_EQ(rig.look().panelOpacity, 0);
    // A swap cover still shows at full opacity with the indicator off.
    rig.session->startSwapCover();
    EXPECT_EQ(rig.look().panelOpacity, 1);
}

TEST(PipSessionOverlays, TheSwapCoverCarriesTheTitleUntilTheNewStreamPlays) {
    CoverRig rig;
    rig.session->startSwapCover();
    EXPECT_EQ(rig.look().cover, Cover::swap);
    EXPECT_EQ(rig.look().title, "Night drive through the city, live");
    EXPECT_TRUE(rig.look().titleVisible);
    EXPECT_EQ(rig.look().panelOpacity, 1) << "at once";
    EXPECT_EQ(rig.overlayFrame(), coverArea) << "the whole picture under the chrome";

    // The switch loads the page again; its first frame ends the cover.
    rig.session->load("abcdefghijk");
    rig.post(Json("ready"));
    EXPECT_EQ(rig.look().cover, Cover::swap) << "ready is not a frame";
    rig.post(Json("playback:played:1"));
    rig.post(Json("playback:settled:1"));
    // Played and settled together reveal the video, which ends the cover and shrinks the overlay
    // back to the box.
    EXPECT_TRUE(rig.session->opening().revealed());
    EXPECT_EQ(rig.look().cover, Cover::none);
    EXPECT_EQ(rig.look().panelOpacity, 0);
    EXPECT_EQ(rig.overlayFrame(), coverBox);

    // A row without a snapshot title gives the cover the channel's name.
    ChannelStatus untitled = coverRow();
    untitled.snapshot.title.reset();
    CoverRig other(untitled);
    other.session->startSwapCover();
    EXPECT_EQ(other.look().title, "Alpha Radio");
}

TEST(PipSessionOverlays, TheResumeCoverEndsWhenTheSeekLands) {
    CoverRig rig;
    // Ending a resume cover that was never started changes nothing.
    rig.session->endResumeCover();
    EXPECT_EQ(rig.look().cover, Cover::none) << "nothing to end";
    EXPECT_EQ(rig.look().panelOpacity, 0);

    rig.session->startResumeCover();
    EXPECT_EQ(rig.look().cover, Cover::resume);
    EXPECT_EQ(rig.look().loadingText, "Seeking to previous playback");
    EXPECT_EQ(rig.overlayFrame(), coverArea);
    rig.session->endResumeCover();
    EXPECT_EQ(rig.look().cover, Cover::none);
    EXPECT_EQ(rig.look().panelOpacity, 0);
    EXPECT_EQ(rig.overlayFrame(), coverBox);
}

TEST(PipSessionOverlays, TheOverlayFollowsAResizeBelowTheChromeStrip) {
    CoverRig rig;
    PlayerWindow& window = *rig.session->window();
    window.show();
    struct Step {
        const char* name;
        QRect player;
        bool covering;
        QRect overlay;
    };
    // Each step starts or ends a swap cover, then moves the window; for example, 480 × 270 at
    // (200, 150) puts the box at 200 + 208 = 408 and 186 + 89 = 275, and the cover at 480 × (270 −
    // 36) = 234.
    const Step steps[] = {
        {"box", coverPlayer, false, coverBox},
        {"box, larger", QRect(200, 150, 480, 270), false, QRect(408, 275, 64, 56)},
        {"cover, larger", QRect(200, 150, 480, 270), true, QRect(200, 186, 480, 234)},
        {"cover, moved and smaller", QRect(40, 60, 320, 216), true, QRect(40, 96, 320, 180)},
        {"box, moved and smaller", QRect(40, 60, 320, 216), false, QRect(168, 158, 64, 56)},
    };
    for (const Step& step : steps) {
        if (step.covering) {
            rig.session->startSwapCover();
        } else {
            rig.overlay().covers()->endSwap();
        }
        window.setGeometry(step.player);
        // Fades are finished so geometry and visibility are read at their end state.
        rig.overlay().view()->finishFades();
        EXPECT_EQ(rig.overlayFrame(), step.overlay) << step.name;
        EXPECT_EQ(rig.overlay().view()->geometry(), QRect(QPoint(), step.overlay.size())) << step.name;
        // An idle overlay's window is down: no empty window over the video.
        EXPECT_EQ(rig.overlay().panel()->isVisible(), step.covering) << step.name;
    }
    rig.session->children()->relayout(true);
    EXPECT_FALSE(rig.overlay().panel()->isVisible()) << "a layout leaves it down";
}

TEST(PipSessionOverlays, AudioOnlyCoversThePictureUntilItEndsOrTheWindowGoes) {
    CoverRig rig;
    // Pinned first, so the cover's window is expected to stay on top as well.
    rig.session->state().setPinned(true);
    rig.session->setAudioOnly(true);
    PipAudioOnlyOverlay* overlay = rig.session->children()->audioOnlyOverlay();
    ASSERT_NE(overlay, nullptr);
    QPointer<ChildWindowPanel> panel = overlay->panel();
    EXPECT_EQ(panel->geometry(), coverArea);
    EXPECT_EQ(overlay->view()->text(), QStringLiteral("Alpha Radio"));
    EXPECT_TRUE(panel->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(panel->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << "it floats with the pinned player";
    const auto panels = rig.session->children()->childPanels();
    ASSERT_EQ(panels.size(), 3u);
    EXPECT_EQ(panels[2], overlay) << "after the buffering overlay";

    // A move takes it along.
    rig.session->window()->show();
    rig.session->window()->setGeometry(QRect(60, 80, 480, 270));
    // It follows the move: y = 80 + 36 = 116 and height = 270 − 36 = 234.
    EXPECT_EQ(panel->geometry(), QRect(60, 116, 480, 234));

    rig.session->setAudioOnly(false);
    EXPECT_EQ(rig.session->children()->audioOnlyOverlay(), nullptr);
    // The panel's deletion is deferred, so deferred deletes are flushed before the QPointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());

    rig.session->setAudioOnly(true);
    panel = rig.session->children()->audioOnlyOverlay()->panel();
    QPointer<ChildWindowPanel> buffering = rig.overlay().panel();
    // Closing removes both overlays; deferred deletion is flushed again before checking.
    rig.session->close(false, PipClose::Reason::userX);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());
    EXPECT_TRUE(buffering.isNull());
    EXPECT_EQ(rig.session->buffering(), nullptr);
}

TEST(PipSessionOverlays, TheFailureCardShowsAndClearsAndItsRetryReloads) {
    std::vector<std::optional<PlaybackFailure>> told;
    CoverRig rig;
    rig.session->window()->show();
    // Records every failure change the session reports, the clear included.
    rig.session->onFailureChanged = [&](const std::optional<PlaybackFailure>& f) { told.push_back(f); };
    FailureCard* card = rig.session->failureCard();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isHidden());

    rig.session->showFailure(PlaybackFailure::unavailable);
    EXPECT_FALSE(card->isHidden());
    EXPECT_EQ(card->failure(), PlaybackFailure::unavailable);
    // The card fills the whole player, chrome included, unlike the covers.
    EXPECT_EQ(card->geometry(), QRect(QPoint(), coverPlayer.size()));
    EXPECT_FALSE(card->findChild<QPushButton*>(QStringLiteral("failure.watch"))->isHidden())
        << "the row has a watch address";
    rig.session->clearFailure();
    EXPECT_TRUE(card->isHidden());
    EXPECT_EQ(rig.session->state().failure(), std::nullopt);
    EXPECT_EQ(told, (std::vector<std::optional<PlaybackFailure>>{PlaybackFailure::unavailable, std::nullopt}));

    // Try again: the card goes, the page loads again behind the swap cover.
    rig.session->showFailure(PlaybackFailure::network);
    const auto loads = rig.page->loads().size();
    card->findChild<QPushButton*>(QStringLiteral("failure.retry"))->click();
    EXPECT_TRUE(card->isHidden());
    EXPECT_EQ(rig.page->loads().size(), loads + 1);
    EXPECT_EQ(rig.look().cover, Cover::swap);
}

// The site's picture host on the loopback, counting what it is asked.
struct StillSite {
    LoopbackSite site;
    QThreadPool pool;
    std::atomic<int> asked{0};

    StillSite() {
        // Any path under /vi/<id>/ is answered with a 160 × 90 band picture encoded as JPEG; asked
        // is atomic because the handler runs on the server's side, not the test's.
        site.server().Get(R"(/vi/([^/]+)/.*)", [this](const httplib::Request&, httplib::Response& response) {
            ++asked;
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            coverBands({160, 90}, 20).save(&buffer, "JPEG");
            response.set_content(bytes.toStdString(), "image/jpeg");
            // No connection left open for the server's stop to wait out.
            response.set_header("Connection", "close");
        });
        site.start();
    }
    // Waits for the pool's fetches before the pool and the server are destroyed.
    ~StillSite() { pool.waitForDone(); }

    PictureLoader loader() {
        SiteOrigins origins;
        // The loopback server becomes the image origin, so the still's address is answered by this
        // site, which asked then shows.
        origins.image = site.origin();
        return [this, transport = CatalogTransport(origins)](const std::string& url, QObject* context,
                                                             std::function<void(QImage)> done) {
            // Each fetch runs on this site's pool and hands its image to done with context.
            loadPicture(transport, url, pool, {}, context, std::move(done));
        };
    }
};

TEST(PipSessionOverlays, TheStillIsFetchedOnceAndKeptForTheNextCover) {
    StillSite images;
    // The row carries the still's address, and pictures load through the loopback.
    CoverRig rig(coverRow(coverStill), false, images.loader());

    EXPECT_EQ(rig.overlay().covers()->stillURL(), coverStill);
    ASSERT_TRUE(waitUntil([&] { return rig.look().stillOnScreen; }));
    EXPECT_EQ(images.asked.load(), 1);
    // The shared still store now holds the fetched picture.
    EXPECT_TRUE(rig.shared.stills.holds(coverStill));
    EXPECT_EQ(rig.look().panelOpacity, 1);
    EXPECT_EQ(rig.overlayFrame(), coverArea) << "the still covers the whole picture";

    // The first frame takes it away.
    rig.reveal();
    rig.clock->advance(1);
    EXPECT_FALSE(rig.look().stillOnScreen);
    EXPECT_EQ(rig.overlayFrame(), coverBox);

    // The next cover of the same video shows it at once, without a fetch.
    rig.session->startSwapCover();
    // Shown at once from the shared store, so asked stays at 1.
    EXPECT_TRUE(rig.look().stillOnScreen);
    EXPECT_EQ(images.asked.load(), 1);
}

// The player window as it looks with its child windows: the window, then
// each child window at its place over it.
QImage coverScene(PipSession& session) {
    PlayerWindow& window = *session.window();
    // The picture spans the window and every child panel, which may reach outside it.
    QRect bounds = window.geometry();
    const auto panels = session.children()->childPanels();
    for (ChildPanel* child : panels) bounds = bounds.united(child->panel()->geometry());
    QImage picture(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    // A grey fill marks any area that neither the window nor a panel paints.
    picture.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&picture);
    painter.drawPixmap(window.geometry().topLeft() - bounds.topLeft(), window.grab());
    for (ChildPanel* child : panels) {
        ChildWindowPanel* panel = child->panel();
        // Panels whose content is hidden are left out.
        if (panel->content() && panel->content()->isHidden()) continue;
        painter.drawPixmap(panel->geometry().topLeft() - bounds.topLeft(), panel->grab());
    }
    return picture;
}

TEST(OverlayPictures, APlayerWindowWithItsCoversLightAndDark) {
    struct Scene {
        const char* name;
        std::function<void(CoverRig&)> set;
    };
    const std::vector<Scene> scenes{
        {"buffering",
         [](CoverRig& rig) {
             rig.post(Json("playback:buffering:1"));
             rig.clock->advance(0.4);
         }},
        {"swap", [](CoverRig& rig) { rig.session->startSwapCover(); }},
        {"swap-still",
         [](CoverRig& rig) {
             rig.session->startSwapCover();
             rig.overlay().view()->setStill(coverStill, placeholderStill(coverBands({320, 180}, 20)));
         }},
        {"still",
         [](CoverRig& rig) {
             rig.overlay().view()->setStill(coverStill, placeholderStill(coverBands({320, 180}, 20)));
         }},
        {"resume", [](CoverRig& rig) { rig.session->startResumeCover(); }},
        {"audio-only", [](CoverRig& rig) { rig.session->setAudioOnly(true); }},
        {"failure", [](CoverRig& rig) { rig.session->showFailure(PlaybackFailure::blocked); }},
    };
    const std::pair<const char*, const ThemePalette&> looks[] = {{"light", ThemePalette::paper},
                                                                 {"dark", ThemePalette::ember}};
    // Each palette with each scene, on a fresh rig with a video, so scenes do not mix.
    for (const auto& [lookName, palette] : looks)
        for (const Scene& scene : scenes) {
            CoverRig rig(coverRow(coverStill), true);
            // The palette is set after the rig is built, so applyLook is called to redraw in it.
            rig.shared.palette = palette;
            rig.session->applyLook();
            rig.session->window()->show();
            // The window's own cover is made fully transparent, so the video label shows in the
            // picture.
            rig.session->window()->cover().setOpacity(0);
            scene.set(rig);
            rig.overlay().view()->finishFades();
            // A fixed bounce phase, so the bouncing indicator is drawn the same way in every run.
            rig.overlay().view()->setBouncePhase(0.3);
            const QImage picture = coverScene(*rig.session);
            // A one-colour picture would mean nothing was drawn.
            EXPECT_FALSE(isOneColour(picture));
            EXPECT_TRUE(savePicture(std::string("player-window-") + scene.name + "-" + lookName, picture));
        }
}

}  // namespace
}  // namespace telvane::test
