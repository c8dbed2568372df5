/*
 * Starts the updater and answers its question of whether now is a quiet moment for an install: no
 * open player windows, the panel hidden, setup and other windows closed. The other methods pass
 * straight through to the updater parts.
 */
#include <QApplication>
#include <QWidget>

#include "TelvaneCore/Shell/QuietMoment.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Onboarding/YouTubeSignInWindow.h"
#include "TelvaneUI/Player/PlayerController.h"
#include "TelvaneUI/Shell/AppController.h"
#include "TelvaneUI/Shell/UpdaterParts.h"

namespace telvane {

// A second call, or no updater controller, returns at once.
void AppController::startUpdater() {
    if (updaterStarted || !updaterController) return;
    std::weak_ptr<AppController> weak = weak_from_this();
    // The player's window count makes the moment quiet or not.
    player.onOpenPipCountChanged = [weak](int count) {
        if (auto self = weak.lock()) self->updates().setOpenPips(count);
    };
    updates().start(*updaterController);
    updaterStarted = true;
    refreshUpdateState();
}

bool AppController::isQuietForUpdate() const {
    // After shutdown, or before the updater parts exist, the moment is never quiet.
    if (didShutDown || !updates_) return false;
    const bool setupOpen = setupWindow && setupWindow->isVisible();
    const bool otherWindowsOpen = settingsWindow || savedVideosWindow || QApplication::activeModalWidget() != nullptr ||
                                  (signInObject && signInObject->isVisible());
    // Even a quiet moment counts as busy while the updater is asking to install.
    return QuietMoment::isQuiet(updates_->openPips(), model.trayVisible(), setupOpen, otherWindowsOpen) &&
           !updates_->askingToInstall();
}

void AppController::installOrCheckUpdate() { updates().installOrCheckUpdate(settingsWindow); }

void AppController::refreshUpdateState() { updates().refreshUpdateState(); }

void AppController::installWaitingUpdate() { updates().installer().installNow(); }

}  // namespace telvane
