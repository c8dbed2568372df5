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
#include "TelvaneCore/Shell/TrayHosting.h"

namespace telvane::test {
namespace {

using SettingsWindowOnScreen = DesktopSession::Window;

// The program with a home folder of its own and the desktop state folder (one followed channel).
class SettingsDesktopRun : private OwnHome, public DesktopAppRun {
public:
    SettingsDesktopRun(DesktopSession& desktop, const std::string& siteOrigin)
        : DesktopAppRun(desktop, seeded(ownHome.path()), siteOrigin) {}

    std::string settingsFile() const { return readFile(ownHome / "data" / "Telvane" / "settings.json"); }
    std::string trayLayout() const {
        const auto settings = nlohmann::json::parse(settingsFile(), nullptr, false);
        return settings.is_object() ? settings.value("trayLayout", std::string()) : std::string();
    }
};

std::optional<SettingsWindowOnScreen> trayPanel(const DesktopSession& desktop) {
    return desktop.viewable("Telvane", [](const SettingsWindowOnScreen& w) {
        return w.frame.width() == static_cast<int>(TrayHosting::panelWidth);
    });
}

// The settings window, titled by the pane it shows.
std::optional<SettingsWindowOnScreen> settingsShowing(const DesktopSession& desktop, const std::string& pane) {
    return desktop.viewable(pane, [](const SettingsWindowOnScreen& w) { return w.frame.width() >= 680; });
}

// The panel opened by the icon and drawn; its picture cut out of the screen.
QImage panelPicture(DesktopSession& desktop, const SettingsWindowOnScreen& icon, const fs::path& file) {
    if (!desktop.click(icon.frame.center())) return {};
    std::optional<SettingsWindowOnScreen> panel;
    if (!eventually([&] { return (panel = trayPanel(desktop)).has_value(); })) return {};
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
    ASSERT_TRUE(eventually([&] { return (icon = iconInTopTray(desktop)).has_value(); })) << app.log();
    const QImage before = panelPicture(desktop, *icon, pictures / "desktop-settings-classic-panel.png");
    ASSERT_FALSE(before.isNull()) << app.log();
    ASSERT_TRUE(desktop.key("Escape"));
    ASSERT_TRUE(eventually([&] { return !trayPanel(desktop); }));

    // The icon's menu: its second entry is "Settings…".
    const QPoint at = icon->frame.center();
    ASSERT_TRUE(desktop.run("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "3"}));
    ASSERT_TRUE(desktop.key("Down"));
    ASSERT_TRUE(desktop.key("Down"));
    ASSERT_TRUE(desktop.key("Return"));
    std::optional<SettingsWindowOnScreen> window;
    ASSERT_TRUE(eventually([&] { return (window = settingsShowing(desktop, "Channels")).has_value(); })) << app.log();
    ASSERT_TRUE(desktop.screenshotWhenDrawn(pictures / "desktop-settings-opened.png", window->frame));

    // Down the sidebar to Appearance (the section headings are passed over).
    for (int row = 0; row < 4; ++row) ASSERT_TRUE(desktop.key("Down"));
    ASSERT_TRUE(eventually([&] { return (window = settingsShowing(desktop, "Appearance")).has_value(); })) << app.log();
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

}  // namespace telvane::test
