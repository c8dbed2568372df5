#pragma once

// The event loop's longest stall: a precise timer on the main thread fires
// every few milliseconds, and the most one firing came late past its due time
// is the longest the loop could answer nothing (a click, a D-Bus call, a
// repaint). Each firing allocates past the thread's small-block cache, as
// answering any of those would, so a lock that another thread holds on the
// main thread's malloc arena (a trim) counts too. The state files' queue is
// waited on beside the loop, so a wait for their writes is not counted as a
// stall.

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include "EventWait.h"
#include "TelvaneCore/Store/FileWriteQueue.h"

namespace telvane::bench {

// The longest the main thread may go without answering.
inline constexpr double stallGoalMs = 100;

class LoopStallProbe {
public:
    explicit LoopStallProbe(std::chrono::milliseconds period = std::chrono::milliseconds(5)) : period_(period) {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(period_);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const auto now = Clock::now();
            longest_ = std::max(longest_, now - last_ - period_);
            std::vector<char> answer(probeBytes);
            benchmark::DoNotOptimize(answer.data());
            last_ = now;
        });
    }

    void start() {
        longest_ = Clock::duration::zero();
        last_ = Clock::now();
        timer_.start();
    }

    // The longest stall since start(), in ms; the stall in progress counts too.
    double stopMs() {
        const auto now = Clock::now();
        longest_ = std::max(longest_, now - last_ - period_);
        timer_.stop();
        return std::chrono::duration<double, std::milli>(longest_).count();
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::size_t probeBytes = 4096;
    std::chrono::milliseconds period_;
    QTimer timer_;
    Clock::time_point last_;
    Clock::duration longest_{};
};

// Waits, with the event loop running, until the write queue has written what
// was queued before the call.
inline bool drainWriteQueue(EventWait& wait, std::chrono::steady_clock::duration limit) {
    QObject context;
    bool drained = false;
    std::thread flusher([&] {
        FileWriteQueue::shared().flush();
        QMetaObject::invokeMethod(&context, [&] {
            drained = true;
            wait.wake();
        });
    });
    const bool done = wait.until([&] { return drained; }, limit);
    flusher.join();
    // The wake posted by a flush that ended past the limit runs before `context` goes.
    QCoreApplication::sendPostedEvents(&context);
    return done;
}

}  // namespace telvane::bench
