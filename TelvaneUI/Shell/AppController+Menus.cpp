/*
 * Builds the application menu bar and the tray's context menu. Each action reaches the controller
 * through a weak pointer, so a click after the controller is gone does nothing. The Edit items
 * call the focused widget's own slot by name. The update item is found by its object name, and its
 * title comes from updateItemTitle, which asks whether an update is pending.
 */
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSystemTrayIcon>

#include "TelvaneCore/Support/AppIdentity.h"
#include "TelvaneUI/Shell/AppController.h"
#include "TelvaneUI/Shell/Updater.h"
#include "TelvaneUI/Shell/UpdaterParts.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

// The object name that lets configureUpdateItem find the update item among the menu's actions.
constexpr const char* updateItemName = "updates";

QString quitTitle() { return QStringLiteral("Quit ") + toQString(AppIdentity::productName); }

// The focused text field's own editing command, as a first responder would take it.
void sendToFocus(const char* slot) {
    // Only a focused widget receives the call. The slot is looked up by name at run time.
    if (QWidget* focus = QApplication::focusWidget()) QMetaObject::invokeMethod(focus, slot);
}

}  // namespace

QMenuBar* AppController::buildMainMenu() {
    auto* bar = new QMenuBar;
    std::weak_ptr<AppController> weak = weak_from_this();
    // Turns a member function into a click handler that locks the weak pointer first.
    const auto on = [weak](void (AppController::*action)()) {
        return [weak, action] {
            if (auto self = weak.lock()) ((*self).*action)();
        };
    };

    QMenu* app = bar->addMenu(toQString(AppIdentity::productName));
    QAction* settings = app->addAction(QStringLiteral("Settings\u2026"), this, on(&AppController::openSettingsWindow));
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    if (updaterController) {
        // The item starts without text; configureUpdateItem gives it one.
        QAction* update = app->addAction(QString(), this, [this] { installUpdateFromMenu(); });
        update->setObjectName(QLatin1String(updateItemName));
    }
    app->addSeparator();
    app->addAction(QStringLiteral("Clear Alerts"), this, on(&AppController::clearAlerts))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    app->addSeparator();
    app->addAction(quitTitle(), this, on(&AppController::quitApp))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    // The update item follows the updater each time the menu opens.
    const auto configureUpdateItem = [this, app] {
        for (QAction* action : app->actions()) {
            if (action->objectName() != QLatin1String(updateItemName)) continue;
            action->setText(updateItemTitle());
            break;
        }
    };
    connect(app, &QMenu::aboutToShow, this, configureUpdateItem);
    // One call now gives the item a title before the menu is first opened.
    configureUpdateItem();

    QMenu* edit = bar->addMenu(QStringLiteral("Edit"));
    // A row with a null title stands for a separator.
    const struct {
        const char* title;
        QKeySequence keys;
        const char* slot;
    } editing[] = {
        {"Undo", QKeySequence(Qt::CTRL | Qt::Key_Z), "undo"},
        {"Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), "redo"},
        {nullptr, {}, nullptr},
        {"Cut", QKeySequence(Qt::CTRL | Qt::Key_X), "cut"},
        {"Copy", QKeySequence(Qt::CTRL | Qt::Key_C), "copy"},
        {"Paste", QKeySequence(Qt::CTRL | Qt::Key_V), "paste"},
        {"Select All", QKeySequence(Qt::CTRL | Qt::Key_A), "selectAll"},
    };
    for (const auto& item : editing) {
        if (item.title == nullptr) {
            edit->addSeparator();
            continue;
        }
        // The slot names are string literals, so the captured pointer stays valid for the life of
        // the action.
        const char* slot = item.slot;
        edit->addAction(QString::fromLatin1(item.title), [slot] { sendToFocus(slot); })->setShortcut(item.keys);
    }

    QMenu* window = bar->addMenu(QStringLiteral("Window"));
    window
        ->addAction(QStringLiteral("Close"), this,
                    [this] {
                        // Only the settings window closes this way, and only when it is in front.
                        if (settingsWindow && settingsWindow->isActiveWindow()) closeSettingsWindow();
                    })
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    return bar;
}

QMenu* AppController::buildStatusMenu(QMenu* into) {
    // A menu that is passed in is cleared first, so rebuilding it does not pile up duplicate
    // items.
    QMenu* menu = into != nullptr ? into : new QMenu;
    menu->clear();
    std::weak_ptr<AppController> weak = weak_from_this();
    const auto on = [weak](void (AppController::*action)()) {
        return [weak, action] {
            if (auto self = weak.lock()) ((*self).*action)();
        };
    };
    menu->addAction(QStringLiteral("Clear Alerts"), this, on(&AppController::clearAlerts));
    menu->addAction(QStringLiteral("Settings\u2026"), this, on(&AppController::openSettingsWindow));
    // The saved copies' window, which no sidebar row leads to.
    menu->addAction(QStringLiteral("Saved Videos\u2026"), this, on(&AppController::showSavedVideos));
    menu->addAction(QStringLiteral("Run Setup\u2026"), this, on(&AppController::runSetupFromMenu));
    if (updaterController) {
        QAction* update = menu->addAction(updateItemTitle(), this, on(&AppController::installUpdateFromMenu));
        update->setObjectName(QLatin1String(updateItemName));
    }
    menu->addSeparator();
    menu->addAction(quitTitle(), this, on(&AppController::quitApp));
    return menu;
}

// A pending update offers to install it; otherwise the item offers a check.
QString AppController::updateItemTitle() {
    return updates().installer().hasPending() ? QStringLiteral("Install Update\u2026")
                                              : QStringLiteral("Check for Updates\u2026");
}

void AppController::showStatusMenu() {
    if (!trayChrome.statusItem) return;
    QMenu* menu = trayChrome.statusItem->contextMenu();
    // The tray may have opened it already.
    if (menu == nullptr || menu->isVisible()) return;
    buildStatusMenu(menu);
    const QRect icon = trayChrome.statusItem->geometry();
    // When the tray gives no icon geometry, the menu opens at the cursor.
    menu->popup(icon.isEmpty() ? QCursor::pos() : icon.bottomLeft());
}

void AppController::runSetupFromMenu() { showSetupWindow(/*firstRun=*/false); }

// A pending update is installed; otherwise the updater, when there is one, checks. Without either,
// nothing happens.
void AppController::installUpdateFromMenu() {
    if (updates().installer().hasPending()) {
        installOrCheckUpdate();
    } else if (updaterController) {
        updaterController->checkForUpdates();
    }
}

}  // namespace telvane
