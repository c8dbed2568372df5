// Escape on the real program's panel under a window manager, with a tray at
// the top, while another window of the program is open: it closes the
// panel and leaves that window be, and the icon's next click opens it again
// however soon it comes. So does the icon's menu at the next right click.

#include <gtest/gtest.h>

#include <QProcess>
#include <QThread>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "../../TelvaneCore/Catalog/CatalogSiteStub.h"
#include "DesktopAppRun.h"

namespace telvane::test {
namespace {

using PanelWindow = DesktopSession::Window;

// The desktop's double-click time, as its settings give it to Qt: the
// default, or KDE's from the user's settings file. The X11 tray tells a
// press that follows the last at the same spot within it as a double click
// in place of a click, and Qt forgets a press once it has made a double
// click of it. At the default time only a quick hand (or an idle machine)
// clicks the icon that soon after Escape. At a minute the hand is slow, a
// second between presses, too slow for any default; and the presses on the
// icon alternate between a click and the second of a double click.
struct DoubleClickTime {
    const char* name;
    std::optional<int> milliseconds;
};
const std::array<DoubleClickTime, 2> doubleClickTimes{DoubleClickTime{"default double-click time", std::nullopt},
                                                      DoubleClickTime{"a double-click time of a minute", 60000}};

// What the program logs for a press on the icon that came as the second of
// a double click, and how many of the rounds' presses on the icon are such
// at a minute: none would be, were the time not read.
struct SecondPresses {
    std::string line;
    std::size_t atAMinute = 0;
};

class EscapeRun : private OwnHome, public DesktopAppRun {
public:
    EscapeRun(DesktopSession& desktop, const std::string& siteOrigin, const DoubleClickTime& time)
        : DesktopAppRun(desktop, withDoubleClickTime(seeded(ownHome.path()), time), siteOrigin, variables(time)),
          slowHand_(time.milliseconds.has_value()) {}

    // Comes before each press on the icon: the slow hand's pause.
    void handBeforeAPress() const {
        if (slowHand_) QThread::msleep(1000);
    }

private:
    static fs::path withDoubleClickTime(const fs::path& home, const DoubleClickTime& time) {
        if (time.milliseconds) {
            writeFile(home / "config" / "kdeglobals",
                      "[KDE]\nDoubleClickInterval=" + std::to_string(*time.milliseconds) + "\n");
        }
        return home;
    }
    static Variables variables(const DoubleClickTime& time) {
        if (!time.milliseconds) return {};
        return {{"QT_QPA_PLATFORMTHEME", "kde"}, {"KDE_SESSION_VERSION", "5"}};
    }

    bool slowHand_;
};

// A click on the icon by the run's hand, and the panel it opens.
std::optional<PanelWindow> panelFromIconByHand(DesktopSession& desktop, const EscapeRun& app, const PanelWindow& icon) {
    app.handBeforeAPress();
    return panelFromIcon(desktop, icon);
}

// A right click on the icon by the run's hand, and whether its menu opens.
bool menuFromIcon(DesktopSession& desktop, const EscapeRun& app, const PanelWindow& icon) {
    app.handBeforeAPress();
    return desktop.rightClick(icon.frame.center()) && eventually([&] { return trayMenuOnScreen(desktop).has_value(); });
}

// `rounds` on the program at each double-click time, once the tray shows its icon.
void atEachDoubleClickTime(const SecondPresses& seconds,
                           const std::function<void(DesktopSession&, EscapeRun&, const PanelWindow& icon)>& rounds) {
    for (const DoubleClickTime& time : doubleClickTimes) {
        SCOPED_TRACE(time.name);
        DesktopSession desktop({.windowManager = true, .tray = DesktopSession::Tray::trayerTop});
        if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
        CatalogSite site;
        EscapeRun app(desktop, site.site.origin(), time);
        const std::optional<PanelWindow> icon = settledIcon([&] { return iconInTopTray(desktop); });
        ASSERT_TRUE(icon.has_value()) << app.log();
        rounds(desktop, app, *icon);
        if (::testing::Test::HasFatalFailure()) return;
        if (time.milliseconds) {
            EXPECT_EQ(app.times(seconds.line), seconds.atAMinute)
                << "every other press on the icon is the second of a double click; was the time read?\n"
                << app.log();
        }
        EXPECT_TRUE(app.quits()) << app.log();
    }
}

}  // namespace

// The left presses on the icon: the three that open the panel for Escape,
// then open, close (on the panel, which holds the pointer) and open; the
// second, fourth and sixth are the second of a double click at a minute.
TEST(PanelEscapeDesktop, EscapeClosesThePanelWhileTheSettingsWindowIsOpen) {
    const SecondPresses seconds{"tray: a second click on the icon toggles the panel", 3};
    atEachDoubleClickTime(seconds, [](DesktopSession& desktop, EscapeRun& app, const PanelWindow& icon) {
        std::optional<PanelWindow> settings;
        ASSERT_TRUE(openSettingsFromTrayMenu(desktop, icon, settings)) << app.log();

        // Each time: the icon opens the panel, Escape closes it, the settings stay.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const std::optional<PanelWindow> panel = panelFromIconByHand(desktop, app, icon);
            ASSERT_TRUE(panel.has_value()) << "attempt " << attempt << app.log();
            ASSERT_TRUE(desktop.screenshotWhenDrawn(fs::path(TELVANE_TEST_OUTPUT) / "desktop-panel-over-settings.png",
                                                    panel->frame));
            ASSERT_TRUE(desktop.key("Escape"));
            ASSERT_TRUE(eventually([&] { return !trayPanelOn(desktop); })) << "attempt " << attempt << app.log();
            EXPECT_TRUE(settingsWindowOn(desktop).has_value()) << "attempt " << attempt;
        }

        // Closed by the icon's own click, it opens again at the next.
        ASSERT_TRUE(panelFromIconByHand(desktop, app, icon).has_value()) << app.log();
        app.handBeforeAPress();
        ASSERT_TRUE(desktop.click(icon.frame.center()));
        ASSERT_TRUE(eventually([&] { return !trayPanelOn(desktop); })) << app.log();
        ASSERT_TRUE(panelFromIconByHand(desktop, app, icon).has_value()) << app.log();
        ASSERT_TRUE(desktop.key("Escape"));
        ASSERT_TRUE(eventually([&] { return !trayPanelOn(desktop); })) << app.log();
    });
}

// The icon's menu, closed with Escape, opens again at the next right click
// on the icon; the first comes while the panel shows (it holds the pointer,
// so that press is the panel's), and the second is the second of a double
// click at a minute.
TEST(PanelEscapeDesktop, EscapeClosesTheIconsMenuAndTheNextRightClickOpensIt) {
    const SecondPresses seconds{"tray: a second right click on the icon opens the menu", 1};
    atEachDoubleClickTime(seconds, [](DesktopSession& desktop, EscapeRun& app, const PanelWindow& icon) {
        ASSERT_TRUE(panelFromIconByHand(desktop, app, icon).has_value()) << app.log();
        for (int attempt = 0; attempt < 3; ++attempt) {
            ASSERT_TRUE(menuFromIcon(desktop, app, icon)) << "attempt " << attempt << app.log();
            EXPECT_FALSE(trayPanelOn(desktop).has_value()) << "attempt " << attempt;
            ASSERT_TRUE(desktop.key("Escape"));
            ASSERT_TRUE(eventually([&] { return !trayMenuOnScreen(desktop); })) << "attempt " << attempt << app.log();
        }
    });
}

}  // namespace telvane::test
