#pragma once

#include <functional>

#include <QObject>

#include "TelvaneCore/Shell/NetworkWatch.h"
#include "TelvaneUI/Shell/NetworkPathMonitor.h"

namespace telvane {

class AppModel;

// Follows the network path for the application: publishes it to the model
// and the players, forgets live confirmations when it drops, retries every
// minute while it stays down and runs one forced tick when it comes back.
// The owner supplies the steps it carries out; main thread only.
class NetworkPathWatch : public QObject {
    Q_OBJECT

public:
    struct Steps {
        std::function<void(bool online)> setPlayersOnline;
        std::function<void()> forgetConfirmationsAndRefresh;
        std::function<void()> reapplyMenu;
        // A forced tick with discovery; `pageScrape` as the reconnect allows.
        std::function<void(bool pageScrape)> forcedTick;
        // Replaces the poll timer.
        std::function<void(double seconds, std::function<void()> action)> armPollTimer;
        std::function<Date()> now = [] { return Date::now(); };
    };

    NetworkPathWatch(AppModel& model, Steps steps,
                     NetworkPathMonitor::Loader loader = NetworkPathMonitor::defaultLoader(),
                     QObject* parent = nullptr);

    void start();
    void cancel();

    void applyPathState(bool satisfied);
    void offlineRetry();
    void tickAfterReconnect();

    const NetworkWatch& state() const { return watch_; }
    // Samples the path now: true until the watch starts.
    std::function<bool()> currentPathSatisfied = [] { return true; };

private:
    AppModel& model_;
    Steps steps_;
    NetworkPathMonitor monitor_;
    NetworkWatch watch_;
};

}  // namespace telvane
