#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Model/ChannelStatus.h"

namespace telvane {

// Request identifiers of alert notifications: "<kind>-<channel key>-<video
// id>", "x" for a missing video id. A second alert with the same identifier
// replaces the first on screen.
namespace AlertNotification {

std::string liveRequestID(std::string_view channelID, const std::optional<std::string>& videoID);
std::string upcomingRequestID(std::string_view channelID, const std::optional<std::string>& videoID);
std::string endedRequestID(std::string_view channelID, const std::optional<std::string>& videoID);
std::string uploadRequestID(std::string_view channelID, const std::optional<std::string>& videoID);

// The same from a row: its channel's key and its snapshot's video id.
std::string liveRequestID(const ChannelStatus& status);
std::string upcomingRequestID(const ChannelStatus& status);
std::string endedRequestID(const ChannelStatus& status);
std::string uploadRequestID(const ChannelStatus& status);

}  // namespace AlertNotification

}  // namespace telvane
