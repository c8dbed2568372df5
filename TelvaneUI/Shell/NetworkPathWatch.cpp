// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Shell/NetworkPathWatch.h"

#include <QMetaObject>
#include <QPointer>

#include "TelvaneUI/AppModel/AppModel.h"

namespace telvane {

// The monitor is a member built from the loader, so it lives and dies with this watch.
NetworkPathWatch::NetworkPathWatch(AppModel& model, Steps steps, NetworkPathMonitor::Loader loader, QObject* parent)
    : QObject(parent), model_(model), steps_(std::move(steps)), monitor_(std::move(loader)) {}

void NetworkPathWatch::start() {
    QPointer<NetworkPathMonitor> monitor(&monitor_);
    // Replaces the default that answered true; from now on the sample is the monitor's, or false
    // once the monitor is gone.
    currentPathSatisfied = [monitor] { return monitor ? monitor->currentPathSatisfied() : false; };
    connect(&monitor_, &NetworkPathMonitor::pathChanged, this, &NetworkPathWatch::applyPathState);
    monitor_.start();
}

void NetworkPathWatch::cancel() { monitor_.cancel(); }

void NetworkPathWatch::applyPathState(bool satisfied) {
    // The transition is computed first; its flags decide which of the follow-up steps below run.
    const NetworkWatch::Change change = watch_.apply(satisfied);
    model_.setNetworkOnline(satisfied);
    TelLog::network().notice("{}", NetworkWatch::pathLine(satisfied, change.previous));
    if (steps_.setPlayersOnline) steps_.setPlayersOnline(satisfied);
    // Guard for the poll timer's action, which may fire after this watch is destroyed.
    QPointer<NetworkPathWatch> self(this);
    if (change.forgetConfirmations && steps_.forgetConfirmationsAndRefresh) {
        // Queued, so forgetting and refreshing happen on a later turn, after the menu has been
        // reapplied.
        QMetaObject::invokeMethod(
            this, [this] { steps_.forgetConfirmationsAndRefresh(); }, Qt::QueuedConnection);
    }
    // The status light and texts follow at once.
    if (steps_.reapplyMenu) steps_.reapplyMenu();
    if (change.reconnectTick) {
        // A reconnect tick is queued rather than run now, and it takes the place of arming the
        // retry timer.
        QMetaObject::invokeMethod(this, &NetworkPathWatch::tickAfterReconnect, Qt::QueuedConnection);
    } else if (change.armOfflineRetry && steps_.armPollTimer) {
        steps_.armPollTimer(NetworkWatch::offlineRetryInterval, [self] {
            if (self) self->offlineRetry();
        });
    }
}

void NetworkPathWatch::offlineRetry() {
    const bool sample = currentPathSatisfied ? currentPathSatisfied() : false;
    // Read before the sample is applied, so the retry can compare the old path with the new one.
    const std::optional<bool> previous = watch_.pathSatisfied;
    TelLog::network().notice("{}", NetworkWatch::retryLine(sample));
    applyPathState(sample);
    if (NetworkWatch::retryRunsReconnect(sample, previous)) tickAfterReconnect();
}

void NetworkPathWatch::tickAfterReconnect() {
    const bool scrape = watch_.takeReconnectScrape(steps_.now());
    if (steps_.forcedTick) steps_.forcedTick(scrape);
}

}  // namespace telvane
