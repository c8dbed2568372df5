// Escape on the real program's panel under a window manager, with a tray at
// the top, while another window of the program is open: it closes the
// panel and leaves that window be.

#include <gtest/gtest.h>

#include <QProcess>

#include "../../TelvaneCore/Catalog/CatalogSiteStub.h"
#include "DesktopAppRun.h"

namespace telvane::test {
namespace {

using PanelWindow = DesktopSession::Window;

class EscapeRun : private OwnHome, public DesktopAppRun {
public:
    EscapeRun(DesktopSession& desktop, const std::string& siteOrigin)
        : DesktopAppRun(desktop, seeded(ownHome.path()), siteOrigin) {}
};

}  // namespace

TEST(PanelEscapeDesktop, EscapeClosesThePanelWhileTheSettingsWindowIsOpen) {
    DesktopSession desktop({.windowManager = true, .tray = DesktopSession::Tray::trayerTop});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    CatalogSite site;
    EscapeRun app(desktop, site.site.origin());

    std::optional<PanelWindow> icon;
    ASSERT_TRUE((icon = settledIcon([&] { return iconInTopTray(desktop); })).has_value()) << app.log();
    std::optional<PanelWindow> settings;
    ASSERT_TRUE(openSettingsFromTrayMenu(desktop, *icon, settings)) << app.log();

    // Each time: the icon opens the panel, Escape closes it, the settings stay.
    for (int attempt = 0; attempt < 3; ++attempt) {
        ASSERT_TRUE(desktop.click(icon->frame.center()));
        std::optional<PanelWindow> panel;
        ASSERT_TRUE(eventually([&] { return (panel = trayPanelOn(desktop)).has_value(); })) << attempt << app.log();
        ASSERT_TRUE(desktop.screenshotWhenDrawn(fs::path(TELVANE_TEST_OUTPUT) / "desktop-panel-over-settings.png",
                                                panel->frame));
        ASSERT_TRUE(desktop.key("Escape"));
        EXPECT_TRUE(eventually([&] { return !trayPanelOn(desktop); })) << "attempt " << attempt << app.log();
        EXPECT_TRUE(settingsWindowOn(desktop).has_value()) << "attempt " << attempt;
        // Left open, the icon closes it for the next attempt.
        if (trayPanelOn(desktop)) {
            ASSERT_TRUE(desktop.click(icon->frame.center()));
        }
    }
    EXPECT_TRUE(app.quits()) << app.log();
}

}  // namespace telvane::test
