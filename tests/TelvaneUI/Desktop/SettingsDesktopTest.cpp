// The settings window of the real program under a window manager, with a
// tray at the top: "Settings…" from the icon's menu opens it, and a tray
// layout picked in its Appearance pane is what the panel draws next.

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>

#include <ctime>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "../../TelvaneCore/Catalog/CatalogSiteStub.h"
#include "DesktopAppRun.h"
#include "SettingsOnScreen.h"
#include "TelvaneCore/Shell/TrayHosting.h"

namespace telvane::test {
namespace {

using SettingsWindowOnScreen = DesktopSession::Window;

// The program with a home folder of its own and the desktop state folder (one followed channel).
class SettingsDesktopRun : private OwnHome, public DesktopAppRun {
public:
    SettingsDesktopRun(DesktopSession& desktop, const std::string& siteOrigin)
        : DesktopAppRun(desktop, seeded(ownHome.path()), siteOrigin) {}

    const fs::path& home() const { return ownHome.path(); }
    std::string settingsFile() const { return readFile(ownHome / "data" / "Telvane" / "settings.json"); }
    std::string trayLayout() const {
        const auto settings = nlohmann::json::parse(settingsFile(), nullptr, false);
        return settings.is_object() ? settings.value("trayLayout", std::string()) : std::string();
    }
};

// The panel opened by the icon and drawn; its picture cut out of the screen.
QImage panelPicture(DesktopSession& desktop, const SettingsWindowOnScreen& icon, const fs::path& file) {
    const std::optional<SettingsWindowOnScreen> panel = panelFromIcon(desktop, icon);
    if (!panel) return {};
    if (!desktop.screenshotWhenDrawn(file, panel->frame)) return {};
    return QImage(QString::fromStdString(file.string())).copy(panel->frame);
}

// The share of sampled pixels that differ between two pictures of one place.
double changedShare(const QImage& a, const QImage& b) {
    const QRect both = a.rect().intersected(b.rect());
    int changed = 0, sampled = 0;
    for (int y = 0; y < both.height(); y += 3) {
        for (int x = 0; x < both.width(); x += 3) {
            ++sampled;
            if (a.pixel(x, y) != b.pixel(x, y)) ++changed;
        }
    }
    return sampled == 0 ? 0 : static_cast<double>(changed) / sampled;
}

}  // namespace

TEST(SettingsDesktop, TheTrayMenuOpensSettingsAndALayoutPickedThereRedrawsThePanel) {
    DesktopSession desktop({.windowManager = true, .tray = DesktopSession::Tray::trayerTop, .notifications = false});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    CatalogSite site;
    SettingsDesktopRun app(desktop, site.site.origin());
    const fs::path pictures(TELVANE_TEST_OUTPUT);

    std::optional<SettingsWindowOnScreen> icon;
    ASSERT_TRUE((icon = settledIcon([&] { return iconInTopTray(desktop); })).has_value()) << app.log();
    const QImage before = panelPicture(desktop, *icon, pictures / "desktop-settings-classic-panel.png");
    ASSERT_FALSE(before.isNull()) << app.log();
    ASSERT_TRUE(desktop.key("Escape"));
    ASSERT_TRUE(eventually([&] { return !trayPanelOn(desktop); }));

    // The icon's menu: its second entry is "Settings…".
    std::optional<SettingsWindowOnScreen> window;
    ASSERT_TRUE(openSettingsFromTrayMenu(desktop, *icon, window)) << app.log();
    ASSERT_TRUE(desktop.screenshotWhenDrawn(pictures / "desktop-settings-opened.png", window->frame));

    // Down the sidebar to Appearance (the section headings are passed over).
    for (int row = 0; row < 4; ++row) ASSERT_TRUE(desktop.key("Down"));
    ASSERT_TRUE(eventually([&] { return (window = settingsWindowOn(desktop, "Appearance")).has_value(); }))
        << app.log();
    ASSERT_TRUE(desktop.screenshotWhenDrawn(pictures / "desktop-settings-appearance.png", window->frame));
    // The Dense card: the second row's right-hand card of the tray grid, on its miniature
    // (under the menu bar where the desktop gives the window one).
    ASSERT_TRUE(desktop.click(window->frame.topLeft() + QPoint(605, 245)));
    EXPECT_TRUE(eventually([&] { return app.trayLayout() == "dense"; })) << app.settingsFile() << app.log();

    const QImage after = panelPicture(desktop, *icon, pictures / "desktop-settings-dense-panel.png");
    ASSERT_FALSE(after.isNull()) << app.log();
    EXPECT_GT(changedShare(before, after), 0.05) << "the panel draws the dense layout";
    EXPECT_TRUE(app.quits()) << app.log();
}

// Every pane by a click on its sidebar row, the Saves pane (no row of its
// own) by the Player pane's link, and the Saved Videos window by the tray's
// menu and by the Saves pane's button.
TEST(SettingsDesktop, EveryPaneTheSavesPaneAndSavedVideosAreReachedByClicks) {
    DesktopSession desktop({.windowManager = true, .tray = DesktopSession::Tray::trayerTop, .notifications = false});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    CatalogSite site;
    SettingsDesktopRun app(desktop, site.site.origin());
    // A copy saved earlier, in the downloads folder's save folder.
    writeFile(app.home() / "Downloads" / "Telvane" / "Stand-in Live" / "Talk [Kq4-Zt8_wRm].mp4", "not a video");
    const fs::path pictures(TELVANE_TEST_OUTPUT);
    const auto savedVideos = [&] {
        return desktop.viewable("Saved Videos", [](const SettingsWindowOnScreen& w) { return w.frame.width() >= 480; });
    };

    std::optional<SettingsWindowOnScreen> icon;
    ASSERT_TRUE((icon = settledIcon([&] { return iconInTopTray(desktop); })).has_value()) << app.log();

    // The tray's menu: "Saved Videos…" opens the window; the window manager's close shortcut closes it.
    ASSERT_TRUE(pickTrayMenuItem(desktop, *icon, savedVideosItem, [&] { return savedVideos().has_value(); }))
        << app.log();
    ASSERT_TRUE(desktop.screenshotWhenDrawn(pictures / "desktop-saved-videos-from-tray.png", savedVideos()->frame));
    ASSERT_TRUE(desktop.key("alt+F4"));
    ASSERT_TRUE(eventually([&] { return !savedVideos(); })) << app.log();

    // "Settings…" opens the window on its first pane.
    std::optional<SettingsWindowOnScreen> window;
    ASSERT_TRUE(pickTrayMenuItem(desktop, *icon, settingsItem, [&] {
        return (window = settingsWindowOn(desktop, "Channels")).has_value();
    })) << app.log();
    SettingsLayout layout(window->frame.size());

    // Each sidebar row, clicked, shows its pane.
    for (const auto& section : SettingsPane::sidebar()) {
        for (const SettingsPane pane : section.panes) {
            const std::string title(pane.title());
            SCOPED_TRACE(title);
            const auto row = layout.sidebarRow(QString::fromStdString(title));
            ASSERT_TRUE(row.has_value());
            ASSERT_TRUE(desktop.click(window->frame.topLeft() + *row));
            ASSERT_TRUE(eventually([&] { return (window = settingsWindowOn(desktop, title)).has_value(); }))
                << app.log();
            ASSERT_TRUE(desktop.screenshotWhenDrawn(
                pictures / ("desktop-settings-pane-" + std::string(pane.id()) + ".png"), window->frame));
        }
    }

    // The Player pane's link leads to the Saves pane, and its button to the Saved Videos window.
    ASSERT_TRUE(desktop.click(window->frame.topLeft() + *layout.sidebarRow(QStringLiteral("Player"))));
    ASSERT_TRUE(eventually([&] { return (window = settingsWindowOn(desktop, "Player")).has_value(); })) << app.log();
    const auto link = layout.control(SettingsPane::player, "player.openSaves");
    ASSERT_TRUE(link.has_value());
    ASSERT_TRUE(desktop.click(window->frame.topLeft() + *link));
    ASSERT_TRUE(eventually([&] { return (window = settingsWindowOn(desktop, "Saves")).has_value(); })) << app.log();
    ASSERT_TRUE(desktop.screenshotWhenDrawn(pictures / "desktop-settings-pane-saves.png", window->frame));
    const auto show = layout.control(SettingsPane::saves, "saves.showSaved");
    ASSERT_TRUE(show.has_value());
    ASSERT_TRUE(desktop.click(window->frame.topLeft() + *show));
    ASSERT_TRUE(eventually([&] { return savedVideos().has_value(); })) << app.log();
    ASSERT_TRUE(desktop.screenshotWhenDrawn(pictures / "desktop-saved-videos-from-settings.png", savedVideos()->frame));
    EXPECT_TRUE(app.quits()) << app.log();
}

}  // namespace telvane::test
