/*
 * Builds what a notification shows and carries: a row's alert with its category and click targets,
 * or a plain notice. The userInfo keys written here are the ones NotificationRoute reads back when
 * the notification is clicked.
 */
#include "TelvaneCore/Alerts/NotificationContent.h"

#include "TelvaneCore/Alerts/NotificationActionPolicy.h"

namespace telvane {

NotificationContent NotificationContent::channelBanner(std::string title, const ChannelStatus& status) {
    NotificationContent content;
    content.title = std::move(title);
    content.body = status.headlineTitle();
    content.category = std::string(NotificationActionPolicy::bannerCategory(status.phase));
    // With no acceptable open URL the key stays absent, so a click on the banner routes nowhere.
    if (auto url = NotificationActionPolicy::bannerOpenURL(status)) content.userInfo[std::string(urlKey)] = *url;
    // Only the Channel button reads this; a click on the banner opens nothing.
    if (content.category == NotificationActionPolicy::endedCategory) {
        if (auto page = NotificationActionPolicy::channelPageURL(status.channel)) {
            content.userInfo[std::string(channelKey)] = *page;
        }
    }
    return content;
}

NotificationContent NotificationContent::plainBanner(std::string title, std::string body,
                                                     const std::optional<std::string>& revealPath) {
    NotificationContent content;
    content.title = std::move(title);
    content.body = std::move(body);
    // An empty path is still stored, but forResponse skips an empty reveal entry.
    if (revealPath) content.userInfo[std::string(revealKey)] = *revealPath;
    return content;
}

}  // namespace telvane
