#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Model/ChannelStatus.h"

namespace telvane {

// What one notification shows and carries back when it is clicked.
struct NotificationContent {
    // Keys of `userInfo`.
    static constexpr std::string_view urlKey = "url";          // a page to open
    static constexpr std::string_view revealKey = "reveal";    // a saved file to show in its folder
    static constexpr std::string_view channelKey = "channel";  // the page the Channel button opens

    std::string title;
    std::string body;
    std::optional<std::string> category;
    std::map<std::string, std::string> userInfo;

    // An alert about a row: its headline as the body, the category of its
    // phase, and the open URL when it has one.
    static NotificationContent channelBanner(std::string title, const ChannelStatus& status);

    // A plain notice, with a file to reveal when one is given.
    static NotificationContent plainBanner(std::string title, std::string body,
                                           const std::optional<std::string>& revealPath);

    bool operator==(const NotificationContent&) const = default;
};

}  // namespace telvane
