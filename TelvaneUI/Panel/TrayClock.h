#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "TelvaneCore/Support/Date.h"

namespace telvane {

// A clock that publishes the time while something on screen counts, with a
// chain of one-shot timers whose spacing the owner's cadence picks each
// time. Idle until scheduled; a stop makes a tick already under way a no-op.
class TrayClock : public QObject {
    Q_OBJECT
    Q_PROPERTY(double now READ nowSeconds NOTIFY nowChanged)

public:
    static constexpr double shortestInterval = 0.05;
    static constexpr double longestTolerance = 0.1;

    explicit TrayClock(std::function<Date()> clock = [] { return Date::now(); }, QObject* parent = nullptr);

    Date now() const { return now_; }
    double nowSeconds() const { return now_.secondsSinceReferenceDate; }
    void setNow(Date now);

    // Seconds from a time to the next tick; none: every second.
    std::function<double(Date)> cadence;

    void schedule();
    void stop();
    bool isRunning() const { return timer_ != nullptr; }
    int generation() const { return generation_; }

    // The interval a cadence answer gives, and the timer's tolerance for it.
    static double interval(double answer);
    static double tolerance(double interval);

signals:
    void nowChanged();

private:
    void tick(int generation);

    std::function<Date()> clock_;
    Date now_;
    QPointer<QTimer> timer_;
    int generation_ = 0;
};

}  // namespace telvane
