/*
 * Tests the player's overlays: placeholderStill's grey, darkened blur; BufferingOverlay's
 * placement driven by its covers and a fake scheduler; and FailureCard's buttons for each failure.
 * It also renders every overlay in the light and dark palettes into saved pictures. OverlayHost
 * supplies a 400 × 225 window with a 36-point chrome band and a banded picture under it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <string>
#include <vector>

#include "../../TelvaneCore/Player/FakeScheduler.h"
#include "TelvaneCore/Player/PlaybackFailureClassifier.h"
#include "TelvaneCore/Support/EnumText.h"
#include "TelvaneCore/Tray/ThemePalette.h"
#include "TelvaneUI/Player/AudioOnlyOverlay.h"
#include "TelvaneUI/Player/BufferingOverlay.h"
#include "TelvaneUI/Player/PlaceholderStill.h"
#include "TelvaneUI/Support/Pictures.h"
#include "TelvaneUI/Support/QtColor.h"
#include "TelvaneUI/Web/FailureCard.h"

namespace telvane {
namespace {

constexpr int overlayChrome = 36;
const QSize overlayWindow(400, 225);

QImage filled(QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// A stand-in picture: a few colour bands, so a blur and a grey are visible.
QImage bandedPicture(QSize size) {
    // Four vertical colour bands with a white square in the middle third. The +1 on each band's
    // width closes any gap that integer division by 4 would leave at a band's edge.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const QColor bands[] = {QColor(220, 60, 40), QColor(40, 160, 90), QColor(30, 80, 200), QColor(240, 220, 60)};
    for (int i = 0; i < 4; ++i)
        painter.fillRect(QRect(i * size.width() / 4, 0, size.width() / 4 + 1, size.height()), bands[i]);
    painter.fillRect(QRect(size.width() / 3, size.height() / 3, size.width() / 3, size.height() / 3), Qt::white);
    return image;
}

TEST(PlaceholderStill, GreyDarkerAndBlurred) {
    struct Case {
        QColor colour;
        int grey;  // luma less 0.15, in 0…255
    };
    // The expected greys fit Rec. 709 luma less 0.15, clamped at 0. For red, (0.2126 − 0.15) × 255
    // ≈ 16. For white, 0.85 × 255 ≈ 217. For mid grey, (128 / 255 − 0.15) × 255 ≈ 90.
    for (const Case& c : {Case{Qt::white, 217}, Case{Qt::black, 0}, Case{QColor(255, 0, 0), 16},
                          Case{QColor(0, 255, 0), 144}, Case{QColor(128, 128, 128), 90}}) {
        // The still keeps the source's 9 × 7 size, and every pixel must be neutral grey.
        const QImage still = placeholderStill(filled({9, 7}, c.colour));
        ASSERT_EQ(still.size(), QSize(9, 7));
        for (const QPoint p : {QPoint(0, 0), QPoint(4, 3), QPoint(8, 6)}) {
            const QColor pixel = still.pixelColor(p);
            EXPECT_NEAR(pixel.red(), c.grey, 2) << c.colour.name().toStdString();
            EXPECT_EQ(pixel.red(), pixel.green());
            EXPECT_EQ(pixel.green(), pixel.blue());
        }
    }
    // Black beside white: the edge spreads over several pixels, evenly, and
    // the clamped borders keep their own level.
    QImage halves = filled({40, 4}, Qt::black);
    QPainter(&halves).fillRect(QRect(20, 0, 20, 4), Qt::white);
    const QImage still = placeholderStill(halves);
    std::vector<int> row;
    for (int x = 0; x < 40; ++x) row.push_back(still.pixelColor(x, 2).red());
    EXPECT_NEAR(row.front(), 0, 2);
    EXPECT_NEAR(row.back(), 217, 2);
    // The two pixels on either side of the edge sum to the white level, so the blur is symmetric
    // about the edge.
    EXPECT_NEAR(row[19] + row[20], 217, 4);
    for (int x = 1; x < 40; ++x) EXPECT_GE(row[static_cast<std::size_t>(x)], row[static_cast<std::size_t>(x - 1)]);
    // Pixels 4 away from the edge on each side have already moved from their plain levels, so the
    // blur spreads over several pixels.
    EXPECT_GT(row[16], 10);
    EXPECT_LT(row[23], 207);
    // A null image gives a null still.
    EXPECT_TRUE(placeholderStill(QImage()).isNull());
}

// A player window's stand-in: the picture, the chrome band on top, and an
// overlay in the picture area under the band.
struct OverlayHost {
    QWidget window;
    // The picture area under the band: (0, 36, 400, 189).
    QRect area{0, overlayChrome, overlayWindow.width(), overlayWindow.height() - overlayChrome};
    QColor band;

    explicit OverlayHost(const ThemePalette& palette) : band(qcolor(palette.chrome)) {
        window.resize(overlayWindow);
        // Keeps the window off screen while still letting it be shown and grabbed.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.setAutoFillBackground(true);
        QPalette colours;
        colours.setColor(QPalette::Window, QColor(24, 40, 56));
        window.setPalette(colours);
        auto* video = new QLabel(&window);
        video->setGeometry(area);
        video->setPixmap(QPixmap::fromImage(bandedPicture(area.size())));
        auto* chrome = new QWidget(&window);
        chrome->setGeometry(0, 0, overlayWindow.width(), overlayChrome);
        chrome->setAutoFillBackground(true);
        QPalette chromeColours;
        chromeColours.setColor(QPalette::Window, band);
        chrome->setPalette(chromeColours);
        window.show();
    }

    QImage grab() { return window.grab().toImage(); }
};

struct OverlayLook {
    const char* name;
    const ThemePalette& palette;
};
const OverlayLook overlayLooks[] = {{"light", ThemePalette::paper}, {"dark", ThemePalette::ember}};

// Buffering shows the overlay only after 0.4 s on the fake clock. It is then centred: x = (400 −
// 64) / 2 = 168, y = 36 + (189 − 56) / 2 ≈ 36 + 67. A swap covers the whole area. The overlay
// never takes mouse events.
TEST(BufferingOverlay, PlacesItselfAsTheCoversSay) {
    test::FakeScheduler clock;
    OverlayHost host(ThemePalette::ember);
    BufferingOverlay overlay(clock, &host.window);
    overlay.place(host.area);
    overlay.covers().buffering(true);
    EXPECT_FALSE(overlay.isVisible());
    clock.advance(0.4);
    // Completes running fades at once, so visibility can be checked without waiting for them.
    overlay.finishFades();
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.geometry(), QRect(168, 36 + 67, 64, 56));
    overlay.covers().startSwap("Next");
    EXPECT_EQ(overlay.geometry(), host.area);
    overlay.covers().endSwap();
    overlay.covers().buffering(false);
    clock.advance(1);
    overlay.finishFades();
    EXPECT_FALSE(overlay.isVisible());
    EXPECT_TRUE(overlay.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(OverlayPictures, BufferingCoversLightAndDark) {
    const std::string stillURL = "https://i.ytimg.com/vi/abc/hqdefault.jpg";
    struct Scene {
        const char* name;
        std::function<void(BufferingOverlay&, test::FakeScheduler&)> set;
    };
    const std::vector<Scene> scenes{
        {"card",
         [](BufferingOverlay& o, test::FakeScheduler& c) {
             o.covers().buffering(true);
             c.advance(0.4);
         }},
        {"swap",
         [](BufferingOverlay& o, test::FakeScheduler&) {
             o.covers().startSwap("Night drive through the city — the whole route from the harbour to the hills, live");
         }},
        {"swap-short", [](BufferingOverlay& o, test::FakeScheduler&) { o.covers().startSwap("Lofi beats"); }},
        {"resume", [](BufferingOverlay& o, test::FakeScheduler&) { o.covers().resumeSeek(); }},
        {"still",
         [&stillURL](BufferingOverlay& o, test::FakeScheduler& c) {
             o.covers().setPlaceholder(stillURL);
             o.setStill(stillURL, placeholderStill(bandedPicture({400, 189})));
             o.covers().buffering(true);
             c.advance(0.4);
         }},
    };
    for (const OverlayLook& look : overlayLooks)
        for (const Scene& scene : scenes) {
            test::FakeScheduler clock;
            OverlayHost host(look.palette);
            BufferingOverlay overlay(clock, &host.window);
            overlay.place(host.area);
            scene.set(overlay, clock);
            overlay.finishFades();
            // Fixes the bounce animation's phase, so every render shows the same moment of it.
            overlay.setBouncePhase(0.3);
            const QImage picture = host.grab();
            EXPECT_EQ(picture.size(), overlayWindow);
            EXPECT_FALSE(isOneColour(picture));
            EXPECT_TRUE(savePicture(std::string("player-buffering-") + scene.name + "-" + look.name, picture));
        }
}

TEST(OverlayPictures, AudioOnlyLightAndDark) {
    for (const OverlayLook& look : overlayLooks)
        for (const auto& [name, text] : {std::pair{"typical", QStringLiteral("Lofi Girl")},
                                         std::pair{"long", QStringLiteral("A channel with a very long display name "
                                                                          "that cannot fit on one line at all")},
                                         std::pair{"empty", QString()}}) {
            OverlayHost host(look.palette);
            AudioOnlyOverlay overlay(&host.window);
            overlay.setGeometry(host.area);
            overlay.setText(text);
            overlay.show();
            EXPECT_EQ(overlay.text(), text);
            const QImage picture = host.grab();
            EXPECT_FALSE(isOneColour(picture));
            EXPECT_TRUE(savePicture(std::string("player-audio-only-") + name + "-" + look.name, picture));
        }
}

// Whether the watch button shows depends on both the failure and whether a watch address exists.
// Retry shows for every failure except those of an engine that cannot start. Each visible button
// is clicked once, and it must call its handler exactly once.
TEST(FailureCard, ButtonsFollowTheFailureAndTheAddress) {
    struct Case {
        PlaybackFailure failure;
        bool hasWatchURL;
        bool watchShown;
        bool retryShown = true;
    };
    const Case cases[] = {
        {PlaybackFailure::network, true, false},
        {PlaybackFailure::unavailable, true, true},
        {PlaybackFailure::unavailable, false, false},
        {PlaybackFailure::blocked, true, true},
        {PlaybackFailure::decoder, false, false},
        {PlaybackFailure::pageHung, true, true},
        // A run whose web engine cannot start: no retry can help, the site can.
        {PlaybackFailure::engineAsRoot, true, true, false},
        {PlaybackFailure::engineFailed, false, false, false},
    };
    for (const Case& c : cases) {
        FailureCard card(ThemePalette::ember, nullptr);
        card.resize(overlayWindow);
        card.setAttribute(Qt::WA_DontShowOnScreen);
        card.show();
        int retries = 0;
        int watches = 0;
        card.onRetry = [&] { ++retries; };
        card.onWatch = [&] { ++watches; };
        card.setFailure(c.failure, c.hasWatchURL);
        auto* retry = card.findChild<QPushButton*>(QStringLiteral("failure.retry"));
        auto* watch = card.findChild<QPushButton*>(QStringLiteral("failure.watch"));
        ASSERT_TRUE(retry && watch);
        const auto copy = PlaybackFailureClassifier::copy(c.failure);
        EXPECT_EQ(retry->text(), QStringLiteral("Try again"));
        EXPECT_EQ(retry->isVisible(), c.retryShown) << textOf(c.failure);
        EXPECT_EQ(watch->isVisible(), c.watchShown) << textOf(c.failure);
        EXPECT_EQ(card.findChild<QLabel*>(QStringLiteral("failure.detail"))->text().toStdString(), copy.detail);
        if (retry->isVisible()) retry->click();
        if (watch->isVisible()) watch->click();
        EXPECT_EQ(retries, c.retryShown ? 1 : 0);
        EXPECT_EQ(watches, c.watchShown ? 1 : 0);
        // Clearing the failure hides the buttons and lets clicks pass through the card.
        card.setFailure(std::nullopt, c.hasWatchURL);
        EXPECT_TRUE(card.testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_FALSE(retry->isVisible());
    }
}

TEST(OverlayPictures, FailureCardLightAndDark) {
    for (const OverlayLook& look : overlayLooks)
        for (const auto& [failure, name] : EnumText<PlaybackFailure>::names) {
            OverlayHost host(look.palette);
            FailureCard card(look.palette, &host.window);
            card.setGeometry(QRect(QPoint(0, 0), overlayWindow));
            card.setFailure(failure, true);
            card.show();
            const QImage picture = host.grab();
            EXPECT_FALSE(isOneColour(picture));
            EXPECT_TRUE(savePicture("player-failure-" + std::string(name) + "-" + look.name, picture));
        }
}

TEST(OverlayPictures, ASavedCopysFailureCardLightAndDark) {
    for (const OverlayLook& look : overlayLooks) {
        OverlayHost host(look.palette);
        FailureCard card(look.palette, &host.window);
        card.setGeometry(QRect(QPoint(0, 0), overlayWindow));
        // The third argument set to true renders the card for a failure of a saved copy.
        card.setFailure(PlaybackFailure::unavailable, true, true);
        card.show();
        const QImage picture = host.grab();
        EXPECT_FALSE(isOneColour(picture));
        EXPECT_TRUE(savePicture("player-failure-saved-copy-" + std::string(look.name), picture));
    }
}

}  // namespace
}  // namespace telvane
