#pragma once

#include <optional>
#include <string>

#include "TelvaneCore/Model/PipChatDock.h"
#include "TelvaneCore/Player/PipScheduler.h"
#include "TelvaneCore/Player/PlaybackFailure.h"
#include "TelvaneCore/Player/PlayerState.h"

namespace telvane {

// What a window's connectivity handling asks of its window.
class PipConnectivityHost {
public:
    virtual ~PipConnectivityHost() = default;

    virtual std::string videoId() const = 0;
    virtual void showFailure(PlaybackFailure failure) = 0;
    virtual void clearFailure() = 0;
    // The card's Retry: clear the card, forget the media-error recovery, stop
    // the page, raise the swap cover and load the video again.
    virtual void reloadAfterReconnect() = 0;
    // The mode of the window's chat (docked, else parked); none without one.
    virtual std::optional<PipChatDock::Mode> chatMode() const = 0;
    // Asks that chat window to load the chat of this video again.
    virtual void reloadChat() = 0;
};

// One window's stalls and network path: the network card after a stall of
// `PipReconnect::stallGraceSeconds` with the path down, and the reload
// `PipReconnect::reloadSettleSeconds` after the path comes back. Its working
// fields live in the window's `PlayerState`; its lines go to "network".
class PipConnectivity {
public:
    PipConnectivity(PipScheduler& scheduler, PlayerState& state, PipConnectivityHost& host)
        : scheduler_(scheduler), state_(state), host_(host) {}
    PipConnectivity(const PipConnectivity&) = delete;
    PipConnectivity& operator=(const PipConnectivity&) = delete;

    bool watchdogPending() const { return stallWatchdog_.pending(); }
    bool reconnectPending() const { return reconnectReload_.pending(); }

    // A report of the network path; the same value may come again.
    void networkPathChanged(bool online);
    // The page's buffering report: waiting for data, or not any more.
    void noteStall(bool stalled);
    // The video played or a stall ended: the network card goes, no other.
    void noteDataFlowing();
    // A new load of the page: it is not stalled, and a stall of the old
    // document is no longer timed.
    void resetStall();
    void cancelStallWatchdog() { stallWatchdog_.cancel(); }
    void cancelReconnect() { reconnectReload_.cancel(); }

private:
    void scheduleReconnect();
    void reconnectSettled();
    void reloadChatAfterReconnect();
    void armStallWatchdog();
    void stallWatchdogFired();
    double secondsSinceStall() const;

    PipScheduler& scheduler_;
    PlayerState& state_;
    PipConnectivityHost& host_;
    PipWorkItem stallWatchdog_;
    PipWorkItem reconnectReload_;
};

}  // namespace telvane
