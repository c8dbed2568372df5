#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace telvane {

// Web page addresses of a channel whose channel id is known.
namespace ChannelPageURL {

// The sub-pages that may carry a channel's streams, in the order tried.
inline constexpr std::string_view streamSubPages[] = {"live", "streams"};

// "https://<web host>/channel/<id>", then "/" and the path when one is given
// (an empty path leaves a lone "/"). Nothing when the id has the wrong shape.
[[nodiscard]] std::optional<std::string> id(std::string_view channelId,
                                            std::optional<std::string_view> path = std::nullopt);

// The live page then the streams page; empty for anything but a channel id.
std::vector<std::string> streamPages(std::string_view channelId);

}  // namespace ChannelPageURL

}  // namespace telvane
