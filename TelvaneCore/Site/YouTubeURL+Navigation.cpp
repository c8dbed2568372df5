/*
 * Decides which addresses the embedded web views may load and which links may open outside. Each
 * text is read once into an Address holding the scheme, host, path and raw query. judged settles
 * the scheme-only cases that all rules share, and each allows function adds its own host and path
 * test over the SiteHosts lists. Chat links are first unwrapped through redirect wrappers before
 * the open rules apply.
 */
#include <set>
#include <string>
#include <vector>

#include "TelvaneCore/Site/SiteHosts.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Support/URL.h"

namespace telvane::YouTubeURL {

namespace {

namespace H = SiteHosts;

// What the rules look at: the lower-cased scheme (also of URLs such as
// "about:blank" that have no authority), host, decoded path and raw query.
struct Address {
    std::string scheme;
    std::string host;
    std::string path;
    std::optional<std::string> query;

    bool isHTTPSWithHost() const { return scheme == "https" && !host.empty(); }
};

std::optional<Address> read(std::string_view text) {
    auto scheme = urlScheme(text);
    if (!scheme) return std::nullopt;
    // Without "://" after the scheme, or when parsing fails, the host stays empty, so
    // isHTTPSWithHost fails and every https-only rule rejects the address.
    Address address{std::move(*scheme), {}, {}, std::nullopt};
    // Only hierarchical URLs carry a host; "about:", "blob:" and "data:" are
    // judged by their scheme alone.
    if (text.substr(address.scheme.size()).starts_with("://")) {
        if (auto parsed = ParsedURL::parse(text)) {
            address.host = std::move(parsed->host);
            address.path = std::move(parsed->path);
            address.query = std::move(parsed->query);
        }
    }
    return address;
}

bool mainDocumentIsSite(const std::optional<std::string>& mainDocumentURL) {
    return isYouTubeDocument(mainDocumentURL);
}

// What every web-view rule settles alike: "about:" pages pass; "blob:" and
// "data:" pass while the main document is the site's, where the view takes
// them at all; anything else that is not https with a host fails. The rule
// itself judges the rest by host and path.
template <class Rule>
bool judged(std::string_view url, const std::optional<std::string>* mainDocumentURL, Rule rule) {
    const auto a = read(url);
    if (!a) return false;
    if (a->scheme == "about") return true;
    // blob: and data: are judged here only when a main document is passed. The sign-in rules pass
    // nullptr, so for them these schemes go on to fail the https test.
    if (mainDocumentURL && (a->scheme == "blob" || a->scheme == "data")) return mainDocumentIsSite(*mainDocumentURL);
    if (!a->isHTTPSWithHost()) return false;
    return rule(*a);
}

// Split at "/", "." dropped, ".." removes the segment before it, rejoined
// lower-cased with a leading "/".
std::string normalisedPath(std::string_view path) {
    std::vector<std::string_view> kept;
    std::size_t start = 0;
    // The "<=" lets a path ending in "/" run once more on an empty tail, which is skipped.
    // Example: "/A/./b/../C" keeps "A", then "C", and gives "/a/c". A ".." at the root is dropped,
    // and an empty result is "/".
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
        const std::string_view segment = path.substr(start, end - start);
        if (segment == "..") {
            if (!kept.empty()) kept.pop_back();
        } else if (!segment.empty() && segment != ".") {
            kept.push_back(segment);
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    std::string joined;
    for (auto segment : kept) {
        joined += '/';
        joined += segment;
    }
    return joined.empty() ? "/" : text::lowercased(joined);
}

// The first "q" or "u" item decides: its value, when it reads as a URL with a scheme.
std::optional<std::string> targetOf(const Address& a) {
    if (!a.query) return std::nullopt;
    for (const auto& item : queryItems(*a.query)) {
        if (item.name != "q" && item.name != "u") continue;
        // Only the first q or u item counts: if its value has no scheme, a later one is not tried.
        if (!item.value || !urlScheme(*item.value)) return std::nullopt;
        return item.value;
    }
    return std::nullopt;
}

bool isRedirectWrapper(const Address& a) {
    if (!a.isHTTPSWithHost()) return false;
    const bool siteWeb = H::contains(H::siteWebHosts, a.host);
    const bool providerWeb = H::contains(H::providerWebHosts, a.host);
    const std::string path = normalisedPath(a.path);
    if (path == "/redirect" && siteWeb) return true;
    if (path == "/url" && providerWeb) return true;
    // Beyond the fixed redirect paths, any page on these hosts with a q or u target counts as a
    // wrapper, so its target is unwrapped rather than the page opened.
    return (siteWeb || providerWeb) && targetOf(a).has_value();
}

std::optional<std::string> unwrapChatURL(std::string_view url, int budget) {
    const auto a = read(url);
    if (!a) return std::nullopt;
    if (isRedirectWrapper(*a)) {
        const auto target = targetOf(*a);
        // Each unwrap spends one from the budget. A deeper chain, or a wrapper without a usable
        // target, gives nothing.
        if (!target || budget <= 0) return std::nullopt;
        return unwrapChatURL(*target, budget - 1);
    }
    // A non-wrapper opens only as a site page or as one of the provider's account pages.
    if (auto open = sanitizeOpenURL(url)) return open;
    if (a->isHTTPSWithHost() && H::contains(H::providerPageHosts, a->host)) return std::string(url);
    return std::nullopt;
}

}  // namespace

bool isYouTubeDocument(const std::optional<std::string>& url) {
    if (!url) return false;
    const auto a = read(*url);
    if (!a || !a->isHTTPSWithHost()) return false;
    const std::string& h = a->host;
    // Besides the site and image hosts, this admits the no-cookie and video media domains and the
    // hosts under them.
    return H::contains(H::siteHosts, h) || H::contains(H::imageHosts, h) || h == H::noCookieDomain ||
           h == H::videoMediaDomain || H::isStrictlyUnder(h, H::domain) || H::isStrictlyUnder(h, H::noCookieDomain) ||
           H::isStrictlyUnder(h, H::videoMediaDomain);
}

bool allowsPlayerNavigation(std::string_view url, const std::optional<std::string>& mainDocumentURL) {
    return judged(url, &mainDocumentURL, [](const Address& a) {
        const std::string& h = a.host;
        // The host of embedBaseURL passes even when it is on none of the lists.
        if (const auto base = ParsedURL::parse(embedBaseURL); base && h == base->host) return true;
        if (H::contains(H::siteHosts, h) || H::contains(H::imageHosts, h)) return true;
        if (H::endsWithAny(h, H::playerSuffixes)) return true;
        return h == H::noCookieDomain || h == H::noCookieWebHost || h == H::videoMediaDomain;
    });
}

bool allowsLiveChatNavigation(std::string_view url, const std::optional<std::string>& mainDocumentURL,
                              bool isMainFrame) {
    return judged(url, &mainDocumentURL, [&](const Address& a) {
        const std::string& h = a.host;
        // Payment hosts pass only in subframes, and only while the main document is the site's. In
        // the main frame they reach the host tests below and fail.
        if (!isMainFrame && H::contains(H::paymentHosts, h)) return mainDocumentIsSite(mainDocumentURL);
        if (h == H::providerAccountsHost || h == H::accountsHost) return true;
        if (!H::contains(H::siteWebHosts, h)) return false;
        // Case counts: "/Live_chat" is not the chat.
        const std::string_view path = a.path;
        return path.starts_with("/live_chat") || path.starts_with("/signin") || path.starts_with("/accounts");
    });
}

bool allowsSignInMainFrame(std::string_view url) {
    return judged(url, nullptr, [](const Address& a) {
        const std::string& h = a.host;
        if (H::contains(H::signInMainFrameHosts, h)) return true;
        // Checked before the suffix test, which docs.google.com would otherwise pass as a host
        // under google.com.
        if (H::isProviderContentHost(h)) return false;
        return H::isStrictlyUnder(h, H::providerDomain) || H::isStrictlyUnder(h, H::domain);
    });
}

bool allowsSignInNavigation(std::string_view url) {
    return judged(url, nullptr, [](const Address& a) {
        if (H::contains(H::signInHosts, a.host)) return true;
        for (const std::string_view d : {H::providerDomain, H::domain, H::staticContentDomain, H::providerContentDomain,
                                         H::providerAPIDomain, H::noCookieDomain}) {
            if (H::isStrictlyUnder(a.host, d)) return true;
        }
        return false;
    });
}

std::optional<std::string> sanitizeOpenURL(std::string_view url) {
    const auto a = read(url);
    if (!a || !a->isHTTPSWithHost()) return std::nullopt;
    if (H::contains(H::siteHosts, a->host) || H::isStrictlyUnder(a->host, H::domain)) return std::string(url);
    return std::nullopt;
}

// Three steps unwrap a wrapper inside a wrapper inside a wrapper; a fourth wrapper gives nothing.
std::optional<std::string> sanitizeChatExternalURL(std::string_view url) { return unwrapChatURL(url, 3); }

std::string mediaCSPSources() {
    std::set<std::string> sources;  // ordered by character code
    for (auto h : H::imageHosts) sources.insert("https://" + std::string(h));
    for (auto h : H::siteHosts) sources.insert("https://" + std::string(h));
    // The wildcard covers every subdomain of the site. The sorted set keeps the list in the same
    // order on every run.
    sources.insert("https://*." + std::string(H::domain));
    std::string joined;
    for (const auto& s : sources) {
        if (!joined.empty()) joined += ' ';
        joined += s;
    }
    return joined;
}

}  // namespace telvane::YouTubeURL
