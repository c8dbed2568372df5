/*
 * Builds what a share button hands out: a cleaned link and a line of text. shareLink accepts only
 * the site's domain, its web host, its subdomains and the short-link host. Video addresses are
 * reduced to the canonical watch page, and other site pages keep their path but lose query and
 * fragment.
 */
#include "TelvaneCore/Alerts/ShareItems.h"

#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Site/SiteHosts.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Support/URL.h"

namespace telvane {

namespace {

bool isShortLinkHost(std::string_view host) {
    return host == YouTubeURL::shortLinkHost || host == "www." + std::string(YouTubeURL::shortLinkHost);
}

bool isShareHost(std::string_view host) {
    return host == SiteHosts::domain || host == SiteHosts::webHost ||
           SiteHosts::isStrictlyUnder(host, SiteHosts::domain) || isShortLinkHost(host);
}

// Only the first "v" item counts; any later one is ignored.
std::optional<std::string> firstV(const std::optional<std::string>& query) {
    if (!query) return std::nullopt;
    for (const auto& item : queryItems(*query)) {
        if (item.name == "v") return item.value;
    }
    return std::nullopt;
}

std::optional<std::string> shareLink(const std::string& url) {
    const auto parsed = ParsedURL::parse(url);
    if (!parsed || parsed->host.empty() || !isShareHost(parsed->host)) return std::nullopt;
    const auto parts = parsed->pathComponents();
    const bool shortLink = isShortLinkHost(parsed->host);
    std::optional<std::string> videoId;
    // On the short-link host the first path part is the video id, so "/abc" gives "abc".
    if (shortLink) {
        if (!parts.empty()) videoId = parts.front();
    } else if (parts.size() == 2 && (parts[0] == "live" || parts[0] == "shorts")) {
        videoId = parts[1];
    } else if (!parts.empty() && parts[0] == "watch") {
        videoId = firstV(parsed->query);
    }
    if (videoId) return YouTubeURL::watchURL(*videoId);
    // The site root, the bare short-link host and video-shaped paths without an id are refused
    // rather than shared as plain pages.
    if (parts.empty() || shortLink || parts[0] == "watch" || parts[0] == "live" || parts[0] == "shorts") {
        return std::nullopt;
    }
    // Other site pages are rebuilt from the original text with the query removed and the fragment
    // emptied.
    auto page = URLTextParts::split(url);
    page.query.reset();
    page.fragment = {};
    return page.joined();
}

}  // namespace

std::optional<ShareItems> ShareItems::make(std::string_view title, const std::optional<std::string>& watchURL) {
    if (!watchURL) return std::nullopt;
    auto link = shareLink(*watchURL);
    if (!link) return std::nullopt;
    const std::string trimmed = text::trimmed(title);
    // Example: title " Show " and link L give "Show — L"; a blank title gives L alone.
    std::string line = trimmed.empty() ? *link : trimmed + " \u2014 " + *link;
    return ShareItems{std::move(*link), std::move(line)};
}

std::vector<std::string> normalizedHandles(const std::set<std::string>& keys) {
    std::vector<std::string> out;
    out.reserve(keys.size());
    for (const auto& key : keys) out.push_back(ChannelKey::normalize(key));
    return out;
}

}  // namespace telvane
