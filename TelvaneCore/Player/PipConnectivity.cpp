/*
 * Turns network-path reports and the page's stall reports into two timed actions on the window's
 * scheduler. The stall watchdog shows the network card when a stall lasts the grace with the path
 * down. The reconnect reload waits for a returning path to settle. The path, the stalled flag, the
 * stall's start and the reload count live in the shared PlayerState.
 */
#include "TelvaneCore/Player/PipConnectivity.h"

#include <algorithm>
#include <utility>

#include "TelvaneCore/Player/PipReconnect.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

namespace {

// As the path is written in the stall line: Optional(true), Optional(false) or nil.
std::string pathText(std::optional<bool> online) {
    if (!online) return "nil";
    return *online ? "Optional(true)" : "Optional(false)";
}

}  // namespace

void PipConnectivity::networkPathChanged(bool online) {
    // `previous` is empty before the first report, which tells a first report apart from a change
    // from down to up.
    const std::optional<bool> previous = state_.pathOnline;
    state_.pathOnline = online;
    // Asked with the state before this report.
    const auto action = PipReconnect::actionOnPath(online, previous, state_.stalled, state_.failure());
    // An online report ends any pending watchdog, whatever the action.
    if (online) stallWatchdog_.cancel();
    switch (action) {
        case PipReconnect::Action::reload: return scheduleReconnect();
        case PipReconnect::Action::armStallWatchdog: return armStallWatchdog();
        case PipReconnect::Action::none:
            // The live chat is reloaded after the settle even when the page needs nothing.
            if (online && previous == false && PipReconnect::reloadsChat(host_.chatMode())) scheduleReconnect();
            return;
    }
}

void PipConnectivity::scheduleReconnect() {
    TelLog::network().notice("reconnect: path back for {}, waiting {:.0f}s for it to settle", host_.videoId(),
                             PipReconnect::reloadSettleSeconds);
    // Arming again starts the settle from zero.
    reconnectReload_.arm(scheduler_, PipReconnect::reloadSettleSeconds, [this] { reconnectSettled(); });
}

void PipConnectivity::reconnectSettled() {
    const auto& log = TelLog::network();
    // The page is reloaded only if it is still stalled or shows the network card; in either case,
    // the chat below is reloaded if it is a live chat.
    if (!state_.stalled && state_.failure() != PlaybackFailure::network) {
        log.notice("reconnect: {} recovered on its own before the settle, no reload", host_.videoId());
    } else {
        // The count only grows and appears in the log, numbering the reloads.
        ++state_.reconnectReloads;
        log.notice("reconnect: path settled, reloading {} (#{}, stalled={})", host_.videoId(), state_.reconnectReloads,
                   state_.stalled);
        host_.reloadAfterReconnect();
    }
    reloadChatAfterReconnect();
}

void PipConnectivity::reloadChatAfterReconnect() {
    if (host_.chatMode() != PipChatDock::Mode::liveChat) return;
    TelLog::network().notice("reconnect: reloading the live chat for {}", host_.videoId());
    host_.reloadChat();
}

void PipConnectivity::noteStall(bool stalled) {
    state_.stalled = stalled;
    const auto& log = TelLog::network();
    if (stalled) {
        // Repeated stalled reports keep the first start, so the logged length covers the whole
        // stall.
        if (state_.stallStarted) return;
        state_.stallStarted = scheduler_.now();
        log.notice("stall: {} stopped getting data (online={})", host_.videoId(), pathText(state_.pathOnline));
        // Only a path known to be down arms the watchdog here; an unknown path waits for a path
        // report.
        if (state_.pathOnline == false) armStallWatchdog();
        return;
    }
    stallWatchdog_.cancel();
    // Ending a stall clears the network card if it is up.
    noteDataFlowing();
    // exchange clears the start, so a second "not stalled" report logs no recovery.
    if (const auto started = std::exchange(state_.stallStarted, std::nullopt)) {
        log.notice("stall: {} recovered after {:.1f}s", host_.videoId(), scheduler_.now() - *started);
    }
}

void PipConnectivity::resetStall() {
    state_.stalled = false;
    state_.stallStarted.reset();
    stallWatchdog_.cancel();
}

void PipConnectivity::noteDataFlowing() {
    if (!PipReconnect::clearsCard(state_.failure())) return;
    TelLog::network().notice("card: {} is getting data again, clearing the network card", host_.videoId());
    host_.clearFailure();
}

void PipConnectivity::armStallWatchdog() {
    // It is not armed again while pending, so the grace counts from the first arm.
    if (stallWatchdog_.pending()) return;
    // Arming from a path report with no stall report yet still gives the watchdog a start.
    if (!state_.stallStarted) state_.stallStarted = scheduler_.now();
    stallWatchdog_.arm(scheduler_, PipReconnect::stallGraceSeconds, [this] { stallWatchdogFired(); });
}

double PipConnectivity::secondsSinceStall() const {
    if (!state_.stallStarted) return PipReconnect::stallGraceSeconds;
    // The watchdog fires a full grace after it was armed, and the stall began
    // no later: a wall clock set back meanwhile does not keep the card away.
    return std::max(scheduler_.now() - *state_.stallStarted, PipReconnect::stallGraceSeconds);
}

void PipConnectivity::stallWatchdogFired() {
    // A stall that ended before the watchdog fired shows nothing.
    if (!state_.stalled) return;
    const double seconds = secondsSinceStall();
    // An unknown path counts as online; only a path reported down counts as offline.
    const bool online = state_.pathOnline != false;
    if (PipReconnect::stallVerdict(seconds, online) != PipReconnect::Verdict::showNetworkFailure) return;
    TelLog::network().notice("stall: {} has had no data and no path for {:.1f}s \u2014 showing the card",
                             host_.videoId(), seconds);
    host_.showFailure(PlaybackFailure::network);
}

}  // namespace telvane
