/*
 * Turns the site-origin variable into request origins. loopback accepts only an http loopback
 * address with a numeric port and points all three origins at it; fromVariable falls back to the
 * standard origins when the variable is unset or rejected.
 */
#include "TelvaneCore/Site/SiteOrigin.h"

#include <algorithm>
#include <cctype>

#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

std::optional<SiteOrigins> SiteOrigins::loopback(std::string_view origin) {
    for (const std::string_view host : {"http://127.0.0.1:", "http://localhost:"}) {
        if (!origin.starts_with(host)) continue;
        const std::string_view port = origin.substr(host.size());
        // At most five digits keeps stoi within int range, and the check below then limits the
        // port to 1 to 65535, so ":0" and ":70000" fail.
        if (port.empty() || port.size() > 5) return std::nullopt;
        if (!std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            return std::nullopt;
        if (std::stoi(std::string(port)) > 65535 || std::stoi(std::string(port)) == 0) return std::nullopt;
        const std::string value(origin);
        return SiteOrigins{value, value, value};
    }
    return std::nullopt;
}

SiteOrigins SiteOrigins::fromVariable(std::optional<std::string_view> value) {
    if (!value) return standard();
    if (auto local = loopback(*value)) return *local;
    TelLog::app().error("{} is not a local server address; the site itself is used", siteOriginVariable);
    return standard();
}

}  // namespace telvane
