/*
 * Runs delayed one-shot work with QTimer: each after() creates a single-shot precise timer owned
 * by context_ and records it in timers_ under a fresh handle. A timer leaves the map when it fires
 * or is cancelled, and the destructor deletes any left.
 */
#include "TelvaneUI/Alerts/ToastTimers.h"

#include <QTimer>

#include <cmath>

namespace telvane {

QtToastTimers::QtToastTimers() = default;

QtToastTimers::~QtToastTimers() {
    for (auto& [handle, timer] : timers_) delete timer;
}

ToastTimers::Handle QtToastTimers::after(double seconds, std::function<void()> work) {
    // Handles count up from 1 and are never reused, so a stale handle cannot cancel a newer timer.
    const Handle handle = ++last_;
    auto* timer = new QTimer(&context_);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, &context_, [this, handle, work = std::move(work)] {
        // Forget the timer before the work runs: the work may arm new ones.
        if (auto found = timers_.find(handle); found != timers_.end()) {
            found->second->deleteLater();
            timers_.erase(found);
        }
        work();
    });
    timers_[handle] = timer;
    // Negative delays become 0, and the delay is rounded to whole milliseconds: 1.2345 s becomes
    // 1235 ms.
    timer->start(static_cast<int>(std::lround(std::max(0.0, seconds) * 1000)));
    return handle;
}

// An unknown handle, whether fired, cancelled or never issued, is ignored.
void QtToastTimers::cancel(Handle handle) {
    if (auto found = timers_.find(handle); found != timers_.end()) {
        found->second->stop();
        found->second->deleteLater();
        timers_.erase(found);
    }
}

}  // namespace telvane
