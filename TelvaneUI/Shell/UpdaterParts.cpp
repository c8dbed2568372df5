/*
 * Links an Updater to the application's model and activation state, and decides when a held update
 * installs. The updater's callbacks hold or discard the update in the QuietUpdateInstaller and set
 * activation flags. The installer's change hook and each finished cycle copy its state into the
 * model through refreshUpdateState. Tray visibility changes, window closes and new player window
 * counts each retry installIfQuiet. Until start, refreshUpdateState reports package-managed
 * updates, no automatic updates and no last check.
 */
#include "TelvaneUI/Shell/UpdaterParts.h"

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>

#include "TelvaneUI/AppModel/AppActivation.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Shell/InstallQuestion.h"

namespace telvane {

// installer_ is declared after isQuiet_, so it is built after it and its test may read it. The
// test is false while a question is open or when isQuiet_ is empty.
UpdaterParts::UpdaterParts(AppModel& model, AppActivation& activation, std::function<bool()> isQuiet, QObject* parent)
    : QObject(parent),
      model_(model),
      activation_(activation),
      isQuiet_(std::move(isQuiet)),
      // No update installs behind an open question.
      installer_([this] { return !askingToInstall_ && isQuiet_ && isQuiet_(); }) {
    // The public default; its completion must run once, since askingToInstall_ stays true until it
    // does.
    confirmInstall = [this](QWidget* window, Completion completion) {
        InstallQuestion::confirm(activation_, window, std::move(completion));
    };
    openQuestionWindow = [] {
        // With no question open this answers null, and installOrCheckUpdate then does nothing.
        InstallQuestion* question = InstallQuestion::current();
        return question != nullptr ? static_cast<QWidget*>(question->box()) : nullptr;
    };
    installer_.onChange = [this] { refreshUpdateState(); };
    // Duplicate values of the panel's visibility are dropped.
    connect(&model_, &AppModel::trayVisibleChanged, this, [this] {
        const bool visible = model_.trayVisible();
        // lastTrayVisible_ starts empty, so the first signal always counts.
        if (lastTrayVisible_ == visible) return;
        lastTrayVisible_ = visible;
        installer_.installIfQuiet();
    });
    // Any window closing may make the moment quiet, once it is gone.
    qApp->installEventFilter(this);
}

UpdaterParts::~UpdaterParts() {
    // Cleared first so the installer cannot call refreshUpdateState while the rest of this object
    // is being destroyed.
    installer_.onChange = nullptr;
    // qApp may already be gone if this object outlives the application.
    if (qApp != nullptr) qApp->removeEventFilter(this);
}

bool UpdaterParts::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close) {
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && widget->isWindow()) {
            QMetaObject::invokeMethod(
                this, [this] { installer_.installIfQuiet(); }, Qt::QueuedConnection);
        }
    }
    // Only observes: the event is never consumed here.
    return QObject::eventFilter(watched, event);
}

void UpdaterParts::start(Updater& updater) {
    // A second call is ignored, even with another updater.
    if (updater_ != nullptr) return;
    updater_ = &updater;
    updater.start(callbacks());
    refreshUpdateState();
}

Updater::Callbacks UpdaterParts::callbacks() {
    // The callbacks may outlive this object; each checks the QPointer and does nothing once it is
    // gone.
    QPointer<UpdaterParts> self(this);
    Updater::Callbacks c;
    c.willInstallOnQuit = [self](std::string version, std::function<void()> installNow) {
        if (self) self->installer_.hold(std::move(version), std::move(installNow));
    };
    c.cycleFinished = [self] {
        if (self) self->refreshUpdateState();
    };
    c.aborted = [self] {
        if (self) self->installer_.discard();
    };
    c.showingUpdate = [self](bool showing) {
        if (!self) return;
        self->activation_.updaterShowing = showing;
        self->activation_.recompute();
    };
    c.showingAlert = [self](bool showing) {
        if (!self) return;
        if (showing) {
            self->activation_.openAppWindows.insert(AppWindow::updateAlert);
        } else {
            self->activation_.openAppWindows.erase(AppWindow::updateAlert);
        }
        self->activation_.recompute();
    };
    return c;
}

void UpdaterParts::setOpenPips(int count) {
    openPips_ = count;
    installer_.installIfQuiet();
}

void UpdaterParts::refreshUpdateState() {
    // Each setter runs only on a real change, so repeated refreshes leave the model untouched.
    const auto waiting = installer_.waitingUpdate();
    if (model_.waitingUpdate() != waiting) model_.setWaitingUpdate(waiting);
    const bool automatic = updater_ != nullptr && updater_->automaticallyChecks() && updater_->automaticallyDownloads();
    if (model_.automaticUpdates() != automatic) model_.setAutomaticUpdates(automatic);
    // With no updater yet, or one that does not install, updates count as coming from packages.
    const bool fromPackages = updater_ == nullptr || !updater_->installsUpdates();
    if (model_.updatesFromPackages() != fromPackages) model_.setUpdatesFromPackages(fromPackages);
    const auto lastCheck = updater_ != nullptr ? updater_->lastUpdateCheckDate() : std::nullopt;
    if (model_.lastUpdateCheck() != lastCheck) model_.setLastUpdateCheck(lastCheck);
}

void UpdaterParts::installOrCheckUpdate(QWidget* settingsWindow) {
    // A held update takes priority over a new check.
    if (installer_.hasPending()) {
        if (askingToInstall_) {
            QWidget* question = openQuestionWindow ? openQuestionWindow() : nullptr;
            if (question == nullptr) return;
            // The question's parent is raised first, so the question ends up above it.
            if (QWidget* parent = question->parentWidget()) {
                parent->raise();
                parent->activateWindow();
            }
            question->raise();
            question->activateWindow();
            return;
        }
        // Set before asking, so a second press while the question is open brings it forward
        // instead of asking twice.
        askingToInstall_ = true;
        QPointer<UpdaterParts> self(this);
        confirmInstall(settingsWindow, [self](bool install) {
            if (!self) return;
            self->askingToInstall_ = false;
            if (install) self->installer_.installNow();
        });
        return;
    }
    // The check waits a turn, after the model has shown it starting. The window is held weakly
    // because it may close in the meantime.
    model_.setUpdateCheckStarting(true);
    QPointer<QWidget> window(settingsWindow);
    QMetaObject::invokeMethod(
        this,
        [this, window] {
            model_.setUpdateCheckStarting(false);
            // An update held in the meantime is asked about instead. The nested call takes the
            // question branch and does not recurse again.
            if (installer_.hasPending()) {
                installOrCheckUpdate(window.data());
            } else if (updater_ != nullptr) {
                updater_->checkForUpdates();
            }
        },
        Qt::QueuedConnection);
}

}  // namespace telvane
