/*
 * Chooses the next short to load ahead from the unseen queue and decides whether a landing short
 * may reuse that preloaded view.
 */
#include "TelvaneCore/Player/ShortsPreload.h"

#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Tray/UnseenQueue.h"

namespace telvane::ShortsPreload {

std::optional<std::string> nextToPreload(std::string_view currentId, const std::vector<LiveSnapshot>& shorts,
                                         const std::optional<std::string>& lastSeenVideoId) {
    // An empty id or an empty list gives nothing without consulting the queue.
    if (currentId.empty() || shorts.empty()) return std::nullopt;
    auto next = UnseenQueue::following(currentId, shorts, lastSeenVideoId);
    // The queue's answer is refused when it is the current short again or when it is not shaped
    // like a video id.
    if (!next || *next == currentId || !hasVideoIdShape(*next)) return std::nullopt;
    return next;
}

bool shouldUsePreloaded(std::string_view landingOn, const std::optional<std::string>& preloadedId) {
    // Both ids must be non-empty and equal, so an empty preloaded id never matches.
    return preloadedId && !preloadedId->empty() && !landingOn.empty() && *preloadedId == landingOn;
}

}  // namespace telvane::ShortsPreload
