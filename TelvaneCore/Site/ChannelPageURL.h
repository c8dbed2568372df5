#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Site/SiteOrigin.h"

namespace telvane {

// Web page addresses of a channel whose channel id is known.
namespace ChannelPageURL {

// The sub-pages that may carry a channel's streams, in the order tried.
inline constexpr std::string_view streamSubPages[] = {"live", "streams"};

// "<web origin>/channel/<id>", then "/" and the path when one is given
// (an empty path leaves a lone "/"). Nothing when the id has the wrong shape.
[[nodiscard]] std::optional<std::string> id(std::string_view channelId,
                                            std::optional<std::string_view> path = std::nullopt,
                                            const SiteOrigins& origins = SiteOrigins::standard());

// The live page then the streams page; empty for anything but a channel id.
std::vector<std::string> streamPages(std::string_view channelId, const SiteOrigins& origins = SiteOrigins::standard());

}  // namespace ChannelPageURL

}  // namespace telvane
