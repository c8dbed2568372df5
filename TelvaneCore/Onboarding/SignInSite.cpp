/*
 * Sends sign-in, sign-out and subscription-reading addresses either to the real site, through
 * YouTubeAccount and SubscriptionImport, or, when isStandIn, to the two loopback origins it holds.
 * Each rule check first passes the address through asSite. asSite rewrites an address on either
 * held origin to https on the real web or provider host with the same path, so the real site's URL
 * rules judge it unchanged. Cookie checks likewise map a held origin's host to the real domain
 * before asking YouTubeAccount. With no origins held, the rule checks and cookie checks pass their
 * input through unchanged, and the URL getters give the real site's addresses.
 */
#include "TelvaneCore/Onboarding/SignInSite.h"

#include "TelvaneCore/Onboarding/YouTubeAccount+SignOut.h"
#include "TelvaneCore/Site/SiteHosts.h"
#include "TelvaneCore/Site/YouTubeAccount.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Support/URL.h"

namespace telvane {

namespace {

// The two loopback spellings: fromOrigins swaps one for the other, so the provider sits on a
// different origin with the same port.
constexpr std::string_view loopbackAddress = "http://127.0.0.1:";
constexpr std::string_view loopbackName = "http://localhost:";

// The rest of `url` after `origin` ("/path?query"), when the address is on
// that origin (scheme and host compared without regard to case).
std::optional<std::string_view> pathOn(std::string_view url, const std::optional<std::string>& origin) {
    if (!origin || url.size() < origin->size()) return std::nullopt;
    if (text::lowercased(url.substr(0, origin->size())) != text::lowercased(*origin)) return std::nullopt;
    const std::string_view rest = url.substr(origin->size());
    if (!rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#') return std::nullopt;
    return rest;
}

// The host of an origin: between "://" and the port.
std::string originHost(const std::optional<std::string>& origin) {
    if (!origin) return {};
    std::string_view host = *origin;
    if (const auto at = host.find("://"); at != std::string_view::npos) host.remove_prefix(at + 3);
    if (const auto colon = host.find(':'); colon != std::string_view::npos) host = host.substr(0, colon);
    return text::lowercased(host);
}

}  // namespace

SignInSite::SignInSite(std::string siteOrigin, std::string providerOrigin)
    : site_(std::move(siteOrigin)), provider_(std::move(providerOrigin)) {}

SignInSite SignInSite::fromOrigins(const SiteOrigins& origins) {
    const std::string& web = origins.web;
    if (web.starts_with(loopbackAddress)) return {web, std::string(loopbackName) + web.substr(loopbackAddress.size())};
    if (web.starts_with(loopbackName)) return {web, std::string(loopbackAddress) + web.substr(loopbackName.size())};
    return {};
}

std::string SignInSite::signInURL() const {
    if (!isStandIn()) return YouTubeAccount::signInURL();
    // The continue target is the site origin plus "/", percent-encoded so it stays a single query
    // value.
    return *provider_ + "/ServiceLogin?service=youtube&continue=" + percentEncodedUnreserved(*site_ + "/");
}

std::string SignInSite::signOutURL() const { return isStandIn() ? *site_ + "/logout" : YouTubeAccount::signOutURL(); }

std::string SignInSite::subscriptionsURL() const {
    return isStandIn() ? *site_ + "/feed/channels" : SubscriptionImport::pageURL();
}

std::string SignInSite::browseEndpoint() const {
    return isStandIn() ? *site_ + "/youtubei/v1/browse?prettyPrint=false" : SubscriptionImport::browseEndpoint();
}

std::string SignInSite::asSite(std::string_view url) const {
    const auto rewritten = [](std::string_view host, std::string_view rest) {
        return "https://" + std::string(host) + (rest.empty() || rest.front() != '/' ? "/" : "") + std::string(rest);
    };
    // The site origin is tried before the provider; an address on neither comes back unchanged, so
    // with no origins held this returns its input.
    if (const auto rest = pathOn(url, site_)) return rewritten(SiteHosts::webHost, *rest);
    if (const auto rest = pathOn(url, provider_)) return rewritten(SiteHosts::providerAccountsHost, *rest);
    return std::string(url);
}

bool SignInSite::allowsMainFrame(std::string_view url) const { return YouTubeURL::allowsSignInMainFrame(asSite(url)); }

bool SignInSite::allowsFrame(std::string_view url) const { return YouTubeURL::allowsSignInNavigation(asSite(url)); }

bool SignInSite::isSiteAddress(std::string_view url) const {
    const auto parsed = ParsedURL::parse(asSite(url));
    // An address that fails to parse or has an empty host is never a site address.
    return parsed && !parsed->host.empty() && SiteHosts::isUnderDomain(parsed->host);
}

SubscriptionImport::Hop SignInSite::hop(std::string_view url) const { return SubscriptionImport::hop(asSite(url)); }

bool SignInSite::isReadablePage(const std::optional<std::string>& url) const {
    if (!url) return false;
    return SubscriptionImport::isReadablePage(asSite(*url));
}

std::string SignInSite::cookieDomain(std::string_view domain) const {
    std::string bare = text::lowercased(domain);
    // The leading dot that cookie domains often carry is dropped before comparing, so ".localhost"
    // and "localhost" both match a held origin's host.
    if (bare.starts_with('.')) bare.erase(0, 1);
    if (isStandIn() && bare == originHost(site_)) return std::string(SiteHosts::domain);
    if (isStandIn() && bare == originHost(provider_)) return std::string(SiteHosts::providerDomain);
    // Domains that are not mapped are returned as given, with their case and leading dot kept.
    return std::string(domain);
}

bool SignInSite::isSignedIn(const std::vector<Cookie>& cookies) const {
    std::vector<Cookie> judged;
    judged.reserve(cookies.size());
    // Each cookie's domain is mapped first, so cookies set by the loopback origins count as the
    // real site's; names pass through unchanged.
    for (const auto& [domain, name] : cookies) judged.emplace_back(cookieDomain(domain), name);
    return YouTubeAccount::isSignedInToYouTube(judged);
}

bool SignInSite::ownsDomain(std::string_view domain) const {
    return YouTubeAccount::signOutOwnsDomain(cookieDomain(domain));
}

bool SignInSite::signOutClears(std::string_view domain, std::string_view name) const {
    return YouTubeAccount::signOutClearsCookie(cookieDomain(domain), name);
}

}  // namespace telvane
