#pragma once

#include <string>
#include <string_view>

#include "TelvaneCore/Site/YouTubeURL.h"

namespace telvane::site {

// The site's fixed addresses, as far as the parsers and request bodies need them.
inline constexpr std::string_view webHost = YouTubeURL::watchHost;
inline constexpr std::string_view webOrigin = "https://www.youtube.com";

}  // namespace telvane::site
