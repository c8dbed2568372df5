/*
 * Decides a window's reaction to network path changes and stalls as pure functions, so the caller
 * carries the previous path state and the stall time.
 */
#include "TelvaneCore/Player/PipReconnect.h"

namespace telvane {

namespace PipReconnect {

Action actionOnPath(bool nowOnline, std::optional<bool> previousOnline, bool stalled,
                    std::optional<PlaybackFailure> failure) {
    // Only an explicit earlier false counts as offline, so the first report of the path never
    // reloads.
    const bool wasOffline = previousOnline == false;
    if (nowOnline) {
        if (wasOffline && (stalled || failure == PlaybackFailure::network)) return Action::reload;
        return Action::none;
    }
    if (!wasOffline && stalled) return Action::armStallWatchdog;
    return Action::none;
}

Verdict stallVerdict(double stalledFor, bool online) {
    return stalledFor >= stallGraceSeconds && !online ? Verdict::showNetworkFailure : Verdict::wait;
}

bool reloadsChat(std::optional<PipChatDock::Mode> onPathUp) { return onPathUp == PipChatDock::Mode::liveChat; }

bool clearsCard(std::optional<PlaybackFailure> onDataFlow) { return onDataFlow == PlaybackFailure::network; }

}  // namespace PipReconnect

}  // namespace telvane
