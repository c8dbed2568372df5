/*
 * Tests the controller's menus: the main menu bar and its three menus, the tray's status menu, the
 * update item, the settings window's lifecycle, and the About pane's automatic-install switch.
 * Small helpers read a menu as strings of title plus shortcut, find an item by its exact text, and
 * count settings windows among the top-level widgets. ControllerMenus can start a controller with
 * a counting updater, and ControllerMenusShown starts one whose windows really show, so focus and
 * activation matter. Tests that change the environment pass a tweak to make before calling
 * started, and only then touch the controller's menus.
 */
#include "ControllerFixture.h"

#include "../Settings/SettingsRig.h"
#include "TelvaneCore/Shell/UpdateCheckText.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QVBoxLayout>

#include "TelvaneUI/Alerts/ToastController.h"
#include "TelvaneUI/AppModel/AppActivation.h"
#include "TelvaneUI/Settings/SettingsWindow.h"
#include "TelvaneUI/Shell/UpdaterParts.h"
#include "TelvaneUI/Tray/TrayPanel.h"

using namespace telvane;
using namespace telvane::testing;

namespace {

// An updater that only counts what it is asked.
class CountingUpdater : public Updater {
public:
    // Points at a counter the caller owns (the fixture's updateChecks), which must outlive this
    // updater.
    int* checks;
    explicit CountingUpdater(int* counter) : checks(counter) {}
    // The callbacks are dropped, so this updater never reports anything on its own.
    void start(Callbacks) override {}
    bool automaticallyChecks() const override { return false; }
    void setAutomaticallyChecks(bool) override {}
    bool automaticallyDownloads() const override { return false; }
    void setAutomaticallyDownloads(bool) override {}
    std::optional<Date> lastUpdateCheckDate() const override { return std::nullopt; }
    // Only a check has an effect: each call adds one to the caller's counter, which the
    // update-item test reads.
    void checkForUpdates() override { ++*checks; }
};

// A menu as its items read: the title, two spaces and the shortcut; "-" a separator.
std::vector<std::string> entries(const QMenu& menu) {
    // An empty menu gives an empty vector.
    std::vector<std::string> out;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            out.emplace_back("-");
            continue;
        }
        QString entry = action->text();
        // The shortcut is appended in portable text form, so "Close" with Ctrl+W reads "Close
        // Ctrl+W"; items without a shortcut keep their bare title, ellipsis included.
        if (!action->shortcut().isEmpty()) entry += QStringLiteral("  ") + action->shortcut().toString();
        out.push_back(entry.toStdString());
    }
    return out;
}

// Only this menu's own actions are searched, not its submenus; the first exact text match wins,
// and nullptr comes back when none matches.
QAction* item(const QMenu& menu, const QString& title) {
    for (QAction* action : menu.actions()) {
        if (action->text() == title) return action;
    }
    return nullptr;
}

// Hidden windows are counted too, so a closed window still counts until it is destroyed; tests
// therefore wait for the count with spinUntil.
int settingsWindowsAlive() {
    int n = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<SettingsWindow*>(widget) != nullptr) ++n;
    }
    return n;
}

// Reads the shared AppActivation's set of open app windows, which the controller keeps apart from
// the window object itself.
bool settingsCountsAsOpen() { return AppActivation::shared().openAppWindows.contains(AppWindow::settings); }

}  // namespace

struct ControllerMenus : ControllerFixture {
    // Handed to CountingUpdater by address; cases that run several times reset it themselves.
    int updateChecks = 0;

    // A controller whose updater counts its checks.
    void startWithUpdater() {
        // The updater goes into the environment before started, so the menus built at start see it
        // and show the update item.
        make([this](AppController::Environment& e) { e.updater = std::make_unique<CountingUpdater>(&updateChecks); });
        started();
    }

    // Searches the top-level actions of the main menu for one with this title that carries a
    // submenu.
    QMenu& menuNamed(const QString& title) {
        for (QAction* top : controller->mainMenu->actions()) {
            if (top->text() == title && top->menu() != nullptr) return *top->menu();
        }
        ADD_FAILURE() << "no menu " << title.toStdString();
        // On a miss the failure is recorded without aborting, and a shared empty menu is returned
        // so the caller never dereferences null.
        static QMenu none;
        return none;
    }
    QMenu& applicationMenu() { return menuNamed(QStringLiteral("Telvane")); }
    // The tray's menu as a right click opens it.
    QMenu& openStatusMenu() {
        // Emitting aboutToShow runs what opening the menu by a right click runs, including the
        // rebuild of its items.
        QMenu& menu = *controller->trayChrome.statusItem->contextMenu();
        emit menu.aboutToShow();
        return menu;
    }
    // An update downloaded while the panel is open waits for a quiet moment.
    void holdUpdate(int* installs) {
        // The panel is made visible first, so the downloaded update is held rather than installed
        // at once.
        controller->model.setTrayVisible(true);
        controller->updates().installer().hold("2.0", [installs] { ++*installs; });
        // An ASSERT in a void helper only returns from the helper, so callers that need the hold
        // use ASSERT_NO_FATAL_FAILURE or go on regardless.
        ASSERT_TRUE(controller->updates().installer().hasPending());
    }
};

// The windows really show (offscreen), so which window is in front counts.
struct ControllerMenusShown : ControllerMenus {
    // Starts the controller here with showsWindows on, so every test of this fixture begins with a
    // started controller whose windows appear offscreen.
    void SetUp() override {
        make([](AppController::Environment& e) { e.showsWindows = true; });
        started();
    }
};

// ---- The main menu ----

TEST_F(ControllerMenus, TheMainMenuHasTheApplicationEditAndWindowMenus) {
    startWithUpdater();
    ASSERT_TRUE(controller->mainMenu);
    std::vector<std::string> titles;
    for (const QAction* top : controller->mainMenu->actions()) titles.push_back(top->text().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"Telvane", "Edit", "Window"}));

    EXPECT_EQ(entries(applicationMenu()),
              (std::vector<std::string>{"Settings\u2026  Ctrl+,", "Check for Updates\u2026", "-",
                                        "Clear Alerts  Ctrl+K", "-", "Quit Telvane  Ctrl+Q"}));
    EXPECT_EQ(entries(menuNamed(QStringLiteral("Edit"))),
              (std::vector<std::string>{"Undo  Ctrl+Z", "Redo  Ctrl+Shift+Z", "-", "Cut  Ctrl+X", "Copy  Ctrl+C",
                                        "Paste  Ctrl+V", "Select All  Ctrl+A"}));
    EXPECT_EQ(entries(menuNamed(QStringLiteral("Window"))), (std::vector<std::string>{"Close  Ctrl+W"}));
}

TEST_F(ControllerMenus, WithoutAnUpdaterNeitherMenuHasAnUpdateItem) {
    make();
    // The updater controller is dropped between make and started, so both menus are built without
    // one; the status menu then has six entries.
    controller->updaterController.reset();
    started();
    EXPECT_EQ(
        entries(applicationMenu()),
        (std::vector<std::string>{"Settings\u2026  Ctrl+,", "-", "Clear Alerts  Ctrl+K", "-", "Quit Telvane  Ctrl+Q"}));
    EXPECT_EQ(entries(openStatusMenu()),
              (std::vector<std::string>{"Clear Alerts", "Settings\u2026", "Saved Videos\u2026", "Run Setup\u2026", "-",
                                        "Quit Telvane"}));
}

TEST_F(ControllerMenus, CheckForUpdatesAnswersThatTheDistributionUpdatesTheProgram) {
    // With the default environment, the updater is the distribution's.
    started();  // with the distribution's updater
    QAction* check = item(openStatusMenu(), QStringLiteral("Check for Updates\u2026"));
    ASSERT_NE(check, nullptr);
    check->trigger();
    // Looks for a visible message box titled "Software Update"; the typed nullptr lets both
    // returns give the lambda one return type.
    const auto answer = [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box != nullptr && box->isVisible() && box->windowTitle() == "Software Update") return box;
        }
        return static_cast<QMessageBox*>(nullptr);
    };
    // The box may appear only after the trigger returns, so the loop spins until it is shown.
    ASSERT_TRUE(spinUntil([&] { return answer() != nullptr; }));
    EXPECT_EQ(answer()->text(), "Updates come from your distribution");
    answer()->close();
}

// ---- The status menu ----

TEST_F(ControllerMenus, TheStatusMenuIsBuiltAfreshEachTimeItOpens) {
    startWithUpdater();
    const std::vector<std::string> expected{"Clear Alerts",    "Settings\u2026",          "Saved Videos\u2026",
                                            "Run Setup\u2026", "Check for Updates\u2026", "-",
                                            "Quit Telvane"};
    EXPECT_EQ(entries(openStatusMenu()), expected);
    // Opened again: the same items, not twice over.
    EXPECT_EQ(entries(openStatusMenu()), expected);
    // Built on its own, it has the same items.
    std::unique_ptr<QMenu> built(controller->buildStatusMenu());
    EXPECT_EQ(entries(*built), expected);
}

// ---- The update item ----

TEST_F(ControllerMenus, TheUpdateItemSaysWhetherAnUpdateWaits) {
    startWithUpdater();
    int installs = 0;
    holdUpdate(&installs);
    // The application menu's item follows the updater when the menu opens.
    QMenu& app = applicationMenu();
    emit app.aboutToShow();
    // Index 1 is the slot after Settings…, which the update item holds whichever text it shows.
    EXPECT_EQ(app.actions().at(1)->text(), QStringLiteral("Install Update\u2026"));
    EXPECT_NE(item(openStatusMenu(), QStringLiteral("Install Update\u2026")), nullptr);

    // Discarding drops the held update without running its install callback, so installs stays at
    // zero.
    controller->updates().installer().discard();
    emit app.aboutToShow();
    EXPECT_EQ(app.actions().at(1)->text(), QStringLiteral("Check for Updates\u2026"));
    EXPECT_NE(item(openStatusMenu(), QStringLiteral("Check for Updates\u2026")), nullptr);
    EXPECT_EQ(installs, 0);
}

TEST_F(ControllerMenus, TheUpdateItemInstallsAWaitingUpdateAfterAskingElseChecks) {
    startWithUpdater();
    int questions = 0;
    // Stands in for the confirmation dialog: it counts the question and answers yes at once, so
    // nothing blocks.
    controller->updates().confirmInstall = [&](QWidget*, UpdaterParts::Completion completion) {
        ++questions;
        completion(true);
    };
    struct Case {
        bool waiting;
        bool fromStatusMenu;
    };
    // Every combination of an update waiting or not, triggered from the main menu or the status
    // menu.
    for (const Case c : {Case{false, false}, Case{false, true}, Case{true, false}, Case{true, true}}) {
        SCOPED_TRACE(std::string(c.waiting ? "waiting" : "none waiting") +
                     (c.fromStatusMenu ? ", status menu" : ", main menu"));
        questions = 0;
        updateChecks = 0;
        int installs = 0;
        if (c.waiting) holdUpdate(&installs);
        QMenu& menu = c.fromStatusMenu ? openStatusMenu() : applicationMenu();
        // openStatusMenu already emits aboutToShow; the application menu needs it sent here so its
        // item follows the updater.
        if (!c.fromStatusMenu) emit menu.aboutToShow();
        QAction* update =
            item(menu, c.waiting ? QStringLiteral("Install Update\u2026") : QStringLiteral("Check for Updates\u2026"));
        ASSERT_NE(update, nullptr);
        update->trigger();
        // The install or the check may land on a later turn of the loop, so the case waits until
        // either has been counted.
        ASSERT_TRUE(spinUntil([&] { return installs + updateChecks > 0; }));
        EXPECT_EQ(questions, c.waiting ? 1 : 0);
        EXPECT_EQ(installs, c.waiting ? 1 : 0);
        EXPECT_EQ(updateChecks, c.waiting ? 0 : 1);
        // Hides the panel again, so the next case starts without a held update pending on a
        // visible panel.
        controller->model.setTrayVisible(false);
    }
}

// ---- The settings window ----

TEST_F(ControllerMenus, TheSettingsWindowIsBuiltOnceAndCountsAsOpenUntilItCloses) {
    started();
    ASSERT_FALSE(settingsCountsAsOpen());
    // Three opens in a row must reuse the one window rather than build a new one each time.
    for (int i = 0; i < 3; ++i) controller->openSettingsWindow();
    ASSERT_TRUE(controller->settingsWindow);
    EXPECT_EQ(settingsWindowsAlive(), 1);
    EXPECT_TRUE(settingsCountsAsOpen());
    // The window carries the main menu.
    EXPECT_EQ(controller->settingsWindow->findChild<QMenuBar*>(), controller->mainMenu.data());
    // The window opens at 760 by 560.
    EXPECT_EQ(controller->settingsWindow->size(), QSize(760, 560));

    controller->closeSettingsWindow();
    EXPECT_FALSE(controller->settingsWindow);
    EXPECT_FALSE(settingsCountsAsOpen());
    ASSERT_TRUE(spinUntil([] { return settingsWindowsAlive() == 0; }));

    // The next open builds a fresh window, with a menu again.
    controller->openSettingsWindow();
    ASSERT_TRUE(controller->settingsWindow);
    EXPECT_EQ(settingsWindowsAlive(), 1);
    EXPECT_TRUE(settingsCountsAsOpen());
    // The menu lives on after the first window is destroyed, and the fresh window carries it
    // again.
    ASSERT_TRUE(controller->mainMenu);
    EXPECT_EQ(controller->settingsWindow->findChild<QMenuBar*>(), controller->mainMenu.data());
    controller->closeSettingsWindow();
    EXPECT_FALSE(settingsCountsAsOpen());
}

TEST_F(ControllerMenusShown, OpeningTheSettingsWindowHidesThePanel) {
    // Presenting the tray shows the panel and installs the click monitors that opening the
    // settings window must tear down.
    controller->presentTray();
    ASSERT_TRUE(controller->tray->isVisible());
    ASSERT_TRUE(controller->trayChrome.clickMonitors);

    controller->openSettingsWindow();
    EXPECT_FALSE(controller->tray->isVisible());
    EXPECT_FALSE(controller->model.trayVisible());
    EXPECT_FALSE(controller->trayChrome.clickMonitors);
    ASSERT_TRUE(controller->settingsWindow);
    EXPECT_TRUE(controller->settingsWindow->isVisible());
    controller->closeSettingsWindow();
}

TEST_F(ControllerMenusShown, CloseClosesTheSettingsWindowOnlyWhenItIsInFront) {
    QAction* close = item(menuNamed(QStringLiteral("Window")), QStringLiteral("Close"));
    ASSERT_NE(close, nullptr);

    // Another window in front: Close leaves both alone.
    controller->openSettingsWindow();
    // A second top-level window takes the front; activation comes from the window system
    // asynchronously, hence the spin.
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(spinUntil([&] { return other.isActiveWindow(); }));
    close->trigger();
    EXPECT_TRUE(controller->settingsWindow);
    EXPECT_TRUE(other.isVisible());
    EXPECT_TRUE(settingsCountsAsOpen());

    // The settings window in front: Close closes it.
    other.hide();
    // The settings window still exists, so opening it again brings it to the front instead of
    // building another.
    controller->openSettingsWindow();
    ASSERT_TRUE(
        spinUntil([&] { return controller->settingsWindow && controller->settingsWindow->isActiveWindow(); }));
    close->trigger();
    EXPECT_FALSE(controller->settingsWindow);
    EXPECT_FALSE(settingsCountsAsOpen());
}

// ---- What the items do ----

TEST_F(ControllerMenus, TheStatusMenuItemsReachTheirActions) {
    started();
    QMenu& menu = openStatusMenu();

    // Two alerts: one shown, one waiting its turn.
    controller->toast.show(ChannelStatus(channel("first"), offline("first"), StreamPhase::live, 60, std::nullopt),
                           GroupMode::liveStreams);
    // The second alert arrives while the first is shown, so it waits in the queue and the pending
    // count is above zero.
    controller->toast.show(ChannelStatus(channel("second"), offline("second"), StreamPhase::live, 60, std::nullopt),
                           GroupMode::liveStreams);
    ASSERT_GT(controller->toast.pendingCount(), 0u);
    item(menu, QStringLiteral("Clear Alerts"))->trigger();
    EXPECT_EQ(controller->toast.pendingCount(), 0u);

    item(menu, QStringLiteral("Settings\u2026"))->trigger();
    EXPECT_TRUE(controller->settingsWindow);
    // Closed again so the later items act with no settings window open.
    controller->closeSettingsWindow();

    item(menu, QStringLiteral("Saved Videos\u2026"))->trigger();
    EXPECT_TRUE(controller->savedVideosWindow);

    item(menu, QStringLiteral("Run Setup\u2026"))->trigger();
    EXPECT_TRUE(controller->setupWindow);

    item(menu, QStringLiteral("Quit Telvane"))->trigger();
    EXPECT_TRUE(controller->didShutDown);
    // The fixture counts terminations; the request arrives asynchronously, so the test waits for
    // exactly one.
    EXPECT_TRUE(spinUntil([&] { return terminations == 1; }));
}

TEST_F(ControllerMenus, TheApplicationMenuItemsReachTheirActions) {
    started();
    QMenu& app = applicationMenu();
    item(app, QStringLiteral("Settings\u2026"))->trigger();
    EXPECT_TRUE(controller->settingsWindow);
    // Its menu is the window's now; the items still act.
    item(app, QStringLiteral("Quit Telvane"))->trigger();
    EXPECT_TRUE(controller->didShutDown);
    EXPECT_FALSE(controller->settingsWindow);
    EXPECT_TRUE(spinUntil([&] { return terminations == 1; }));
}

// The distribution's packages update the program: the About pane, reached from the tray's menu and the
// sidebar, offers no automatic install and says why; an updater that installs by itself keeps the switch.
struct ControllerAboutPane : ControllerMenus {
    // true keeps the distribution's default updater; false installs a counting updater that stands
    // for one that installs by itself.
    void openFromTheMenu(bool distribution) {
        make([distribution, this](AppController::Environment& e) {
            e.showsWindows = true;
            if (!distribution) e.updater = std::make_unique<CountingUpdater>(&updateChecks);
        });
        started();
        item(openStatusMenu(), QStringLiteral("Settings\u2026"))->trigger();
        ASSERT_TRUE(controller->settingsWindow);
        // The pane's controls are found by object name only after the sidebar has switched to
        // About.
        ASSERT_TRUE(test::clickSidebarRow(*controller->settingsWindow, QStringLiteral("About")));
        automatic = controller->settingsWindow->findChild<QCheckBox*>(QStringLiteral("about.automatic"));
        why = controller->settingsWindow->findChild<QLabel*>(QStringLiteral("about.fromPackages"));
        ASSERT_NE(automatic, nullptr);
        ASSERT_NE(why, nullptr);
        EXPECT_TRUE(automatic->isVisible());
        // The label text is the same in both cases; only its visibility and the switch's enabled
        // state differ.
        EXPECT_EQ(why->text().toStdString(), UpdateCheckText::informative());
    }
    QCheckBox* automatic = nullptr;
    QLabel* why = nullptr;
};

TEST_F(ControllerAboutPane, NoAutomaticInstallWhereTheDistributionsPackagesUpdate) {
    openFromTheMenu(true);
    EXPECT_FALSE(automatic->isEnabled());
    EXPECT_TRUE(why->isVisible());
    // Clicking the disabled switch leaves it unchecked.
    test::clickButton(automatic);
    EXPECT_FALSE(automatic->isChecked());
}

TEST_F(ControllerAboutPane, AnUpdaterOfItsOwnKeepsTheSwitch) {
    openFromTheMenu(false);
    EXPECT_TRUE(automatic->isEnabled());
    EXPECT_FALSE(why->isVisible());
}

TEST_F(ControllerMenusShown, EditItemsActOnTheFocusedField) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    layout->addWidget(field);
    window.show();
    window.activateWindow();
    field->setFocus();
    // The Edit items act on the focused widget, so the test waits until the field really has
    // focus.
    ASSERT_TRUE(spinUntil([&] { return QApplication::focusWidget() == field; }));
    field->insert(QStringLiteral("hello"));

    QMenu& edit = menuNamed(QStringLiteral("Edit"));
    item(edit, QStringLiteral("Select All"))->trigger();
    EXPECT_EQ(field->selectedText(), QStringLiteral("hello"));
    // The insert was a single undo step, so one Undo empties the field and one Redo brings back
    // "hello".
    item(edit, QStringLiteral("Undo"))->trigger();
    EXPECT_EQ(field->text(), QString());
    item(edit, QStringLiteral("Redo"))->trigger();
    EXPECT_EQ(field->text(), QStringLiteral("hello"));
}
