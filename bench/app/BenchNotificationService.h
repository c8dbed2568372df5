#pragma once

// A desktop's notification service for the tray benchmark, on a session bus
// of the run's own: it numbers the banners, counts them and says it shows
// actions and markup. It answers on a thread of its own, as a desktop's
// service runs in a process of its own, so that its work is not counted as
// the program's stall.

#include <atomic>
#include <memory>
#include <optional>

#include <QDBusConnection>
#include <QString>
#include <QThread>

#include "TelvaneUI/Alerts/PrivateSessionBus.h"

namespace telvane::bench {

class BenchNotificationService {
public:
    BenchNotificationService();
    ~BenchNotificationService();
    BenchNotificationService(const BenchNotificationService&) = delete;
    BenchNotificationService& operator=(const BenchNotificationService&) = delete;

    // Why there is no service (no dbus-daemon), or none when it serves.
    std::optional<QString> failure() const;
    // The program's own connection to the bus.
    QDBusConnection programBus() const;
    int received() const { return received_->load(); }

private:
    test::PrivateSessionBus bus_;
    QThread thread_;
    std::shared_ptr<std::atomic<int>> received_ = std::make_shared<std::atomic<int>>(0);
    bool registered_ = false;
};

}  // namespace telvane::bench
