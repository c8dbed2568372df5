// The Account pane of the real program on a desktop whose session bus has a
// keyring: the settings open from the tray's menu, a key typed into the key
// sheet is saved with Return, and the keyring then holds it.

#include <gtest/gtest.h>

#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

#include "../../TelvaneCore/Catalog/CatalogSiteStub.h"
// GLib names a member `signals`, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include "../../TelvaneCore/CatalogSecretService/PrivateSecretService.h"
#pragma pop_macro("signals")
#include "DesktopAppRun.h"
#include "SettingsOnScreen.h"
#include "TelvaneCore/Catalog/APIKeyStore.h"
#include "TelvaneCore/Catalog/Keychain.h"
#include "TelvaneCore/Shell/TrayHosting.h"

namespace telvane::test {
namespace {

const std::string savedKey = "AIzaSyDesktopDesktopDesktopDesktop12345";

// Telvane with a home of its own, the desktop's state fixture, and the
// keyring's bus as its session bus.
class KeyringRun : private OwnHome, public DesktopAppRun {
public:
    KeyringRun(DesktopSession& desktop, const std::string& busAddress, const std::string& siteOrigin)
        : DesktopAppRun(desktop, seeded(ownHome.path()), siteOrigin,
                        {{"DBUS_SESSION_BUS_ADDRESS", QString::fromStdString(busAddress)}}) {}

    fs::path keyFile() const { return ownHome / "data" / "Telvane" / "youtube-api-key"; }
};

unsigned permissionsOf(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return 0;
    return static_cast<unsigned>(info.st_mode) & 07777U;
}

// The key sheet while it is open.
std::optional<DesktopSession::Window> keySheet(const DesktopSession& desktop) {
    return desktop.viewable("YouTube Data API v3 key",
                            [](const DesktopSession::Window& w) { return w.frame.width() >= 300; });
}

// Once the sheet is open: the key typed, and Return to save it.
bool typeTheKeyAndSave(DesktopSession& desktop) {
    return eventually([&] { return keySheet(desktop).has_value(); }) &&
           desktop.type(QString::fromStdString(savedKey)) && desktop.key("Return");
}

}  // namespace

TEST(SettingsKeyDesktop, AKeySavedInTheAccountPaneIsInTheKeyring) {
    DesktopSession desktop({.windowManager = true, .tray = DesktopSession::Tray::trayerTop});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    PrivateSecretService keyring;
    if (!keyring.ready()) GTEST_SKIP() << keyring.reason();
    CatalogSite site;
    KeyringRun app(desktop, keyring.address(), site.site.origin());

    std::optional<DesktopSession::Window> icon;
    ASSERT_TRUE((icon = settledIcon([&] { return iconInTopTray(desktop); })).has_value()) << app.log();
    // The tray's menu: its second item is "Settings…". A first opening shows Channels.
    std::optional<DesktopSession::Window> window;
    ASSERT_TRUE(openSettingsFromTrayMenu(desktop, *icon, window)) << app.log();

    // A click on the sidebar's first row, under the window's menu bar, gives it the keyboard; the next row is Account.
    ASSERT_TRUE(desktop.click(window->frame.topLeft() + QPoint(60, 60)));
    ASSERT_TRUE(desktop.key("Down"));
    ASSERT_TRUE(eventually([&] { return (window = settingsWindowOn(desktop, "Account")).has_value(); })) << app.log();
    ASSERT_TRUE(
        desktop.screenshotWhenDrawn(fs::path(TELVANE_TEST_OUTPUT) / "desktop-settings-account.png", window->frame));

    // From the sidebar: the pane, the account's button, the console's two links, then "Set API Key…".
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(desktop.key("Tab"));
    ASSERT_TRUE(desktop.key("space"));
    if (!typeTheKeyAndSave(desktop)) {
        // What the keys reached instead: a pane laid out otherwise shows here.
        desktop.screenshot(fs::path(TELVANE_TEST_OUTPUT) / "desktop-settings-key-no-sheet.png");
        FAIL() << "no key sheet came up\n" << app.log();
    }

    // The keyring of the program's bus holds the key.
    ASSERT_EQ(::setenv("DBUS_SESSION_BUS_ADDRESS", keyring.address().c_str(), 1), 0);
    std::optional<std::string> stored;
    EXPECT_TRUE(eventually([&] {
        const auto read = Keychain::readGenericPassword(APIKeyStore::keychainService, APIKeyStore::keychainAccount);
        if (read) stored = *read;
        return stored == savedKey;
    })) << app.log();
    ASSERT_TRUE(desktop.screenshotWhenDrawn(fs::path(TELVANE_TEST_OUTPUT) / "desktop-settings-key-saved.png",
                                            keySheet(desktop) ? keySheet(desktop)->frame : window->frame));
    EXPECT_TRUE(app.quits()) << app.log();
}

// A keyring with no login keyring, and no prompt to make one (a desktop
// whose session unlocked nothing): it refuses the key ("Keyring error 19"),
// and the key goes to the key file in the state folder, the user's alone.
TEST(SettingsKeyDesktop, AKeyTheKeyringRefusesGoesToTheKeyFile) {
    DesktopSession desktop({.windowManager = true, .tray = DesktopSession::Tray::trayerTop});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    PrivateSecretService keyring(PrivateSecretService::Login::none);
    if (!keyring.ready()) GTEST_SKIP() << keyring.reason();
    CatalogSite site;
    KeyringRun app(desktop, keyring.address(), site.site.origin());

    std::optional<DesktopSession::Window> icon;
    ASSERT_TRUE((icon = settledIcon([&] { return iconInTopTray(desktop); })).has_value()) << app.log();
    std::optional<DesktopSession::Window> window;
    ASSERT_TRUE(pickTrayMenuItem(desktop, *icon, settingsItem, [&] {
        return (window = settingsWindowOn(desktop, "Channels")).has_value();
    })) << app.log();
    SettingsLayout layout(window->frame.size());
    ASSERT_TRUE(desktop.click(window->frame.topLeft() + *layout.sidebarRow(QStringLiteral("Account"))));
    ASSERT_TRUE(eventually([&] { return (window = settingsWindowOn(desktop, "Account")).has_value(); })) << app.log();
    const auto setKey = layout.control(SettingsPane::account, "account.setKey");
    ASSERT_TRUE(setKey.has_value());
    ASSERT_TRUE(desktop.click(window->frame.topLeft() + *setKey));
    ASSERT_TRUE(typeTheKeyAndSave(desktop)) << app.log();

    // The keyring refused it, and the key file holds it, for its owner alone.
    EXPECT_TRUE(eventually([&] { return readFile(app.keyFile()).find(savedKey) != std::string::npos; })) << app.log();
    EXPECT_EQ(permissionsOf(app.keyFile()), 0600U);
    EXPECT_TRUE(app.logged("The keyring did not take the key (Keyring error 19")) << app.log();
    // The sheet's note says where the key went.
    ASSERT_TRUE(desktop.screenshotWhenDrawn(fs::path(TELVANE_TEST_OUTPUT) / "desktop-settings-key-in-key-file.png",
                                            keySheet(desktop) ? keySheet(desktop)->frame : window->frame));
    EXPECT_TRUE(app.quits()) << app.log();
}

}  // namespace telvane::test
