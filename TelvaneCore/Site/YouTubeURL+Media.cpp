#include "TelvaneCore/Site/SiteHosts.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Support/URL.h"

namespace telvane::YouTubeURL {

std::optional<std::string> sanitizeMediaURL(std::string_view url) {
    auto parsed = ParsedURL::parse(url);
    if (!parsed || text::lowercased(parsed->scheme) != "https" || parsed->host.empty()) return std::nullopt;
    const std::string& host = parsed->host;
    if (SiteHosts::contains(SiteHosts::siteHosts, host) || SiteHosts::contains(SiteHosts::imageHosts, host) ||
        SiteHosts::isUnderDomain(host)) {
        return std::string(url);
    }
    return std::nullopt;
}

}  // namespace telvane::YouTubeURL
