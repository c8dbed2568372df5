#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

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

void AppController::applicationShouldHandleReopen() {
    // Without a tray a second start is the way to the panel.
    if (!trayChrome.trayHost && tray) {
        showTray();
        tray->raise();
        tray->activateWindow();
        return;
    }
    AppActivation::shared().raisePanels();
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
