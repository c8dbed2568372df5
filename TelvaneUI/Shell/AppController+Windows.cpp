// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>

#include "TelvaneUI/Alerts/NotificationRouter.h"
#include "TelvaneUI/Alerts/ToastController.h"
#include "TelvaneUI/AppModel/AppActivation.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Settings/SettingsWindow.h"
#include "TelvaneUI/Shell/AppController.h"
#include "TelvaneUI/Shell/UpdaterParts.h"
#include "TelvaneUI/Tray/TrayPanel.h"

namespace telvane {

void AppController::openSettingsWindow() {
    hideTray();
    refreshQuotaSummary();
    refreshUpdateState();
    if (settingsWindow) {
        settingsWindow->show();
        settingsWindow->raise();
        settingsWindow->activateWindow();
        return;
    }
    AppActivation::shared().openAppWindows.insert(AppWindow::settings);
    AppActivation::shared().recompute();
    if (!mainMenu) mainMenu = buildMainMenu();
    auto* window = new SettingsWindow(model, defaults.get(), mainMenu);
    std::weak_ptr<AppController> weak = weak_from_this();
    window->onClose = [weak] {
        if (auto self = weak.lock()) self->settingsWindowWillClose();
    };
    // Centred on the screen it opens on.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
    settingsWindow = window;
    if (environment_.showsWindows) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void AppController::closeSettingsWindow() {
    if (settingsWindow) settingsWindow->close();
}

void AppController::settingsWindowWillClose() {
    QWidget* window = settingsWindow;
    if (window == nullptr) return;
    // A question open on the window ends first, as if aborted.
    for (QDialog* sheet : window->findChildren<QDialog*>()) {
        if (sheet->isVisible()) sheet->reject();
    }
    if (auto* frame = qobject_cast<SettingsWindow*>(window)) frame->onClose = nullptr;
    AppActivation::shared().openAppWindows.erase(AppWindow::settings);
    AppActivation::shared().recompute();
    // Edits made just before closing are written now, not 0.4 s later.
    if (syncedState.pendingSettingsWrite) {
        syncedState.pendingSettingsWrite->stop();
        syncedState.pendingSettingsWrite->deleteLater();
        syncedState.pendingSettingsWrite = nullptr;
        applySettingsSoon();
    }
    window->deleteLater();
    settingsWindow = nullptr;
}

void AppController::clearAlerts() {
    toast.clearAll();
    notify.removeAllNotifications();
}

QList<QWidget*> AppController::shownWindows() const {
    QList<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget == tray || !widget->isVisible() || widget->windowHandle() == nullptr) continue;
        // Players, toasts, the bars beside players and menus are not windows of their
        // own, nor is the status icon that a tray holds (no window manager frames it).
        const Qt::WindowType type = widget->windowType();
        if (widget->windowFlags().testFlag(Qt::BypassWindowManagerHint)) continue;
        if (type == Qt::Window || type == Qt::Dialog) windows.append(widget);
    }
    // The platform's windows are listed in the order they were made.
    const QWindowList made = QGuiApplication::topLevelWindows();
    std::ranges::sort(windows, {}, [&made](const QWidget* widget) { return made.indexOf(widget->windowHandle()); });
    return windows;
}

void AppController::applicationShouldHandleReopen() {
    // Without a tray a second start is the way to the panel.
    if (!trayChrome.trayHost && tray) {
        showTray();
        tray->raise();
        tray->activateWindow();
        return;
    }
    // The program's windows come forward, the players above them; with none, the panel opens.
    const QList<QWidget*> windows = shownWindows();
    if (windows.isEmpty() && AppActivation::shared().panels().isEmpty()) {
        TelLog::app().notice("reopen: no window is open; the panel opens");
        if (tray && tray->isVisible()) {
            tray->raise();
        } else {
            showTray();
        }
        return;
    }
    TelLog::app().notice("reopen: {} windows come forward", windows.size());
    // The oldest first, so the newest ends in front and takes the keyboard.
    for (QWidget* window : windows) {
        if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
    }
    AppActivation::shared().raisePanels();
    if (!windows.isEmpty()) windows.back()->activateWindow();
}

UpdaterParts& AppController::updates() {
    if (!updates_) {
        std::weak_ptr<AppController> weak = weak_from_this();
        updates_ = std::make_unique<UpdaterParts>(model, AppActivation::shared(), [weak] {
            auto self = weak.lock();
            return self && self->isQuietForUpdate();
        });
    }
    return *updates_;
}

}  // namespace telvane
