#pragma once

#include <QObject>
#include <QThread>
#include <QTimer>

#include <cstdint>
#include <functional>

#include "TelvaneCore/Player/PipProcessUsage.h"
#include "TelvaneCore/Player/ProcessUsageProbe.h"

namespace telvane {

// Once a second while it runs, reads the program's processor time, memory
// and GPU load (the program and the processes it started, the web engine's
// among them) on a thread of its own, and hands each reading to its owner on
// the main thread. The owner's test `shouldSample` may skip timed readings
// (a window not on screen); the reading at start is always taken.
class ProcessUsageSampler : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(const PipProcessUsage&)>;
    using Clock = std::function<std::uint64_t()>;  // monotonic nanoseconds, asked on the sampler's thread

    static constexpr int intervalMs = 1000;

    explicit ProcessUsageSampler(ProcessUsageProbe probe = ProcessUsageProbe(), Clock clock = {},
                                 QObject* parent = nullptr);
    ~ProcessUsageSampler() override;

    std::function<bool()> shouldSample;

    // Stops, keeps the handler, and takes a reading at once; then one a second.
    void start(Handler handler);
    // No more readings reach the old handler; the next start begins afresh.
    void stop();
    bool isRunning() const { return timer_.isActive(); }

    // What the timer does each second.
    void tick();

private:
    void request();

    QThread thread_;
    QObject* worker_ = nullptr;
    ProcessUsageProbe probe_;  // touched on the sampler's thread only
    Clock clock_;
    QTimer timer_;
    Handler handler_;
};

}  // namespace telvane
