/*
 * Moves an address on the maker's site onto another origin and leaves every other address alone.
 */
#include "TelvaneCore/Promo/PromoSiteOrigin.h"

namespace telvane::PromoSiteOrigin {

std::string address(std::string_view url, std::string_view origin) {
    const std::string prefix = std::string(standard) + "/";
    // The prefix includes "/", so a host that merely starts with the site's name is left alone, as
    // is the bare site address with no path.
    if (origin == standard || !url.starts_with(prefix)) return std::string(url);
    return std::string(origin) + std::string(url.substr(standard.size()));
}

}  // namespace telvane::PromoSiteOrigin
