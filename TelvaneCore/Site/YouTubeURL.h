#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Site/SiteHosts.h"

namespace telvane {

// Addresses on the video site. URLs are carried as their absolute text.
namespace YouTubeURL {

// The site's web host (pages, feeds, live chat).
inline constexpr std::string_view watchHost = "www.youtube.com";
// The web host without a prefix, and the short-link host.
inline constexpr std::string_view bareHost = SiteHosts::domain;
inline constexpr std::string_view shortLinkHost = "youtu.be";

// 6 to 20 characters, each an ASCII letter, digit, "-" or "_".
bool videoIdIsValid(std::string_view videoId);

// "https://<web host>/watch?v=<id>", or nothing for an id of the wrong shape.
[[nodiscard]] std::optional<std::string> watchURL(std::string_view videoId);

// The address unchanged when it is https on one of the site's page or image
// hosts (or under its domain); nothing otherwise. Guards every picture shown.
[[nodiscard]] std::optional<std::string> sanitizeMediaURL(std::string_view url);

}  // namespace YouTubeURL

}  // namespace telvane
