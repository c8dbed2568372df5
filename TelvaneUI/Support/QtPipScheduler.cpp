/*
 * Runs the player's delays as single-shot precise QTimers parented to the scheduler, each kept in
 * a map under an increasing token so that cancel can find it.
 */
#include "TelvaneUI/Support/QtPipScheduler.h"

#include <QTimer>

#include <cmath>

namespace telvane {

QtPipScheduler::QtPipScheduler(std::function<Date()> clock, QObject* parent)
    : QObject(parent), clock_(std::move(clock)) {}

PipScheduler::Token QtPipScheduler::after(double seconds, std::function<void()> work) {
    // Tokens start at 1 and are never reused.
    const Token token = ++last_;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, token, timer, work = std::move(work)] {
        // The entry is erased before `work` runs, so the work may schedule or cancel freely.
        timers_.erase(token);
        timer->deleteLater();
        work();
    });
    timers_.emplace(token, timer);
    // Negative delays clamp to zero, and the value is rounded to milliseconds: 0.0004 s starts at
    // 0 ms, 1.2346 s at 1235 ms.
    timer->start(static_cast<int>(std::lround(std::max(seconds, 0.0) * 1000)));
    return token;
}

void QtPipScheduler::cancel(Token token) {
    const auto it = timers_.find(token);
    if (it == timers_.end()) return;
    it->second->stop();
    it->second->deleteLater();
    timers_.erase(it);
}

}  // namespace telvane
