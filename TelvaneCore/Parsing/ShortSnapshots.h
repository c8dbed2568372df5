#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Parsing/UploadFeedParser.h"
#include "TelvaneCore/Site/SiteHosts.h"

namespace telvane {

// The shorts of a channel's uploads feed as snapshots, for the catalog's
// latest shorts and the shorts queue alike.
namespace ShortSnapshots {

// The thumbnail host and the frame shown on short cards.
inline constexpr std::string_view thumbnailHost = SiteHosts::imageHosts[0];
inline constexpr std::string_view thumbnailFrame = "frame0.jpg";

// One snapshot per video id (the first entry of an id wins), in feed order.
std::vector<LiveSnapshot> fromFeed(const UploadFeedParser::Feed& feed, const FollowedChannel& channel,
                                   std::string_view channelId);

// "https://i.ytimg.com/vi/<id>/frame0.jpg". The id goes into the path
// unescaped, so only ids of the watch-address shape give an address.
[[nodiscard]] std::optional<std::string> frameThumbnail(std::string_view videoId);

}  // namespace ShortSnapshots

}  // namespace telvane
