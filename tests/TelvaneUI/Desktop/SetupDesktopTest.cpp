// The setup window of the real program on a fresh state folder, driven with
// the keyboard under a window manager: the first launch opens it, two
// starters are ticked, and going through to its end follows them and polls.

#include <gtest/gtest.h>

#include <QProcess>

#include <unistd.h>

#include "../../TelvaneCore/Catalog/CatalogSiteStub.h"
#include "DesktopAppRun.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane::test {
namespace {

// The program as an installed copy: a link to it (and to its page scripts)
// in a "bin" folder of the test's home, so its first launch on a fresh state
// folder is a first run.
class FirstLaunch : private OwnHome, public DesktopAppRun {
public:
    FirstLaunch(DesktopSession& desktop, const std::string& siteOrigin)
        : DesktopAppRun(desktop, ownHome.path(), siteOrigin, {}, installedCopy(ownHome.path())) {}

    std::string roster() const { return readFile(ownHome / "data" / "Telvane" / "channels.json"); }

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

// Whether the site was asked anything that names the channel.
bool askedAbout(const CatalogSite& site, const std::string& handle) {
    const std::string name = text::lowercased(handle);
    for (const auto& request : site.site.requests()) {
        if (text::lowercased(request.path + " " + request.body).find(name) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

TEST(SetupDesktop, TheFirstLaunchOpensTheSetupAndTheKeyboardFinishesIt) {
    DesktopSession desktop({.windowManager = true, .tray = DesktopSession::Tray::trayerTop, .notifications = true});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    CatalogSite site;
    FirstLaunch app(desktop, site.site.origin());
    const auto setupWindow = [&] {
        return desktop.viewable("Set up Telvane",
                                [](const DesktopSession::Window& w) { return w.frame.width() >= 600; });
    };
    std::optional<DesktopSession::Window> window;
    ASSERT_TRUE(eventually([&] { return (window = setupWindow()).has_value(); })) << app.log();
    ASSERT_TRUE(desktop.screenshotWhenDrawn(fs::path(TELVANE_TEST_OUTPUT) / "desktop-setup-opened.png", window->frame));
    // It floats above the other windows.
    const auto states = desktop.states(window->id);
    EXPECT_NE(std::find(states.begin(), states.end(), "_NET_WM_STATE_ABOVE"), states.end());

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

    // Return from the row: the alerts page, the menu-bar page, then the end.
    for (int page = 0; page < 3; ++page) ASSERT_TRUE(desktop.key("Return"));
    EXPECT_TRUE(eventually([&] { return !setupWindow().has_value(); })) << app.log();
    EXPECT_TRUE(eventually([&] {
        const std::string roster = text::lowercased(app.roster());
        return roster.find("virtualrailfan") != std::string::npos && roster.find("earthcam") != std::string::npos;
    })) << app.roster()
        << app.log();
    EXPECT_TRUE(eventually([&] { return askedAbout(site, "VirtualRailfan") && askedAbout(site, "EarthCam"); }))
        << app.log();
    EXPECT_TRUE(app.quits()) << app.log();
}

}  // namespace telvane::test
