// A player window of the real program on a desktop with a window manager
// and a panel along the bottom of the screen: where it grows, where it opens
// and when its bar goes, as a user meets them.

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <optional>
#include <string>

#include "TelvaneCore/Model/PipAspect.h"
#include "TelvaneCore/Player/PipCornerRow.h"
#include "TelvaneCore/Player/PipMemoryStore.h"
#include "TelvaneCore/Player/PipResizeBar.h"
#include "TelvaneCore/Player/PipVolumeOsd.h"
#include "TelvaneOnDesktop.h"

namespace telvane::test {
namespace {

using Window = DesktopSession::Window;

// The screen less the panel along its bottom: where windows belong.
const QRect workArea(0, 0, DesktopSession::width, DesktopSession::height - DesktopSession::bottomTrayHeight);
// Somewhere on the bare desktop, away from where players open.
const QPoint awayFromPlayers(300, 600);

// The bar hanging under a player: a window of the program of the bar's height right below it.
std::optional<Window> resizeBarUnder(const DesktopSession& desktop, const Window& player) {
    return desktop.viewable("Telvane", [&](const Window& w) {
        return w.frame.height() == static_cast<int>(PipResizeBar::barHeight) &&
               w.frame.top() == player.frame.top() + player.frame.height();
    });
}

// The player once it is on screen and shows the picture.
std::optional<Window> revealedPlayer(const DesktopSession& desktop, const DesktopAppRun& app) {
    if (!eventually([&] { return playerOn(desktop).has_value(); }, 60000)) return std::nullopt;
    if (!eventually([&] { return app.logged(std::string("open: REVEAL ") + liveVideo); }, 60000)) return std::nullopt;
    return playerOn(desktop);
}

// The mean brightness of a strip of a picture, 0 to 255.
double brightness(const QImage& shot, const QRect& strip) {
    double sum = 0;
    int count = 0;
    const QRect inside = strip.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            sum += qGray(shot.pixel(x, y));
            ++count;
        }
    }
    return count > 0 ? sum / count : 0;
}

// Presses on the bar under the player, below the player's middle, moves
// the pointer `steps` times by `step` and lets go.
bool dragBar(DesktopSession& desktop, const Window& player, const Window& bar, QPoint step, int steps) {
    const QPoint grip(player.frame.center().x(), bar.frame.center().y());
    if (!desktop.movePointer(grip) || !desktop.run("xdotool", {"mousedown", "1"})) return false;
    for (int i = 1; i <= steps; ++i) {
        if (!desktop.movePointer(grip + step * i)) return false;
    }
    return desktop.run("xdotool", {"mouseup", "1"});
}

// The pixels of a strip of a picture at least as bright as the read-out's white.
int whitePixels(const QImage& shot, const QRect& strip) {
    int count = 0;
    const QRect inside = strip.intersected(shot.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (qGray(shot.pixel(x, y)) >= 240) ++count;
        }
    }
    return count;
}

}  // namespace

// Dragged down by its bar in the corner where players open (the top right),
// a player grows toward the free side and stops at the edges: it stays in
// the work area, its bar too, and keeps its top edge.
TEST(PlayerOnScreenDesktop, AResizeBarDragKeepsThePlayerInTheWorkArea) {
    DesktopSession desktop({.windowManager = true, .tray = DesktopSession::Tray::tint2Bottom});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    StandInSite site;
    site.serveWatchPage();
    TelvaneRun app(desktop, site.origin(), nullptr, recordOpenPlayer);
    const std::optional<Window> player = revealedPlayer(desktop, app);
    ASSERT_TRUE(player) << windowsOf(desktop) << site.asked() << app.log();
    ASSERT_GT(player->frame.center().x(), DesktopSession::width / 2) << "in the top right corner";
    std::optional<Window> bar;
    ASSERT_TRUE(eventually([&] { return (bar = resizeBarUnder(desktop, *player)).has_value(); }))
        << frameText(player->frame) << "\n"
        << windowsOf(desktop);

    // Press on the bar under the player, drag down 600 points (further than
    // the screen has room for: the top-left corner kept, the player would be
    // wider than the screen and reach below the panel), let go.
    ASSERT_TRUE(dragBar(desktop, *player, *bar, QPoint(0, 100), 6));
    ASSERT_TRUE(eventually([&] {
        const auto now = playerOn(desktop);
        return now && now->frame.height() >= player->frame.height() + 250;
    })) << windowsOf(desktop)
        << app.log();
    const std::optional<Window> grown = settled([&] { return playerOn(desktop); });
    ASSERT_TRUE(grown) << windowsOf(desktop);

    EXPECT_TRUE(workArea.contains(grown->frame)) << frameText(grown->frame);
    EXPECT_EQ(grown->frame.top(), player->frame.top()) << "the top edge stays";
    std::optional<Window> grownBar;
    ASSERT_TRUE(eventually([&] { return (grownBar = resizeBarUnder(desktop, *grown)).has_value(); }))
        << windowsOf(desktop);
    EXPECT_TRUE(workArea.contains(grownBar->frame)) << frameText(grownBar->frame);
    EXPECT_TRUE(desktop.screenshotWhenDrawn(pictures() / "desktop-player-grown-in-corner.png", grown->frame));

    EXPECT_TRUE(app.quits()) << app.log();
}

// With the pointer over a player, the wheel turns it up to full volume and
// the read-out shows over the picture, dimmed behind it: at the default size,
// and at the least the bar under it gives when dragged up, the read-out stays
// under the chrome. Between the mute badge's place and the corner row, down
// to their bottom, nothing is as white as its text.
TEST(PlayerOnScreenDesktop, TheFullVolumeReadOutStaysUnderTheChrome) {
    DesktopSession desktop({.windowManager = true, .tray = DesktopSession::Tray::tint2Bottom});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    StandInSite site;
    site.serveWatchPage();
    TelvaneRun app(desktop, site.origin(), nullptr, recordOpenPlayer);
    std::optional<Window> player = revealedPlayer(desktop, app);
    ASSERT_TRUE(player) << windowsOf(desktop) << site.asked() << app.log();

    const auto readOutAt = [&](const QRect& f, const std::string& picture) {
        ASSERT_TRUE(desktop.movePointer(f.center()));
        // The strip under the chrome bar, from the mute badge's right to the corner row's left.
        const PipCornerRow row = PipCornerRow::layout(
            PipCornerRow::shareFrame(Size{static_cast<double>(f.width()), static_cast<double>(f.height())}), true,
            true);
        double rowLeft = f.width();
        for (const auto& control : {row.share, row.heart, row.live}) {
            if (control) rowLeft = std::min(rowLeft, control->x);
        }
        const int top = static_cast<int>(PipCornerRow::chromeHeight);
        const int bottom = static_cast<int>(PipVolumeOsd::chromeBottom);
        const int left = static_cast<int>(PipCornerRow::leftLimit);
        const QRect underChrome(f.left() + left, f.top() + top, static_cast<int>(rowLeft) - left, bottom - top);
        const QRect picturePart(f.left() + 12, f.top() + bottom, f.width() - 24, f.height() - bottom);
        const fs::path shot = desktop.folder() / "volume.png";
        QImage seen;
        // Notches up past full volume; then one more, and the screen while the read-out shows.
        ASSERT_TRUE(desktop.run("xdotool", {"click", "--repeat", "25", "--delay", "20", "4"}));
        const bool shown = eventually([&] {
            if (!desktop.run("xdotool", {"click", "4"}) || !desktop.screenshot(shot)) return false;
            seen = QImage(QString::fromStdString(shot.string()));
            return whitePixels(seen, picturePart) > 200;
        });
        ASSERT_TRUE(shown) << picture << ": no read-out\n" << app.log();
        EXPECT_EQ(whitePixels(seen, underChrome), 0)
            << picture << ": the read-out reaches up between the mute badge and the corner row";
        EXPECT_TRUE(seen.copy(f).save(QString::fromStdString((pictures() / picture).string())));
    };
    readOutAt(player->frame, "desktop-player-full-volume-400.png");

    // Up by the bar under it, further than the least size allows.
    std::optional<Window> bar;
    ASSERT_TRUE(eventually([&] { return (bar = resizeBarUnder(desktop, *player)).has_value(); })) << windowsOf(desktop);
    ASSERT_TRUE(dragBar(desktop, *player, *bar, QPoint(0, -50), 4));
    const int least = static_cast<int>(PipAspect::minWidth);
    ASSERT_TRUE(eventually([&] {
        const auto now = playerOn(desktop);
        return now && now->frame.width() == least;
    })) << windowsOf(desktop);
    player = settled([&] { return playerOn(desktop); });
    ASSERT_TRUE(player) << windowsOf(desktop);
    readOutAt(player->frame, "desktop-player-full-volume-280.png");

    EXPECT_TRUE(app.quits()) << app.log();
}

// The channel was watched before, its window left in the bottom right
// corner, where its toast now rests: a click on the toast opens the player
// at the remembered place, moved clear of the toast.
TEST(PlayerOnScreenDesktop, APlayerFromAToastOpensClearOfItAtItsRememberedPlace) {
    DesktopSession desktop({.windowManager = true, .tray = DesktopSession::Tray::tint2Bottom, .notifications = true});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    StandInSite site;
    site.serveWatchPage();
    // y up from the screen's bottom: 50 above it, 20 above the panel, 24 in from the right.
    const PipRect remembered{DesktopSession::width - 24 - 400, 50, 400, 225};
    TelvaneRun app(desktop, site.origin(), nullptr, [&](const fs::path& state) {
        writeFile(state / "settings.json",
                  R"({"toastsEnabled": true, "toastCorner": "bottomRight", "showsPromoBanner": false})");
        PipMemoryStore::Map memory;
        memory.emplace(PipMemoryStore::key("standinlive"), PipPrefs(100, false, remembered));
        const auto encoded = PipMemoryStore::encoded(memory);
        ASSERT_TRUE(encoded);
        writeFile(state / PipMemoryStore::filename, *encoded);
    });
    ASSERT_TRUE(eventually([&] { return toastOn(desktop).has_value(); }, 60000))
        << windowsOf(desktop) << site.asked() << app.log();
    const std::optional<Window> toast = restingToast(desktop);
    ASSERT_TRUE(toast) << windowsOf(desktop);
    const QRect rememberedOnScreen(static_cast<int>(remembered.x),
                                   DesktopSession::height - static_cast<int>(remembered.y + remembered.height),
                                   static_cast<int>(remembered.width), static_cast<int>(remembered.height));
    ASSERT_TRUE(rememberedOnScreen.intersects(toast->frame)) << "the toast rests over the remembered place";

    // The thumbnail plays: 18 in from the card's edge, 128 by 96, centred in its height.
    ASSERT_TRUE(desktop.click(toast->frame.topLeft() + QPoint(18 + 64, 84)));
    const std::optional<Window> player = revealedPlayer(desktop, app);
    ASSERT_TRUE(player) << windowsOf(desktop) << app.log();
    const auto shownToast = toastOn(desktop);
    ASSERT_TRUE(shownToast) << "the play control leaves the toast on screen\n" << windowsOf(desktop);
    EXPECT_EQ(player->frame.size(), rememberedOnScreen.size()) << frameText(player->frame);
    EXPECT_EQ(player->frame.x(), rememberedOnScreen.x()) << "moved up off the toast, not aside";
    EXPECT_TRUE(workArea.contains(player->frame)) << frameText(player->frame);
    // Neither the player nor the bars that hang beside it cover the toast.
    for (const Window& w : desktop.windows("Telvane")) {
        if (!w.viewable || w.id == shownToast->id) continue;
        EXPECT_FALSE(w.frame.intersects(shownToast->frame))
            << frameText(w.frame) << " covers the toast at " << frameText(shownToast->frame);
    }
    EXPECT_FALSE(player->frame.intersects(shownToast->frame)) << frameText(player->frame);
    EXPECT_TRUE(desktop.screenshotWhenDrawn(pictures() / "desktop-player-remembered-beside-toast.png",
                                            player->frame.united(shownToast->frame)));

    EXPECT_TRUE(app.quits()) << app.log();
}

// A new player shows its control bar over the top of the picture; with the
// pointer elsewhere, the bar goes as it does once the pointer has passed:
// the picture's top strip comes out as bright as the strip below it.
TEST(PlayerOnScreenDesktop, ANewPlayersBarGoesWithoutAHover) {
    DesktopSession desktop({.windowManager = true, .tray = DesktopSession::Tray::tint2Bottom});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    ASSERT_TRUE(desktop.movePointer(awayFromPlayers));
    StandInSite site;
    site.serveWatchPage();
    TelvaneRun app(desktop, site.origin(), nullptr, recordOpenPlayer);
    const std::optional<Window> player = revealedPlayer(desktop, app);
    ASSERT_TRUE(player) << windowsOf(desktop) << site.asked() << app.log();
    ASSERT_FALSE(player->frame.contains(awayFromPlayers));

    // The bar's strip and the strip of picture below it, clear of the corner controls.
    const QRect& f = player->frame;
    const QRect barStrip(f.left() + 80, f.top() + 6, f.width() - 160, 24);
    const QRect pictureStrip(f.left() + 80, f.top() + 120, f.width() - 160, 24);
    const fs::path shot = desktop.folder() / "player.png";
    double barLight = 0;
    double pictureLight = 0;
    const bool gone = eventually([&] {
        if (!desktop.screenshot(shot)) return false;
        const QImage picture(QString::fromStdString(shot.string()));
        barLight = brightness(picture, barStrip);
        pictureLight = brightness(picture, pictureStrip);
        // The bar darkens what lies under it by about half.
        return pictureLight > 20 && barLight >= 0.8 * pictureLight;
    });
    EXPECT_TRUE(gone) << "the bar's strip " << barLight << ", the picture's " << pictureLight;
    EXPECT_TRUE(desktop.screenshotWhenDrawn(pictures() / "desktop-player-bar-gone.png", f));

    EXPECT_TRUE(app.quits()) << app.log();
}

}  // namespace telvane::test
