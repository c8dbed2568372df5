/*
 * Builds the sign-in and sign-out addresses, and decides which cookies a sign-out removes. A
 * cookie is removed when its domain belongs to the site or to the account provider, after letter
 * case and one leading dot are set aside, and its name is not one of the kept names. Both
 * addresses are built once and then reused.
 */
#include "TelvaneCore/Onboarding/YouTubeAccount+SignOut.h"

#include <algorithm>

#include "TelvaneCore/Site/SiteHosts.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane::YouTubeAccount {

namespace {

// A host counts when it equals the domain or when `SiteHosts::isStrictlyUnder` places it beneath
// the domain.
bool lies(std::string_view host, std::string_view domain) {
    return host == domain || SiteHosts::isStrictlyUnder(host, domain);
}

}  // namespace

const std::string& signInURL() {
    static const std::string url = [] {
        std::string home = std::string(YouTubeURL::embedOrigin) + "/";
        std::string encoded;
        for (char c : home) {
            if (c == ':')
                encoded += "%3A";
            else if (c == '/')
                encoded += "%2F";
            else
                encoded += c;
        }
        return "https://" + std::string(SiteHosts::providerAccountsHost) +
               "/ServiceLogin?service=youtube&continue=" + encoded;
    }();
    return url;
}

const std::string& signOutURL() {
    static const std::string url = std::string(YouTubeURL::embedOrigin) + "/logout";
    return url;
}

// ".Example.COM" becomes "example.com" before the check. Only one leading dot is removed.
bool signOutOwnsDomain(std::string_view domain) {
    const std::string lowered = text::lowercased(domain);
    std::string_view host = lowered;
    if (host.starts_with('.')) host.remove_prefix(1);
    return lies(host, SiteHosts::providerDomain) || lies(host, SiteHosts::domain);
}

// Name matching is case-sensitive, so a cookie named "pref" is removed even though "PREF" is kept.
bool signOutClearsCookie(std::string_view domain, std::string_view name) {
    return signOutOwnsDomain(domain) && std::find(signOutKeptCookieNames.begin(), signOutKeptCookieNames.end(), name) ==
                                            signOutKeptCookieNames.end();
}

}  // namespace telvane::YouTubeAccount
