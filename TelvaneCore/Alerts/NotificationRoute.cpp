/*
 * Maps a click on a notification to a route using the userInfo that NotificationContent stored.
 * Pages are passed through sanitizeOpenURL again at click time, so a stored address that fails it
 * leads nowhere.
 */
#include "TelvaneCore/Alerts/NotificationRoute.h"

#include "TelvaneCore/Alerts/NotificationActionPolicy.h"
#include "TelvaneCore/Alerts/NotificationContent.h"
#include "TelvaneCore/Site/YouTubeURL.h"

namespace telvane {

namespace {

NotificationRoute openIfSafe(const std::map<std::string, std::string>& userInfo, std::string_view key) {
    const auto it = userInfo.find(std::string(key));
    if (it == userInfo.end()) return NotificationRoute::none();
    auto url = YouTubeURL::sanitizeOpenURL(it->second);
    if (!url) return NotificationRoute::none();
    return {NotificationRoute::Kind::open, std::move(*url)};
}

}  // namespace

NotificationRoute NotificationRoute::forResponse(const std::map<std::string, std::string>& userInfo,
                                                 std::string_view action) {
    // The Channel button reads only the channel key and never falls back to reveal or url.
    if (action == NotificationActionPolicy::channelAction) return openIfSafe(userInfo, NotificationContent::channelKey);
    const auto reveal = userInfo.find(std::string(NotificationContent::revealKey));
    // A non-empty reveal wins over any url entry; an empty one is ignored.
    if (reveal != userInfo.end() && !reveal->second.empty()) return {Kind::reveal, reveal->second};
    return openIfSafe(userInfo, NotificationContent::urlKey);
}

}  // namespace telvane
