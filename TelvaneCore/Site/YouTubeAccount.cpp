/*
 * Scans cookie (domain, name) pairs and reports signed-in at the first one on the site's domain
 * whose name matches a listed session cookie exactly.
 */
#include "TelvaneCore/Site/YouTubeAccount.h"

#include <algorithm>

#include "TelvaneCore/Site/SiteHosts.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane::YouTubeAccount {

bool isSignedInToYouTube(const std::vector<std::pair<std::string, std::string>>& cookies) {
    for (const auto& [domain, name] : cookies) {
        const std::string lowered = text::lowercased(domain);
        std::string_view host = lowered;
        // ".YouTube.com" reaches isUnderDomain as "youtube.com".
        if (host.starts_with('.')) host.remove_prefix(1);
        if (!SiteHosts::isUnderDomain(host)) continue;
        if (std::find(firstPartyYouTubeCookies.begin(), firstPartyYouTubeCookies.end(), name) !=
            firstPartyYouTubeCookies.end())
            return true;
    }
    return false;
}

}  // namespace telvane::YouTubeAccount
