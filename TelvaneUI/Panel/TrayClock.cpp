/*
 * Publishes a Date as the now property through a chain of single-shot QTimers: schedule arms one,
 * its timeout queues tick, and tick reads the clock, publishes and arms the next. generation_ ties
 * each queued tick to its arming, so stop, which bumps it, turns a tick still in flight into a
 * no-op.
 */
#include "TelvaneUI/Panel/TrayClock.h"

#include <algorithm>
#include <cmath>

#include <QTimer>

namespace telvane {

TrayClock::TrayClock(std::function<Date()> clock, QObject* parent)
    : QObject(parent), clock_(std::move(clock)), now_(clock_()) {}

void TrayClock::setNow(Date now) {
    if (now == now_) return;
    now_ = now;
    emit nowChanged();
}

double TrayClock::interval(double answer) {
    // A cadence answering infinity or NaN falls back to one second; anything under
    // shortestInterval is raised to it, so an answer of 0.01 gives 0.05 s, a 50 ms timer.
    if (!std::isfinite(answer)) return 1;
    return std::max(answer, shortestInterval);
}

double TrayClock::tolerance(double seconds) { return std::min(seconds / 10, longestTolerance); }

void TrayClock::schedule() {
    const double seconds = interval(cadence ? cadence(clock_()) : 1);
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    // A tolerance of 0.1 s at most: under a second Qt's precise timer, else its coarse one (5 %).
    timer->setTimerType(tolerance(seconds) < 0.05 * seconds ? Qt::PreciseTimer : Qt::CoarseTimer);
    timer->setInterval(std::chrono::milliseconds(std::llround(seconds * 1000)));
    const int armedAt = generation_;
    connect(timer, &QTimer::timeout, this, [this, timer, armedAt] {
        timer->deleteLater();
        if (timer_ == timer) timer_ = nullptr;
        // The tick's work runs on a later turn, as a task would.
        QMetaObject::invokeMethod(this, [this, armedAt] { tick(armedAt); }, Qt::QueuedConnection);
    });
    timer_ = timer;
    timer->start();
}

void TrayClock::tick(int armedAt) {
    // A stop between the timeout and this queued call has bumped generation_, so the chain ends
    // here without publishing or rearming.
    if (armedAt != generation_) return;
    setNow(clock_());
    schedule();
}

void TrayClock::stop() {
    ++generation_;
    if (timer_) {
        timer_->stop();
        timer_->deleteLater();
        timer_ = nullptr;
    }
}

}  // namespace telvane
