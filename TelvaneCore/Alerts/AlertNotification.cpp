/*
 * Builds notification request ids for the four alert kinds. Each public function fixes a prefix
 * and hands either a channel id and video id, or a row, to one joiner.
 */
#include "TelvaneCore/Alerts/AlertNotification.h"

#include "TelvaneCore/Site/ChannelKey.h"

namespace telvane::AlertNotification {

namespace {

// Example: prefix "live-", channel "abc" and video "v1" give "live-abc-v1"; with no video they
// give "live-abc-x".
std::string requestID(std::string_view prefix, std::string_view channelID, const std::optional<std::string>& videoID) {
    // An empty id stays empty: only a missing one becomes "x".
    return std::string(prefix) + std::string(channelID) + "-" + videoID.value_or("x");
}

std::string requestID(std::string_view prefix, const ChannelStatus& status) {
    // The row's handle goes through ChannelKey::normalize, while the string overloads use the
    // channel id exactly as given.
    return requestID(prefix, ChannelKey::normalize(status.channel.handle), status.snapshot.videoId);
}

}  // namespace

std::string liveRequestID(std::string_view channelID, const std::optional<std::string>& videoID) {
    return requestID("live-", channelID, videoID);
}
std::string upcomingRequestID(std::string_view channelID, const std::optional<std::string>& videoID) {
    return requestID("upcoming-", channelID, videoID);
}
std::string endedRequestID(std::string_view channelID, const std::optional<std::string>& videoID) {
    return requestID("ended-", channelID, videoID);
}
std::string uploadRequestID(std::string_view channelID, const std::optional<std::string>& videoID) {
    return requestID("upload-", channelID, videoID);
}

std::string liveRequestID(const ChannelStatus& status) { return requestID("live-", status); }
std::string upcomingRequestID(const ChannelStatus& status) { return requestID("upcoming-", status); }
std::string endedRequestID(const ChannelStatus& status) { return requestID("ended-", status); }
std::string uploadRequestID(const ChannelStatus& status) { return requestID("upload-", status); }

}  // namespace telvane::AlertNotification
