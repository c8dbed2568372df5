#include "TelvaneCore/Alerts/NotificationActionPolicy.h"

#include <algorithm>

#include "TelvaneCore/Site/YouTubeURL.h"

namespace telvane::NotificationActionPolicy {

namespace {

bool offers(StreamPhase phase, NotificationAction action) {
    const auto actions = toastActions(phase);
    return std::ranges::find(actions, action) != actions.end();
}

}  // namespace

std::vector<NotificationAction> toastActions(StreamPhase phase) {
    switch (phase) {
        case StreamPhase::offline: return {};
        case StreamPhase::upcoming:
        case StreamPhase::live: return {NotificationAction::pip, NotificationAction::watch};
        case StreamPhase::ended: return {NotificationAction::channel};
    }
    return {};
}

bool allowsPiP(StreamPhase phase) { return offers(phase, NotificationAction::pip); }
bool allowsWatch(StreamPhase phase) { return offers(phase, NotificationAction::watch); }

std::optional<std::string> openURL(const ChannelStatus& status, NotificationAction action) {
    if (action != NotificationAction::watch || !allowsWatch(status.phase) || !status.watchURL) return std::nullopt;
    return YouTubeURL::sanitizeOpenURL(*status.watchURL);
}

}  // namespace telvane::NotificationActionPolicy
