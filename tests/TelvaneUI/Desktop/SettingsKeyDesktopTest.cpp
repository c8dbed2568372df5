// The Account pane of the real program on a desktop whose session bus has a
// keyring: the settings open from the tray's menu, a key typed into the key
// sheet is saved with Return, and the keyring then holds it.

#include <gtest/gtest.h>

#include <QProcess>

#include <unistd.h>

#include "../../TelvaneCore/Catalog/CatalogSiteStub.h"
// GLib names a member `signals`, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include "../../TelvaneCore/CatalogSecretService/PrivateSecretService.h"
#pragma pop_macro("signals")
#include "DesktopAppRun.h"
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
};

}  // namespace

TEST(SettingsKeyDesktop, AKeySavedInTheAccountPaneIsInTheKeyring) {
    DesktopSession desktop({.windowManager = true, .tray = DesktopSession::Tray::trayerTop});
    if (!desktop.ready()) GTEST_SKIP() << desktop.reason();
    PrivateSecretService keyring;
    if (!keyring.ready()) GTEST_SKIP() << keyring.reason();
    CatalogSite site;
    KeyringRun app(desktop, keyring.address(), site.site.origin());

    std::optional<DesktopSession::Window> icon;
    ASSERT_TRUE(eventually([&] { return (icon = iconInTopTray(desktop)).has_value(); })) << app.log();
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
    const auto sheet = [&] {
        return desktop.viewable("YouTube Data API v3 key",
                                [](const DesktopSession::Window& w) { return w.frame.width() >= 300; });
    };
    ASSERT_TRUE(eventually([&] { return sheet().has_value(); })) << app.log();
    ASSERT_TRUE(desktop.type(QString::fromStdString(savedKey)));
    ASSERT_TRUE(desktop.key("Return"));

    // The keyring of the program's bus holds the key.
    ASSERT_EQ(::setenv("DBUS_SESSION_BUS_ADDRESS", keyring.address().c_str(), 1), 0);
    std::optional<std::string> stored;
    EXPECT_TRUE(eventually([&] {
        const auto read = Keychain::readGenericPassword(APIKeyStore::keychainService, APIKeyStore::keychainAccount);
        if (read) stored = *read;
        return stored == savedKey;
    })) << app.log();
    ASSERT_TRUE(desktop.screenshotWhenDrawn(fs::path(TELVANE_TEST_OUTPUT) / "desktop-settings-key-saved.png",
                                            sheet() ? sheet()->frame : window->frame));
    EXPECT_TRUE(app.quits()) << app.log();
}

}  // namespace telvane::test
