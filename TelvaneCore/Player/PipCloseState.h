#pragma once

#include <optional>
#include <string>

#include "TelvaneCore/Player/PipBridge.h"
#include "TelvaneCore/Player/PipClose.h"
#include "TelvaneCore/Player/PipScheduler.h"

namespace telvane {

// What closing asks of its window.
class PipCloseHost {
public:
    virtual ~PipCloseHost() = default;

    virtual std::string videoId() const = 0;
    // Ends the open sequence's volume ramp.
    virtual void endRamp() = 0;
    // Hands the window's preferences over now.
    virtual void flushPrefs() = 0;
    // Tells the owner the window is gone; called at most once.
    virtual void reportClosed(const std::string& videoId) = 0;
    virtual bool hasPanel() const = 0;
    // Fades the window and its child panels out (`PipClose::fadeSeconds` along
    // `PipClose::fadeControlPoints`), then calls `fadeFinished()`.
    virtual void fadeOutWindow() = 0;
    // Releases everything; run exactly once.
    virtual void tearDown() = 0;
};

// A window's close: one way, run once, for the first reason given. It either
// fades the sound and the window out and tears down when the fade ends or
// the deadline passes, whichever comes first, or tears down at once.
class PipCloseState {
public:
    PipCloseState(PipScheduler& scheduler, PipBridge& bridge, PipCloseHost& host)
        : scheduler_(scheduler), bridge_(bridge), host_(host) {}
    PipCloseState(const PipCloseState&) = delete;
    PipCloseState& operator=(const PipCloseState&) = delete;

    // The window is closing; never cleared.
    bool fading() const { return fading_; }
    bool torn() const { return torn_; }
    bool deadlinePending() const { return deadline_.pending(); }

    // False when the window is already closing or torn down.
    bool close(bool animated, PipClose::Reason reason);
    // The close line; the quit logs it before its tear-down.
    void logClose(PipClose::Reason reason) const;
    static std::string closeLine(const std::string& videoId, PipClose::Reason reason);
    // The window's fade ended.
    void fadeFinished() { tearDown(); }
    // Runs the host's tear-down the first time only; true then.
    bool tearDown();

private:
    PipScheduler& scheduler_;
    PipBridge& bridge_;
    PipCloseHost& host_;
    bool fading_ = false;
    bool torn_ = false;
    PipWorkItem deadline_;
};

}  // namespace telvane
