/*
 * Decides which website-data records the quit-time purge removes, by matching each record's
 * display name against the kept sites.
 */
#include "TelvaneCore/Site/WebCachePolicy.h"

#include "TelvaneCore/Site/SiteHosts.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane::WebCachePolicy {

const std::set<std::string, std::less<>>& keptSites() {
    static const std::set<std::string, std::less<>> sites{std::string(SiteHosts::domain)};
    return sites;
}

bool purgesRecord(std::string_view name) {
    std::string lowered = text::lowercased(name);
    std::string_view trimmed = lowered;
    const auto first = trimmed.find_first_not_of(" \t");
    // A blank or empty name matches no kept site, so it is purged.
    if (first == std::string_view::npos) return true;
    trimmed = trimmed.substr(first, trimmed.find_last_not_of(" \t") - first + 1);
    // A leading dot is ignored, so ".youtube.com" and "m.youtube.com" are kept; "notyoutube.com"
    // is not, because the byte before the suffix must be a dot.
    if (trimmed.starts_with('.')) trimmed.remove_prefix(1);
    for (const auto& site : keptSites()) {
        if (trimmed == site) return false;
        if (trimmed.size() > site.size() && trimmed.ends_with(site) && trimmed[trimmed.size() - site.size() - 1] == '.')
            return false;
    }
    return true;
}

}  // namespace telvane::WebCachePolicy
