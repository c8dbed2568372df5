// The program's windows and menus on a real X11 desktop (Xvfb, openbox, a
// tray at the top), reached as a user reaches them: starting it a second
// time, a right click on the icon with the panel open, the saved videos
// closed from the keyboard, the sign-in closed from the keyboard, and the
// sign-in and the import where the web engine cannot start.

#include <gtest/gtest.h>

#include <QProcess>

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>

#include "../../TelvaneCore/Catalog/CatalogSiteStub.h"
#include "DesktopAppRun.h"
#include "SettingsOnScreen.h"
#include "StandInAccountSite.h"
#include "TelvaneCore/Player/PlaybackFailureClassifier.h"

namespace telvane::test {
namespace {

using Window = DesktopSession::Window;

const QString coveringWindow = QStringLiteral("covering-program");

// A picture of the screen to look at, beside the other tests' pictures.
fs::path picturePath(const std::string& name) { return fs::path(TELVANE_TEST_OUTPUT) / name; }

// Telvane with a home of its own and the desktop's state fixture.
class WindowsRun : private OwnHome, public DesktopAppRun {
public:
    WindowsRun(DesktopSession& desktop, const std::string& siteOrigin, const Variables& variables = {})
        : DesktopAppRun(desktop, seeded(ownHome.path()), siteOrigin, variables) {}

    const fs::path& home() const { return ownHome.path(); }
};

// A window of the program titled `title`, on screen.
std::optional<Window> windowOn(const DesktopSession& desktop, const std::string& title) {
    return desktop.viewable(title, [](const Window& w) { return w.frame.width() > 100; });
}

// Where a window is in the window manager's stack, 0 the bottom; -1 when it is not there.
long stackPlace(const DesktopSession& desktop, xcb_window_t window) {
    const auto stack = desktop.clientStacking();
    const auto at = std::find(stack.begin(), stack.end(), window);
    return at == stack.end() ? -1 : at - stack.begin();
}

// Telvane started a second time on the same desktop: it hands over to the
// running copy and ends at once.
void startAgain(DesktopSession& desktop, const WindowsRun& running, const std::string& siteOrigin) {
    DesktopAppRun second(desktop, running.home(), siteOrigin);
    ASSERT_TRUE(second.process().waitForFinished(30000)) << second.log();
    EXPECT_EQ(second.process().exitCode(), 0) << second.log();
    EXPECT_TRUE(second.logged("another copy is running")) << second.log();
}

// "Sign In to YouTube…" on the Account pane of the settings window on screen;
// the sign-in window titled `title` once it shows.
std::optional<Window> openSignIn(DesktopSession& desktop, const WindowsRun& app, std::optional<Window>& settings,
                                 const std::string& title) {
    SettingsLayout layout(settings->frame.size());
    const auto account = layout.sidebarRow(QStringLiteral("Account"));
    const auto signInButton = layout.control(SettingsPane::account, "account.signInOut");
    if (!account || !signInButton || !desktop.click(settings->frame.topLeft() + *account)) return std::nullopt;
    if (!eventually([&] { return (settings = settingsWindowOn(desktop, "Account")).has_value(); })) return std::nullopt;
    if (!desktop.click(settings->frame.topLeft() + *signInButton)) return std::nullopt;
    std::optional<Window> signIn;
    eventually([&] { return (signIn = windowOn(desktop, title)).has_value(); }, 120000);
    if (!signIn) ADD_FAILURE() << "no window \"" << title << "\"\n" << app.log();
    return signIn;
}

// Where the web engine cannot start: the import (Settings › Channels) and
// the sign-in (Settings › Account) each open a window that shows the
// player's card for the failure, and say so in the log; nothing else.
void signInAndImportSayWhatToDo(const DesktopAppRun::Variables& variables, PlaybackFailure failure,
                                const std::string& picture) {
    DesktopSession desktop({.windowManager = true, .tray = DesktopSession::Tray::trayerTop});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    CatalogSite site;
    WindowsRun app(desktop, site.site.origin(), variables);
    const std::string said = PlaybackFailureClassifier::line(PlaybackFailureClassifier::copy(failure));

    std::optional<Window> icon;
    ASSERT_TRUE((icon = settledIcon([&] { return iconInTopTray(desktop); })).has_value()) << app.log();
    std::optional<Window> settings;
    ASSERT_TRUE(openSettingsFromTrayMenu(desktop, *icon, settings)) << app.log();
    SettingsLayout layout(settings->frame.size());

    // "Import from YouTube…" on the Channels pane.
    const auto importButton = layout.control(SettingsPane::channels, "channels.import");
    ASSERT_TRUE(importButton.has_value());
    ASSERT_TRUE(desktop.click(settings->frame.topLeft() + *importButton));
    std::optional<Window> import;
    ASSERT_TRUE(eventually([&] { return (import = windowOn(desktop, "Import from YouTube")).has_value(); }))
        << app.log();
    EXPECT_TRUE(
        eventually([&] { return app.logged("subscriptions import: nothing asked, the window says: " + said); }, 120000))
        << app.log();
    EXPECT_FALSE(app.logged("subscriptions import: failed")) << app.log();
    EXPECT_TRUE(desktop.screenshotWhenSettled(picturePath("desktop-import-" + picture + ".png"), import->frame));
    ASSERT_TRUE(desktop.key("Escape"));
    EXPECT_TRUE(eventually([&] { return !windowOn(desktop, "Import from YouTube"); })) << app.log();

    const std::optional<Window> signIn = openSignIn(desktop, app, settings, "Sign in to YouTube");
    ASSERT_TRUE(signIn.has_value());
    EXPECT_TRUE(app.logged("sign-in: no web view could be made; the window says: " + said)) << app.log();
    EXPECT_TRUE(desktop.screenshotWhenSettled(picturePath("desktop-sign-in-" + picture + ".png"), signIn->frame));

    EXPECT_EQ(app.process().state(), QProcess::Running);
    EXPECT_TRUE(app.quits()) << app.log();
}

}  // namespace

// Started again with nothing open, the panel opens.
TEST(WindowsDesktop, StartedAgainWithNoWindowOpenItOpensThePanel) {
    DesktopSession desktop({.windowManager = true, .tray = DesktopSession::Tray::trayerTop});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    CatalogSite site;
    WindowsRun app(desktop, site.site.origin());
    ASSERT_TRUE(eventually([&] { return iconInTopTray(desktop).has_value(); })) << app.log();

    startAgain(desktop, app, site.site.origin());
    std::optional<Window> panel;
    ASSERT_TRUE(eventually([&] { return (panel = trayPanelOn(desktop)).has_value(); })) << app.log();
    EXPECT_TRUE(desktop.screenshotWhenDrawn(picturePath("desktop-started-again-panel.png"), panel->frame));
    ASSERT_TRUE(desktop.key("Escape"));
    EXPECT_TRUE(eventually([&] { return !trayPanelOn(desktop); })) << app.log();
    EXPECT_TRUE(app.quits()) << app.log();
}

// Started again with the settings open under another program's window, the
// settings come forward, and the panel stays shut.
TEST(WindowsDesktop, StartedAgainItBringsItsWindowsForward) {
    DesktopSession desktop({.windowManager = true, .tray = DesktopSession::Tray::trayerTop});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    CatalogSite site;
    WindowsRun app(desktop, site.site.origin());
    std::optional<Window> icon;
    ASSERT_TRUE((icon = settledIcon([&] { return iconInTopTray(desktop); })).has_value()) << app.log();
    std::optional<Window> settings;
    ASSERT_TRUE(openSettingsFromTrayMenu(desktop, *icon, settings)) << app.log();
    ASSERT_TRUE(desktop.openOtherWindow(coveringWindow));
    ASSERT_TRUE(desktop.focusOtherWindow(coveringWindow));
    const std::optional<Window> other = windowOn(desktop, coveringWindow.toStdString());
    ASSERT_TRUE(other.has_value());
    ASSERT_TRUE(eventually([&] { return stackPlace(desktop, other->id) > stackPlace(desktop, settings->id); }))
        << "the other program's window is not in front to begin with";

    startAgain(desktop, app, site.site.origin());
    EXPECT_TRUE(eventually([&] { return stackPlace(desktop, settings->id) > stackPlace(desktop, other->id); }))
        << app.log();
    EXPECT_FALSE(trayPanelOn(desktop).has_value()) << "a window is open: the panel stays shut";
    EXPECT_TRUE(desktop.screenshotWhenDrawn(picturePath("desktop-started-again-settings.png"), settings->frame));
    EXPECT_TRUE(app.quits()) << app.log();
}

// The open panel holds the pointer: a right click on the icon reaches the
// panel first, and still opens the icon's menu.
TEST(WindowsDesktop, ARightClickOnTheIconWhileThePanelIsOpenOpensTheMenu) {
    DesktopSession desktop({.windowManager = true, .tray = DesktopSession::Tray::trayerTop});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    CatalogSite site;
    WindowsRun app(desktop, site.site.origin());
    std::optional<Window> icon;
    ASSERT_TRUE((icon = settledIcon([&] { return iconInTopTray(desktop); })).has_value()) << app.log();
    const QPoint centre = icon->frame.center();

    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(desktop.click(centre));
        std::optional<Window> panel;
        ASSERT_TRUE(eventually([&] { return (panel = trayPanelOn(desktop)).has_value(); })) << app.log();
        ASSERT_TRUE(desktop.screenshotWhenDrawn(desktop.folder() / "shot.png", panel->frame));
        ASSERT_TRUE(desktop.rightClick(centre));
        std::optional<Window> menu;
        EXPECT_TRUE(eventually([&] { return (menu = trayMenuOnScreen(desktop)).has_value(); })) << app.log();
        EXPECT_FALSE(trayPanelOn(desktop).has_value());
        if (menu) {
            EXPECT_TRUE(desktop.screenshotWhenDrawn(picturePath("desktop-menu-over-panel.png"), menu->frame));
        }
        ASSERT_TRUE(desktop.key("Escape"));
        ASSERT_TRUE(eventually([&] { return !trayMenuOnScreen(desktop); })) << app.log();
    }
    EXPECT_TRUE(app.quits()) << app.log();
}

// Saved Videos from the icon's menu closes with Escape, and with Ctrl+W.
TEST(WindowsDesktop, SavedVideosClosesWithEscapeAndWithCtrlW) {
    DesktopSession desktop({.windowManager = true, .tray = DesktopSession::Tray::trayerTop});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    CatalogSite site;
    WindowsRun app(desktop, site.site.origin());
    std::optional<Window> icon;
    ASSERT_TRUE((icon = settledIcon([&] { return iconInTopTray(desktop); })).has_value()) << app.log();

    for (const char* key : {"Escape", "ctrl+w"}) {
        SCOPED_TRACE(key);
        std::optional<Window> saves;
        ASSERT_TRUE(pickTrayMenuItem(desktop, *icon, savedVideosItem, [&] {
            return (saves = windowOn(desktop, "Saved Videos")).has_value();
        })) << app.log();
        ASSERT_TRUE(desktop.screenshotWhenDrawn(picturePath("desktop-saved-videos.png"), saves->frame));
        ASSERT_TRUE(desktop.key(QString::fromLatin1(key)));
        EXPECT_TRUE(eventually([&] { return !windowOn(desktop, "Saved Videos"); })) << app.log();
    }
    EXPECT_EQ(app.process().state(), QProcess::Running);
    EXPECT_TRUE(app.quits()) << app.log();
}

// The sign-in, opened from the Account pane, on a provider's page that keeps
// every key for itself: Escape closes it, as it closes the other windows.
TEST(WindowsDesktop, SignInClosesWithEscapeThoughItsPageKeepsTheKeys) {
    DesktopSession desktop({.windowManager = true, .tray = DesktopSession::Tray::trayerTop});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    StandInAccountSite site(StandInAccountOptions{.takesKeys = true});
    WindowsRun app(desktop, site.siteOrigin());
    std::optional<Window> icon;
    ASSERT_TRUE((icon = settledIcon([&] { return iconInTopTray(desktop); })).has_value()) << app.log();
    std::optional<Window> settings;
    ASSERT_TRUE(openSettingsFromTrayMenu(desktop, *icon, settings)) << app.log();
    // Titled with the provider's host once its page has loaded.
    const std::string loaded = "Sign in to YouTube \u2014 localhost";
    const std::optional<Window> signIn = openSignIn(desktop, app, settings, loaded);
    ASSERT_TRUE(signIn.has_value());
    // A click on the page's heading, clear of its fields, gives the page the keys.
    ASSERT_TRUE(desktop.click(signIn->frame.topLeft() + QPoint(signIn->frame.width() / 2, 50)));
    ASSERT_TRUE(desktop.key(QStringLiteral("Escape")));
    EXPECT_TRUE(eventually([&] { return !windowOn(desktop, loaded); })) << app.log();
    EXPECT_EQ(app.process().state(), QProcess::Running);
    EXPECT_TRUE(app.quits()) << app.log();
}

// Root with the web engine's sandbox on: the engine refuses at once.
TEST(WindowsDesktop, AsRootWithTheSandboxOnSignInAndImportSayWhatToDo) {
    if (::geteuid() != 0) GTEST_SKIP() << "the web engine refuses its sandbox to root only";
    signInAndImportSayWhatToDo({{"QTWEBENGINE_DISABLE_SANDBOX", QString()}}, PlaybackFailure::engineAsRoot,
                               "engine-as-root");
}

// An engine whose helper program is missing: it does not start.
TEST(WindowsDesktop, WithAnEngineThatDoesNotStartSignInAndImportSayWhatToDo) {
    signInAndImportSayWhatToDo({{"QTWEBENGINEPROCESS_PATH", QStringLiteral("/nonexistent/QtWebEngineProcess")}},
                               PlaybackFailure::engineFailed, "engine-failed");
}

}  // namespace telvane::test
