#pragma once

#include <optional>
#include <string>

#include "TelvaneCore/Player/PipBridge.h"
#include "TelvaneCore/Player/PipOpenTrace.h"
#include "TelvaneCore/Player/PipScheduler.h"

namespace telvane {

// What the open sequence reads from its window and asks of it.
class PipOpenHost {
public:
    virtual ~PipOpenHost() = default;

    virtual std::string videoId() const = 0;
    // The window's volume, 0...100.
    virtual int volume() const = 0;
    // The page's last played report (for the silence backstop's line).
    virtual bool hasPlayed() const = 0;
    // Torn down or fading out to close: nothing is revealed then.
    virtual bool tornOrClosing() const = 0;
    // The video of this load is revealed: end the swap cover, drop the
    // still, refresh the stream picker and fade the web view in
    // (`PipOpen::fadeSeconds` along `PipOpen::revealControlPoints`).
    virtual void revealVideo(PipOpenTrace::RevealRoute route) = 0;
    // Whether the side column is still wanted, and opening it.
    virtual bool sideColumnOpen() const = 0;
    virtual void openChatDrawer() = 0;
};

// One window's open sequence, run anew by every load: hidden and waiting for
// "ready"; muted at "ready" with the silence backstop armed; settling after
// the first frame; revealed with the volume ramped up from silence; then
// revealed. The trace of the open in progress writes the "open:" lines.
class PipOpenState {
public:
    PipOpenState(PipScheduler& scheduler, PipBridge& bridge, PipOpenHost& host)
        : scheduler_(scheduler), bridge_(bridge), host_(host) {}
    PipOpenState(const PipOpenState&) = delete;
    PipOpenState& operator=(const PipOpenState&) = delete;

    bool revealed() const { return revealed_; }
    // Muted at "ready" and not brought back yet.
    bool ramping() const { return ramping_; }
    const std::optional<PipOpenTrace>& trace() const { return trace_; }
    bool settlePending() const { return settle_.pending(); }
    bool backstopPending() const { return backstop_.pending(); }
    bool deadlinePending() const { return deadline_.pending(); }
    bool quietPagePending() const { return quiet_.pending(); }

    // Set by a caller that switches the window's video for the length of the call.
    std::optional<PipOpenTrace::Source> pendingSource;
    // The side column was wanted before the reveal: it opens at the reveal.
    bool chatAwaitsReveal = false;

    void markRequested(PipOpenTrace trace);
    void markStage(PipOpenTrace::Stage stage);
    // The page finished loading: a page that then posts nothing at all (its
    // scripts did not run) is revealed as it is rather than left invisible.
    void pageLoaded();
    // The page posted "ready": mute it and arm the silence backstop.
    void pageReady();
    // The first frame of a site page while hidden: reveal 0.5 s later unless settled first.
    void scheduleSettle();
    // The page stopped playing before the reveal.
    void cancelSettle();
    void revealWithRamp(PipOpenTrace::RevealRoute route);
    void reveal(PipOpenTrace::RevealRoute route);
    // Brings the volume ramp to an end: a close, or the user's own volume.
    void endRamp();
    // For a new load or the tear-down; the trace, the pending source and the
    // chat flag stay.
    void cancelOpenWork();

private:
    void silenceBackstop();
    void quietPageBackstop();

    PipScheduler& scheduler_;
    PipBridge& bridge_;
    PipOpenHost& host_;
    bool revealed_ = false;
    bool ramping_ = false;
    std::optional<PipOpenTrace> trace_;
    PipWorkItem settle_;
    PipWorkItem deadline_;
    PipWorkItem backstop_;
    PipWorkItem quiet_;
};

}  // namespace telvane
