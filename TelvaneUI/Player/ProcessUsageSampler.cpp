/*
 * Samples process usage on a low-priority thread of its own. Both start and each timer tick post a
 * request to a worker object living on that thread. The worker reads the probe with the clock and
 * posts the reading back to the sampler, which hands it to the current handler. The probe is
 * touched only on the worker thread, including its reset on stop, and the handler only on the GUI
 * thread.
 */
#include "TelvaneUI/Player/ProcessUsageSampler.h"

#include <chrono>

namespace telvane {

namespace {

std::uint64_t steadyNanos() {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

}  // namespace

ProcessUsageSampler::ProcessUsageSampler(ProcessUsageProbe probe, Clock clock, QObject* parent)
    : QObject(parent), worker_(new QObject), probe_(std::move(probe)), clock_(clock ? std::move(clock) : steadyNanos) {
    thread_.setObjectName(QStringLiteral("telvane.usage"));
    worker_->moveToThread(&thread_);
    thread_.start(QThread::LowPriority);
    timer_.setInterval(intervalMs);
    // A once-a-second reading tolerates a coarse timer's slack.
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, &ProcessUsageSampler::tick);
}

ProcessUsageSampler::~ProcessUsageSampler() {
    timer_.stop();
    // A reading under way finishes before the probe goes; none is posted after.
    thread_.quit();
    thread_.wait();
    // The worker is deleted only once its thread has stopped running.
    delete worker_;
}

void ProcessUsageSampler::start(Handler handler) {
    stop();
    handler_ = std::move(handler);
    timer_.start();
    request();
}

void ProcessUsageSampler::stop() {
    timer_.stop();
    handler_ = nullptr;
    QMetaObject::invokeMethod(
        worker_, [this] { probe_.reset(); }, Qt::QueuedConnection);
}

void ProcessUsageSampler::tick() {
    // With shouldSample unset, every tick samples.
    if (shouldSample && !shouldSample()) return;
    request();
}

void ProcessUsageSampler::request() {
    QMetaObject::invokeMethod(
        worker_,
        [this] {
            const PipProcessUsage usage = probe_.sample(clock_);
            // Delivered on the main thread, to whichever handler is set by then.
            QMetaObject::invokeMethod(
                this,
                [this, usage] {
                    if (handler_) handler_(usage);
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

}  // namespace telvane
