#pragma once

#include <string_view>

#include "TelvaneCore/Site/YouTubeURL.h"

namespace telvane {

// How every request presents itself as the site's own desktop web client.
// The site may refuse clients that drift too far from its current version,
// so these are compared with the site again by the review day.
namespace YouTubePins {

inline constexpr std::string_view webClientVersion = "2.20260921.01.00";
inline constexpr std::string_view browseClientVersion = webClientVersion;
inline constexpr std::string_view userAgent = YouTubeURL::embedUserAgent;
inline constexpr std::string_view pinnedOn = "2026-09-22";
inline constexpr std::string_view reviewBy = "2026-12-22";

}  // namespace YouTubePins

}  // namespace telvane
