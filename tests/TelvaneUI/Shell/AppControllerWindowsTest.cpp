// The program's secondary windows as the user reaches them, shown on the
// offscreen platform: each closes with Escape and with Ctrl+W, a second start
// brings them forward (or opens the panel when none is open), where the web
// engine cannot start the sign-in and the import say what a player's card
// says, and every pane and window names the places of a Linux desktop.

#include "ControllerFixture.h"

#include "../Settings/SettingsRig.h"
#include "../Support/ShownTexts.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSystemTrayIcon>

#include "TelvaneCore/Player/PlaybackFailureClassifier.h"
#include "TelvaneUI/Onboarding/SubscriptionImportWindow.h"
#include "TelvaneUI/Onboarding/YouTubeSignInWindow.h"
#include "TelvaneUI/Settings/SettingsWindow.h"
#include "TelvaneUI/Tray/TrayPanel.h"
#include "TelvaneUI/Web/WebEngineModule.h"

using namespace telvane;
using namespace telvane::testing;

namespace {

struct ControllerWindows : ControllerFixture {
    void SetUp() override {
        make([](AppController::Environment& e) { e.showsWindows = true; });
        started();
        controller->hideTray();
    }
    void TearDown() override {
        if (auto* open = SubscriptionImportWindow::current()) open->close();
        spinUntil([] { return SubscriptionImportWindow::current() == nullptr; });
        ControllerFixture::TearDown();
    }

    // The tray's menu item titled `title`, chosen.
    void pickFromTrayMenu(const QString& title) {
        QMenu& menu = *controller->trayChrome.statusItem->contextMenu();
        emit menu.aboutToShow();
        for (QAction* action : menu.actions()) {
            if (action->text() == title) return action->trigger();
        }
        ADD_FAILURE() << "no item " << title.toStdString();
    }

    // The settings from the tray's menu, on the pane of the sidebar's row `row`.
    SettingsWindow* settingsOn(const QString& row) {
        pickFromTrayMenu(QStringLiteral("Settings\u2026"));
        auto* window = qobject_cast<SettingsWindow*>(controller->settingsWindow.data());
        if (window == nullptr || !test::clickSidebarRow(*window, row)) return nullptr;
        drainEvents();
        return window;
    }

    // The button named `name` on the settings' pane of the row `row`, clicked.
    void clickInSettings(const QString& row, const char* name) {
        SettingsWindow* window = settingsOn(row);
        ASSERT_NE(window, nullptr);
        auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        test::clickButton(button);
    }

    QWidget* signInPanel() { return controller->signInWindow().panel(); }
    static QWidget* importPanel() {
        SubscriptionImportWindow* window = SubscriptionImportWindow::current();
        return window != nullptr ? window->panel() : nullptr;
    }
};

// A key as the keyboard gives it: to the widget with the focus in the window.
void press(QWidget* window, int key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = window->focusWidget() != nullptr ? window->focusWidget() : window;
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(target, &up);
}

std::string shownText(const QWidget* window, const char* name) {
    const auto* label = window->findChild<QLabel*>(QString::fromLatin1(name));
    return label != nullptr && label->isVisibleTo(window) ? label->text().toStdString() : std::string();
}

}  // namespace

TEST_F(ControllerWindows, EverySecondaryWindowClosesWithEscapeAndWithCtrlW) {
    struct Window {
        const char* name;
        std::function<void()> open;
        std::function<QWidget*()> shown;
    };
    const std::vector<Window> windows{
        {"settings", [&] { pickFromTrayMenu(QStringLiteral("Settings\u2026")); },
         [&] { return controller->settingsWindow.data(); }},
        {"saved videos", [&] { pickFromTrayMenu(QStringLiteral("Saved Videos\u2026")); },
         [&] { return controller->savedVideosWindow.data(); }},
        {"setup", [&] { pickFromTrayMenu(QStringLiteral("Run Setup\u2026")); },
         [&] { return controller->setupWindow.data(); }},
        {"sign-in", [&] { clickInSettings(QStringLiteral("Account"), "account.signInOut"); },
         [&] { return signInPanel(); }},
        {"import", [&] { clickInSettings(QStringLiteral("Channels"), "channels.import"); },
         [&] { return importPanel(); }},
    };
    const struct {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Escape", Qt::Key_Escape, Qt::NoModifier}, {"Ctrl+W", Qt::Key_W, Qt::ControlModifier}};
    for (const Window& w : windows) {
        for (const auto& k : keys) {
            SCOPED_TRACE(std::string(w.name) + ", " + k.name);
            w.open();
            QPointer<QWidget> window;
            // Keys go to the window in front, once it is there.
            ASSERT_TRUE(spinUntil([&] {
                window = w.shown();
                return window && window->isVisible() && window->isActiveWindow();
            }));
            press(window, k.key, k.modifiers);
            EXPECT_TRUE(spinUntil([&] { return !window || !window->isVisible(); }));
            // The settings the sign-in and the import were opened from close too.
            if (controller->settingsWindow) controller->closeSettingsWindow();
            drainEvents();
        }
    }
}

TEST_F(ControllerWindows, StartingItAgainBringsItsWindowsForwardOrOpensThePanel) {
    // Nothing open: the panel opens.
    ASSERT_FALSE(controller->tray->isVisible());
    controller->applicationShouldHandleReopen();
    EXPECT_TRUE(controller->tray->isVisible());
    EXPECT_TRUE(log.contains("reopen: no window is open; the panel opens"));
    controller->hideTray();

    // The settings and the saved videos open, another program's window in
    // front, the saved videos made small: both come forward, the newer in front.
    pickFromTrayMenu(QStringLiteral("Settings\u2026"));
    pickFromTrayMenu(QStringLiteral("Saved Videos\u2026"));
    QWidget* saves = controller->savedVideosWindow;
    ASSERT_NE(saves, nullptr);
    saves->showMinimized();
    // Another program's window, as far as a window of this process can stand
    // in for one: of a kind the program does not count as its own.
    QWidget other(nullptr, Qt::Tool);
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(spinUntil([&] { return other.isActiveWindow(); }));
    controller->applicationShouldHandleReopen();
    EXPECT_TRUE(spinUntil([&] { return saves->isActiveWindow(); }));
    EXPECT_FALSE(saves->isMinimized());
    EXPECT_TRUE(controller->settingsWindow->isVisible());
    EXPECT_FALSE(controller->tray->isVisible()) << "windows are open: the panel stays shut";
    EXPECT_TRUE(log.contains("reopen: 2 windows come forward"));
}

// This program has no web engine (none is linked in, or it runs as root with
// the sandbox on): nothing can be asked of the site, and both windows show
// the card a player window shows, with nothing to try again.
TEST_F(ControllerWindows, WithoutAWebEngineTheSignInAndTheImportSayWhatThePlayersCardSays) {
    clickInSettings(QStringLiteral("Account"), "account.signInOut");
    ASSERT_TRUE(spinUntil([&] { return signInPanel() != nullptr && signInPanel()->isVisible(); }));
    const std::optional<PlaybackFailure> failure = WebEngineModule::failure();
    ASSERT_TRUE(failure.has_value());
    const PlaybackFailureCopy card = PlaybackFailureClassifier::copy(*failure);
    EXPECT_EQ(shownText(signInPanel(), "failure.headline"), card.headline);
    EXPECT_EQ(shownText(signInPanel(), "failure.detail"), card.detail);
    EXPECT_TRUE(
        log.contains("sign-in: no web view could be made; the window says: " + PlaybackFailureClassifier::line(card)));
    controller->closeSettingsWindow();

    clickInSettings(QStringLiteral("Channels"), "channels.import");
    ASSERT_TRUE(spinUntil([&] {
        SubscriptionImportWindow* window = SubscriptionImportWindow::current();
        return window != nullptr && window->state().phase().kind == SubscriptionImportPhase::Kind::noWebEngine;
    }));
    QWidget* import = importPanel();
    EXPECT_EQ(shownText(import, "failure.headline"), card.headline);
    EXPECT_EQ(shownText(import, "failure.detail"), card.detail);
    EXPECT_EQ(shownText(import, "import.message"), "") << "it asked nothing, so it says no site failed to answer";
    for (const char* button : {"import.retry", "import.signIn", "failure.retry"}) {
        const auto* shown = import->findChild<QAbstractButton*>(QString::fromLatin1(button));
        EXPECT_TRUE(shown == nullptr || !shown->isVisibleTo(import)) << button;
    }
    EXPECT_TRUE(
        log.contains("subscriptions import: nothing asked, the window says: " + PlaybackFailureClassifier::line(card)));
}

// Every settings pane (Saves through the Player pane's link, as it has no
// sidebar row) and the Saved Videos window: no place of another desktop, and
// the way to the saves' settings is the one that exists.
TEST_F(ControllerWindows, EveryPaneAndTheSavedVideosNameThePlacesOfALinuxDesktop) {
    QStringList shown;
    SettingsWindow* settings = settingsOn(QStringLiteral("Channels"));
    ASSERT_NE(settings, nullptr);
    for (const char* row : {"Channels", "Account", "Alerts", "Player", "Appearance", "Plugins", "Advanced", "About"}) {
        ASSERT_TRUE(test::clickSidebarRow(*settings, QString::fromLatin1(row))) << row;
        drainEvents();
        shown << test::shownTexts(*settings);
    }
    // Alerts off: the footer says where live streams still show.
    ASSERT_TRUE(test::clickSidebarRow(*settings, QStringLiteral("Alerts")));
    auto* style = settings->findChild<QComboBox*>(QStringLiteral("alerts.style"));
    ASSERT_NE(style, nullptr);
    const int off = style->findText(QStringLiteral("Off"));
    ASSERT_GE(off, 0);
    style->setCurrentIndex(off);
    emit style->activated(off);
    drainEvents();
    EXPECT_EQ(settings->findChild<QLabel*>(QStringLiteral("alerts.styleFooter"))->text(),
              QStringLiteral("No alerts; live streams still show in the tray."));
    shown << test::shownTexts(*settings);
    ASSERT_TRUE(test::clickSidebarRow(*settings, QStringLiteral("Player")));
    auto* savesLink = settings->findChild<QAbstractButton*>(QStringLiteral("player.openSaves"));
    ASSERT_NE(savesLink, nullptr);
    test::clickButton(savesLink);
    drainEvents();
    ASSERT_EQ(settings->shownPane(), SettingsPane::saves);
    shown << test::shownTexts(*settings);

    pickFromTrayMenu(QStringLiteral("Saved Videos\u2026"));
    ASSERT_TRUE(controller->savedVideosWindow);
    const QString saves = test::shownTexts(*controller->savedVideosWindow);
    EXPECT_TRUE(saves.contains(QStringLiteral("Settings \u203A Player \u203A Saves Settings\u2026 sets the days.")))
        << saves.toStdString();
    shown << saves;

    const QString all = shown.join(QLatin1Char('\n'));
    for (const char* elsewhere : test::otherDesktopWords) {
        EXPECT_FALSE(all.contains(QString::fromUtf8(elsewhere), Qt::CaseInsensitive)) << elsewhere;
    }
    EXPECT_FALSE(all.contains(QStringLiteral("Settings \u203A Saves"))) << "the saves have no sidebar row";
}
