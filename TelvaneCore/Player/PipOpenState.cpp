/*
 * Runs one window's open sequence on four one-shot timers: a quiet-page timer from page load, a
 * mute and silence backstop from "ready", a settle timer from the first frame, and a ramp deadline
 * from the reveal. Every path ends in reveal, which acts once per load, drops the trace and shows
 * the video. ramping_ marks a page muted at "ready"; only then does revealWithRamp fade the volume
 * back in.
 */
#include "TelvaneCore/Player/PipOpenState.h"

#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

void PipOpenState::markRequested(PipOpenTrace trace) {
    // Replacing the trace forgets its marked stages, so the new load's stages log again.
    trace_ = std::move(trace);
    TelLog::player().info("open: requested {} +{}ms via {}", host_.videoId(), trace_->elapsedMs(scheduler_.now()),
                          textOf(trace_->source));
}

void PipOpenState::markStage(PipOpenTrace::Stage stage) {
    // Reveal resets the trace, so stages that arrive after it log nothing.
    if (!trace_) return;
    if (const auto ms = trace_->mark(stage, scheduler_.now())) {
        TelLog::player().info("open: {} {} +{}ms via {}", textOf(stage), host_.videoId(), *ms, textOf(trace_->source));
    }
}

void PipOpenState::pageLoaded() {
    if (revealed_ || ramping_) return;
    quiet_.arm(scheduler_, PipOpen::quietPageSeconds, [this] { quietPageBackstop(); });
}

void PipOpenState::quietPageBackstop() {
    if (revealed_ || ramping_ || host_.tornOrClosing()) return;
    TelLog::player().notice(
        "open: the page of {} posted nothing within {:f}s of loading \u2014 its scripts did not run; revealed with "
        "the site's own player",
        host_.videoId(), PipOpen::quietPageSeconds);
    // A plain reveal: without "ready" the page was never muted, so there is no ramp to run.
    reveal(PipOpenTrace::RevealRoute::quietPageBackstop);
}

void PipOpenState::pageReady() {
    quiet_.cancel();
    ramping_ = true;
    // Muted while hidden; revealWithRamp or the silence backstop brings the volume back.
    bridge_.setVolume(0);
    backstop_.arm(scheduler_, PipOpen::silenceTimeoutSeconds, [this] { silenceBackstop(); });
}

void PipOpenState::silenceBackstop() {
    // While closing, only the mute flag clears; nothing is revealed.
    if (host_.tornOrClosing()) {
        endRamp();
        return;
    }
    TelLog::player().notice("open: silence backstop revealed {} after {:f}s with nothing settled (hasPlayed={})",
                            host_.videoId(), PipOpen::silenceTimeoutSeconds, host_.hasPlayed());
    bridge_.setVolume(host_.volume());
    endRamp();
    reveal(PipOpenTrace::RevealRoute::silenceBackstop);
}

void PipOpenState::scheduleSettle() {
    settle_.arm(scheduler_, PipOpen::settleSeconds,
                [this] { revealWithRamp(PipOpenTrace::RevealRoute::settleBackstop); });
}

void PipOpenState::cancelSettle() {
    if (revealed_) return;
    settle_.cancel();
}

void PipOpenState::revealWithRamp(PipOpenTrace::RevealRoute route) {
    if (revealed_ || host_.tornOrClosing()) return;
    reveal(route);
    if (!ramping_) return;  // never muted
    bridge_.fadeVolumeIn(PipOpen::fadeMilliseconds, host_.volume());
    // Otherwise the backstop would later jump the volume to full in the middle of the fade.
    backstop_.cancel();
    // ramping_ stays set for 0.3 + 0.1 = 0.4 s, a little past the 300 ms fade.
    deadline_.arm(scheduler_, PipOpen::fadeSeconds + PipOpen::rampGraceSeconds, [this] { endRamp(); });
}

void PipOpenState::reveal(PipOpenTrace::RevealRoute route) {
    if (revealed_) return;
    revealed_ = true;
    if (trace_) {
        TelLog::player().notice("open: REVEAL {} +{}ms route={} via {}", host_.videoId(),
                                trace_->elapsedMs(scheduler_.now()), textOf(route), textOf(trace_->source));
        trace_.reset();  // later stage marks of this load log nothing
    }
    settle_.cancel();
    quiet_.cancel();
    host_.revealVideo(route);
    // A side column asked for while hidden opens only if it is still wanted; the flag clears
    // either way.
    if (chatAwaitsReveal) {
        chatAwaitsReveal = false;
        if (host_.sideColumnOpen()) host_.openChatDrawer();
    }
}

void PipOpenState::endRamp() {
    ramping_ = false;
    deadline_.cancel();
}

void PipOpenState::cancelOpenWork() {
    settle_.cancel();
    deadline_.cancel();
    backstop_.cancel();
    quiet_.cancel();
    // The volume is left as the bridge last set it.
    revealed_ = false;
    ramping_ = false;
}

}  // namespace telvane
