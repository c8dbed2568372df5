#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TelvaneCore/Onboarding/SubscriptionImport.h"
#include "TelvaneCore/Site/SiteOrigin.h"

namespace telvane {

// Where the sign-in, the sign-out and the subscription read go: the site and
// its account provider, or a local stand-in for both (a test's loopback
// server, with the site on one origin and the provider on another). A
// stand-in address is judged as the same path on the real host, so every
// rule of the real site holds for it; any other address keeps the real rules.
class SignInSite {
public:
    using Cookie = std::pair<std::string, std::string>;  // domain, name

    SignInSite() = default;
    // Origins are "scheme://host[:port]" without a path.
    SignInSite(std::string siteOrigin, std::string providerOrigin);
    // The real site, or for a loopback web origin that stand-in, serving the
    // provider on the other loopback name with the same port.
    static SignInSite fromOrigins(const SiteOrigins& origins);

    bool isStandIn() const { return site_.has_value(); }

    std::string signInURL() const;
    std::string signOutURL() const;
    std::string subscriptionsURL() const;
    std::string browseEndpoint() const;

    // The address as the real site's rules read it.
    std::string asSite(std::string_view url) const;

    bool allowsMainFrame(std::string_view url) const;
    bool allowsFrame(std::string_view url) const;
    // The address is on the site's own domain or a host under it: a sign-in
    // that has come back there is complete.
    bool isSiteAddress(std::string_view url) const;
    SubscriptionImport::Hop hop(std::string_view url) const;
    bool isReadablePage(const std::optional<std::string>& url) const;

    bool isSignedIn(const std::vector<Cookie>& cookies) const;
    bool ownsDomain(std::string_view domain) const;
    bool signOutClears(std::string_view domain, std::string_view name) const;

private:
    std::string cookieDomain(std::string_view domain) const;

    std::optional<std::string> site_;
    std::optional<std::string> provider_;
};

}  // namespace telvane
