#pragma once

#include <map>
#include <string>
#include <string_view>

namespace telvane {

// Where a click on a notification leads.
struct NotificationRoute {
    enum class Kind { none, reveal, open };

    Kind kind = Kind::none;
    std::string target;  // the file to reveal, or the page to open

    static NotificationRoute none() { return {}; }

    // The banner and its Watch button lead by what the notification carries:
    // a file to reveal first (whose refusal ends it there), else a page of the
    // site. The Channel button opens the channel's page.
    static NotificationRoute forResponse(const std::map<std::string, std::string>& userInfo, std::string_view action);

    bool operator==(const NotificationRoute&) const = default;
};

}  // namespace telvane
