#pragma once

#include <cstdint>
#include <functional>

#include "TelvaneCore/Support/Date.h"

namespace telvane {

// The clock and the one-shot timers of a player window. The application
// runs them on its main thread; tests run them on a clock they move by hand.
class PipScheduler {
public:
    using Token = std::uint64_t;

    virtual ~PipScheduler() = default;

    virtual Date now() const = 0;
    // Runs `work` once, `seconds` from now, unless cancelled first. Never 0.
    virtual Token after(double seconds, std::function<void()> work) = 0;
    // Unknown or already-run tokens are ignored.
    virtual void cancel(Token token) = 0;
};

// One pending piece of work for one purpose: arming it cancels the one it
// held, and it cancels what it holds when it goes.
class PipWorkItem {
public:
    PipWorkItem() = default;
    PipWorkItem(const PipWorkItem&) = delete;
    PipWorkItem& operator=(const PipWorkItem&) = delete;
    ~PipWorkItem() { cancel(); }

    void arm(PipScheduler& scheduler, double seconds, std::function<void()> work);
    void cancel();
    bool pending() const { return token_ != 0; }

private:
    PipScheduler* scheduler_ = nullptr;
    PipScheduler::Token token_ = 0;
};

}  // namespace telvane
