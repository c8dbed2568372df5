#pragma once

#include <string>
#include <string_view>

namespace telvane {

// The maker's site, where the feed and some art live. Tests point it at a
// loopback server: an address on the site is then fetched from that origin.
namespace PromoSiteOrigin {

inline constexpr std::string_view standard = "https://telvane.app";

// `url` as fetched with the site at `origin`: unchanged unless it is on the
// maker's site and the origin is another.
std::string address(std::string_view url, std::string_view origin);

}  // namespace PromoSiteOrigin

}  // namespace telvane
