#pragma once

#include <string_view>

namespace telvane::site {

// The site's fixed addresses, as far as the parsers and request bodies need them.
inline constexpr std::string_view webHost = "www.youtube.com";
inline constexpr std::string_view webOrigin = "https://www.youtube.com";

}  // namespace telvane::site
