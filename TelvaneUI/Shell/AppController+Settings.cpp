// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <QTimer>

#include "TelvaneCore/Shell/SettingsApplication.h"
#include "TelvaneUI/Alerts/NotificationRouter.h"
#include "TelvaneUI/Alerts/ToastController.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Chat/ChatWindow.h"
#include "TelvaneUI/Player/PlayerController.h"
#include "TelvaneUI/Shell/AppController.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/Screens.h"
#include "TelvaneUI/Tray/NameStyleBox.h"

namespace telvane {

// Pushes the model's current settings into the running parts (toasts, player, notification folder,
// chat windows, name style, plugins, tray height) without writing anything to disk. It then
// records them as applied, and settingsChanged compares against that record to decide whether
// another apply is needed.
void AppController::applyRuntimeSettings() {
    // A copy: an edit to the model while this runs does not change what is handed out here.
    const AppSettings settings = model.settings();
    toast.applySettings(settings);

    player.corner = settings.toastCorner;
    player.screenPreference = settings.notificationScreen;
    player.closesWhenStreamEnds = settings.closesPipWhenStreamEnds;
    player.setShowsBufferingIndicator(settings.showBufferingIndicator);
    player.showsPlaybackStats = settings.showPlaybackStats;
    // Copies saved earlier stay in the folder with saving switched off; the setting alone decides.
    player.prefersLocalCopies = settings.prefersDownloadedCopies;

    notify.setRevealFolder(downloadsFolder());

    // These are static members, so one value serves every player and chat window, not only this
    // controller's.
    PlayerController::hardwareDecodeOnly = settings.hardwareDecodeOnly;
    PlayerController::liveRejoin = settings.liveRejoin;
    ChatWindow::preferredView = settings.chatView;
    NameStyleBox::shared().setStyle(settings.nameStyle);
    // The hook holds only a weak pointer, so a chat window that outlives the controller calls
    // nothing. A view picked in a chat window comes back through chatViewChanged and is saved like
    // any other setting edit.
    std::weak_ptr<AppController> weak = weak_from_this();
    ChatWindow::onViewChosen = [weak](ChatView view) {
        if (auto self = weak.lock()) self->chatViewChanged(view);
    };
    applyPlugins();

    model.setTrayScreenHeight(
        SettingsApplication::trayScreenHeight(settings.notificationScreen, Screens::currentScreens(),
                                              Screens::pointerLocation(), Screens::mainVisibleFrame()));
    // Recorded last, after every part has taken the values, so needsRuntimeApply compares against
    // what was actually applied.
    syncedState.appliedSettings = settings;
}

// Runs after each settings edit. Runtime parts update at once, but only when needsRuntimeApply
// sees a difference from the last apply. The disk write is left to a single-shot timer.
void AppController::settingsChanged() {
    if (SettingsApplication::needsRuntimeApply(syncedState.appliedSettings, model.settings())) applyRuntimeSettings();
    if (syncedState.pendingSettingsWrite) {
        // The timer a previous edit started is stopped so it cannot fire, and is freed on a later
        // event-loop turn.
        syncedState.pendingSettingsWrite->stop();
        syncedState.pendingSettingsWrite->deleteLater();
    }
    // Each edit starts the delay again: a burst of edits writes once.
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    // writeDelay is in seconds: 0.5 becomes 500 ms, and fractions of a millisecond are cut off by
    // the int cast.
    timer->setInterval(std::chrono::milliseconds(static_cast<int>(SettingsApplication::writeDelay * 1000)));
    connect(timer, &QTimer::timeout, this, [this, timer] {
        // A timer that a later edit or flushSettings has replaced could still deliver its timeout.
        // This pointer check lets only the current timer write.
        if (syncedState.pendingSettingsWrite != timer) return;
        syncedState.pendingSettingsWrite = nullptr;
        timer->deleteLater();
        applySettings();
    });
    syncedState.pendingSettingsWrite = timer;
    timer->start();
}

// Saves the model's settings through writeSynced and returns true only when the file was written.
bool AppController::writeSettingsNow() {
    const SettingsStore store(stateDirectory);
    const AppSettings settings = model.settings();
    switch (writeSynced(SettingsStore::filename, [&] { return store.save(settings); })) {
        case SyncedWrite::written:
            // applySettings compares against settingsOnDisk to skip a write that would change
            // nothing.
            syncedState.settingsOnDisk = settings;
            syncedState.settingsWriteFailed = false;
            return true;
        case SyncedWrite::refused:
            // Another writer changed the file: its record is adopted, if it reads.
            syncedState.settingsWriteFailed = false;
            // Dropping the recorded bytes makes adoptExternalEdits see the settings file as
            // changed, so it rereads the other writer's copy.
            syncedState.bytes.erase(std::string(SettingsStore::filename));
            adoptExternalEdits();
            return false;
        case SyncedWrite::failed:
            // The disk refused: the edit stays in memory and the record on disk
            // as it was, so the next edit or the quit writes it again.
            syncedState.settingsWriteFailed = true;
            ++syncedState.settingsWriteFailures;
            TelLog::store().error(
                "settings kept in memory after a failed write; it is tried again at the next "
                "change and at quit");
            return false;
    }
    return false;
}

// The target of the delayed write. It writes only when the model differs from the disk record.
// Before writing, adoptIfChangedUnderUs may take another machine's settings into the model, which
// is why the comparison is repeated after it.
void AppController::applySettings() {
    if (didShutDown) return;
    applyRuntimeSettings();
    if (syncedState.settingsOnDisk == model.settings()) return;
    adoptIfChangedUnderUs(SettingsStore::filename);
    if (didShutDown || syncedState.settingsOnDisk == model.settings()) return;
    if (!writeSettingsNow()) return;
    // The watcher gets the reminder lead only after a successful write.
    if (watcher) watcher->setUpcomingReminder(model.settings().upcomingReminderLeadSeconds());
}

// Queued, so applySettings runs on a later event-loop turn; the weak pointer drops the call if the
// controller is gone by then.
void AppController::applySettingsSoon() {
    std::weak_ptr<AppController> weak = weak_from_this();
    QMetaObject::invokeMethod(
        this,
        [weak] {
            if (auto self = weak.lock()) self->applySettings();
        },
        Qt::QueuedConnection);
}

void AppController::flushSettings(bool synchronously) {
    // Nothing to do when no write is waiting and the last write did not fail.
    if (!syncedState.pendingSettingsWrite && !syncedState.settingsWriteFailed) return;
    if (syncedState.pendingSettingsWrite) {
        syncedState.pendingSettingsWrite->stop();
        syncedState.pendingSettingsWrite->deleteLater();
        syncedState.pendingSettingsWrite = nullptr;
    }
    if (!synchronously) {
        applySettingsSoon();
        return;
    }
    // The synchronous path skips the runtime apply and the adoption step. writeSynced can still
    // refuse a file that changed since it was recorded, and that outcome is ignored.
    if (didShutDown || syncedState.settingsOnDisk == model.settings()) return;
    const SettingsStore store(stateDirectory);
    const AppSettings settings = model.settings();
    (void)writeSynced(SettingsStore::filename, [&] { return store.save(settings); });
}

void AppController::chatViewChanged(ChatView view) {
    // An unchanged view returns early, so a repeated pick starts no write. Otherwise the pick goes
    // through settingsChanged and is delayed and coalesced like any other edit.
    if (model.settings().chatView == view) return;
    AppSettings settings = model.settings();
    settings.chatView = view;
    model.setSettings(settings);
    settingsChanged();
}

}  // namespace telvane
