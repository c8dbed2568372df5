#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Support/EnumText.h"

namespace telvane {

// What a notification or a toast can do for the user.
enum class NotificationAction { pip, watch, channel };

template <>
struct EnumText<NotificationAction> {
    static constexpr std::array<std::pair<NotificationAction, std::string_view>, 3> names{{
        {NotificationAction::pip, "pip"},
        {NotificationAction::watch, "watch"},
        {NotificationAction::channel, "channel"},
    }};
};

// One button of a notification category.
struct NotificationButton {
    std::string_view identifier;
    std::string_view title;
    bool foreground = false;  // the application comes to the front
};

// Which actions a notification or toast offers per stream phase, which
// category a banner gets, and which pages they may open.
namespace NotificationActionPolicy {

inline constexpr std::string_view liveCategory = "TELVANE_LIVE";
inline constexpr std::string_view endedCategory = "TELVANE_ENDED";
inline constexpr std::string_view watchAction = "WATCH";
inline constexpr std::string_view channelAction = "CHANNEL";

std::vector<NotificationAction> toastActions(StreamPhase phase);
bool allowsPiP(StreamPhase phase);
bool allowsWatch(StreamPhase phase);

std::string_view bannerCategory(StreamPhase phase);
// The buttons of a category, empty for an unknown one.
std::span<const NotificationButton> categoryButtons(std::string_view category);

// The watch page for `watch` in a phase that offers it, when it is a page
// of the site; nothing for every other action and phase.
[[nodiscard]] std::optional<std::string> openURL(const ChannelStatus& status, NotificationAction action);

// The watch URL, unchanged, while upcoming or live and when it is an https
// page of the site; nothing otherwise.
[[nodiscard]] std::optional<std::string> bannerOpenURL(const ChannelStatus& status);

// The channel's page on the site, which the Channel button opens.
[[nodiscard]] std::optional<std::string> channelPageURL(const FollowedChannel& channel);

}  // namespace NotificationActionPolicy

}  // namespace telvane
