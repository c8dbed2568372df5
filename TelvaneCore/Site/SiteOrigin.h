#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Site/SiteHosts.h"

namespace telvane {

namespace site {

// The site's fixed addresses, as far as the parsers and request bodies need them.
inline constexpr std::string_view webHost = SiteHosts::webHost;
inline constexpr std::string_view webOrigin = "https://www.youtube.com";
inline constexpr std::string_view imageOrigin = "https://i.ytimg.com";
inline constexpr std::string_view dataAPIOrigin = "https://www.googleapis.com";

}  // namespace site

// Names a local stand-in for the site; see SiteOrigins::fromVariable.
inline constexpr std::string_view siteOriginVariable = "TELVANE_SITE_ORIGIN";

// Where requests go: scheme, host and port of the site's web pages and
// internal API, of its thumbnails, and of the Data API. The defaults are the
// real ones; tests point a client at a loopback server instead.
struct SiteOrigins {
    std::string web = std::string(site::webOrigin);
    std::string image = std::string(site::imageOrigin);
    std::string dataAPI = std::string(site::dataAPIOrigin);

    static const SiteOrigins& standard() {
        static const SiteOrigins origins;
        return origins;
    }

    // Every origin at one local test server, from the value of
    // TELVANE_SITE_ORIGIN: "http://127.0.0.1:<port>" or
    // "http://localhost:<port>" only, so the variable can never send the
    // user's requests (and key) anywhere else. None for anything else.
    [[nodiscard]] static std::optional<SiteOrigins> loopback(std::string_view origin);
    // What a program runs against, given the value of TELVANE_SITE_ORIGIN
    // (none: unset): that local server, else the site itself. A value that
    // names no local server is logged and left unused.
    static SiteOrigins fromVariable(std::optional<std::string_view> value);

    bool operator==(const SiteOrigins&) const = default;
};

}  // namespace telvane
