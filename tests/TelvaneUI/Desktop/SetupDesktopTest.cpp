// The setup window of the real program on a fresh state folder, driven with
// the keyboard and the pointer under a window manager: the first launch
// opens it, installed or started from its build folder as the README says;
// two starters are ticked, and going through to its end follows them,
// polls and brings the panel up, which Escape closes.

#include <gtest/gtest.h>

#include <QProcess>

#include <unistd.h>

#include "../../TelvaneCore/Catalog/CatalogSiteStub.h"
#include "DesktopAppRun.h"
#include "TelvaneCore/Onboarding/SetupFacts.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane::test {
namespace {

// Where the program is started from.
enum class Copy { installed, buildFolder };

// A first launch: the built program itself (build/<preset>/App/Telvane), or
// an installed copy of it: a link to it (and to its page scripts) in a "bin"
// folder of the test's home.
class FirstLaunch : private OwnHome, public DesktopAppRun {
public:
    FirstLaunch(DesktopSession& desktop, const std::string& siteOrigin, Copy copy)
        : DesktopAppRun(desktop, ownHome.path(), siteOrigin, {},
                        copy == Copy::installed ? installedCopy(ownHome.path()) : fs::path(TELVANE_APP_PATH)) {}

    std::string roster() const { return readFile(ownHome / "data" / "Telvane" / "channels.json"); }
    fs::path program() const { return ownHome / "bin" / "Telvane"; }
    // The autostart entry, as the desktop reads it; none when there is none.
    std::optional<std::string> autostart() const {
        const fs::path entry = SetupFacts::autostartEntryPath((ownHome / "config").string(), ownHome.path().string());
        if (!fs::exists(entry)) return std::nullopt;
        return readFile(entry);
    }

private:
    static fs::path installedCopy(const fs::path& home) {
        const fs::path bin = home / "bin";
        fs::create_directories(bin);
        const fs::path program = bin / "Telvane";
        std::error_code error;
        fs::create_hard_link(TELVANE_APP_PATH, program, error);
        if (error) fs::copy_file(TELVANE_APP_PATH, program);
        // The page scripts the program looks for beside itself.
        const fs::path bundle = fs::path(TELVANE_APP_PATH).parent_path() / "Telvane_TelvaneCore.bundle";
        fs::create_directory_symlink(bundle, bin / bundle.filename());
        return program;
    }
};

// The autostart entry starts this program.
std::string startsProgram(const fs::path& program) { return "Exec=\"" + program.string() + "\""; }

// Whether the site was asked anything that names the channel.
bool askedAbout(const CatalogSite& site, const std::string& handle) {
    const std::string name = text::lowercased(handle);
    for (const auto& request : site.site.requests()) {
        if (text::lowercased(request.path + " " + request.body).find(name) != std::string::npos) return true;
    }
    return false;
}

std::optional<DesktopSession::Window> setupWindowOn(const DesktopSession& desktop) {
    return desktop.viewable("Set up Telvane", [](const DesktopSession::Window& w) { return w.frame.width() >= 600; });
}

// The end of the setup: the panel comes up under the icon, and Escape
// closes it while the setup window goes.
void finishedSetupBringsUpThePanel(DesktopSession& desktop, const FirstLaunch& app, const fs::path& picture) {
    std::optional<DesktopSession::Window> panel;
    ASSERT_TRUE(eventually([&] { return (panel = trayPanelOn(desktop)).has_value(); })) << app.log();
    ASSERT_TRUE(desktop.screenshotWhenDrawn(picture, panel->frame));
    EXPECT_TRUE(eventually([&] { return !setupWindowOn(desktop).has_value(); })) << app.log();
    ASSERT_TRUE(desktop.key("Escape"));
    EXPECT_TRUE(eventually([&] { return !trayPanelOn(desktop).has_value(); })) << app.log();
}

}  // namespace

TEST(SetupDesktop, TheFirstLaunchOpensTheSetupAndTheKeyboardFinishesIt) {
    DesktopSession desktop({.windowManager = true, .tray = DesktopSession::Tray::trayerTop, .notifications = true});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    CatalogSite site;
    FirstLaunch app(desktop, site.site.origin(), Copy::installed);
    std::optional<DesktopSession::Window> window;
    ASSERT_TRUE(eventually([&] { return (window = setupWindowOn(desktop)).has_value(); })) << app.log();
    ASSERT_TRUE(desktop.screenshotWhenDrawn(fs::path(TELVANE_TEST_OUTPUT) / "desktop-setup-opened.png", window->frame));
    // It floats above the other windows.
    const auto states = desktop.states(window->id);
    EXPECT_NE(std::find(states.begin(), states.end(), "_NET_WM_STATE_ABOVE"), states.end());
    // An installed copy starts with the session from its first run on.
    ASSERT_TRUE(app.autostart().has_value());
    EXPECT_NE(app.autostart()->find(startsProgram(app.program())), std::string::npos) << *app.autostart();

    // From Continue, Tab goes to the search field; a typed name leaves its
    // starter, which Tab (past the clear button) reaches and space ticks.
    const auto tick = [&](const QString& name) {
        ASSERT_TRUE(desktop.key("ctrl+a"));
        ASSERT_TRUE(desktop.type(name));
        ASSERT_TRUE(desktop.key("Tab"));
        ASSERT_TRUE(desktop.key("Tab"));
        ASSERT_TRUE(desktop.key("space"));
    };
    ASSERT_TRUE(desktop.key("Tab"));
    tick(QStringLiteral("railfan"));
    // Back to the field: past the clear button.
    ASSERT_TRUE(desktop.key("shift+Tab"));
    ASSERT_TRUE(desktop.key("shift+Tab"));
    tick(QStringLiteral("earthcam"));
    ASSERT_TRUE(desktop.screenshotWhenDrawn(fs::path(TELVANE_TEST_OUTPUT) / "desktop-setup-ticked.png", window->frame));

    // Return from the row: the alerts page, the tray page, then the end.
    for (int page = 0; page < 3; ++page) ASSERT_TRUE(desktop.key("Return"));
    finishedSetupBringsUpThePanel(desktop, app, fs::path(TELVANE_TEST_OUTPUT) / "desktop-setup-finished.png");
    EXPECT_TRUE(eventually([&] {
        const std::string roster = text::lowercased(app.roster());
        return roster.find("virtualrailfan") != std::string::npos && roster.find("earthcam") != std::string::npos;
    })) << app.roster()
        << app.log();
    EXPECT_TRUE(eventually([&] { return askedAbout(site, "VirtualRailfan") && askedAbout(site, "EarthCam"); }))
        << app.log();
    EXPECT_TRUE(app.quits()) << app.log();
}

// The README's own command runs the program in its build folder: its first
// start shows the setup too. It adds itself to the session's start only when
// the alerts page's switch asks, and the entry starts that very program.
TEST(SetupDesktop, AFirstStartFromTheBuildFolderShowsTheSetup) {
    DesktopSession desktop({.windowManager = true, .tray = DesktopSession::Tray::trayerTop, .notifications = true});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    CatalogSite site;
    FirstLaunch app(desktop, site.site.origin(), Copy::buildFolder);
    std::optional<DesktopSession::Window> window;
    ASSERT_TRUE(eventually([&] { return (window = setupWindowOn(desktop)).has_value(); })) << app.log();
    ASSERT_TRUE(
        desktop.screenshotWhenDrawn(fs::path(TELVANE_TEST_OUTPUT) / "desktop-setup-build-folder.png", window->frame));
    EXPECT_FALSE(app.autostart().has_value()) << *app.autostart();

    // Continue: the alerts page (leaving the channels follows the pre-ticked
    // starters); once it is at rest, a click on the login row's switch.
    ASSERT_TRUE(desktop.key("Return"));
    ASSERT_TRUE(eventually([&] { return !app.roster().empty(); })) << app.log();
    const fs::path alerts = fs::path(TELVANE_TEST_OUTPUT) / "desktop-setup-build-folder-alerts.png";
    ASSERT_TRUE(desktop.screenshotWhenSettled(alerts, window->frame));
    ASSERT_TRUE(desktop.click(window->frame.topLeft() + QPoint(495, 271)));
    ASSERT_TRUE(eventually([&] { return app.autostart().has_value(); })) << app.log();
    EXPECT_NE(app.autostart()->find(startsProgram(fs::canonical(TELVANE_APP_PATH))), std::string::npos)
        << *app.autostart();
    ASSERT_TRUE(desktop.screenshotWhenSettled(alerts, window->frame));

    // The tray page, then the end.
    ASSERT_TRUE(desktop.key("Return"));
    ASSERT_TRUE(desktop.screenshotWhenSettled(fs::path(TELVANE_TEST_OUTPUT) / "desktop-setup-build-folder-tray.png",
                                              window->frame));
    ASSERT_TRUE(desktop.key("Return"));
    finishedSetupBringsUpThePanel(desktop, app,
                                  fs::path(TELVANE_TEST_OUTPUT) / "desktop-setup-build-folder-finished.png");
    EXPECT_TRUE(app.quits()) << app.log();
}

}  // namespace telvane::test
