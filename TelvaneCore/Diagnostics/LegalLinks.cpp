/*
 * Builds each legal link once, on first call, as an https URL from a host and a path, and hands
 * out references to the cached strings.
 */
#include "TelvaneCore/Diagnostics/LegalLinks.h"

#include "TelvaneCore/Site/SiteHosts.h"

namespace telvane::LegalLinks {

namespace {

std::string secure(std::string_view host, std::string_view path) {
    std::string url = "https://";
    url += host;
    url += path;
    return url;
}

}  // namespace

const std::string& youtubeTerms() {
    static const std::string url = secure(SiteHosts::webHost, "/t/terms");
    return url;
}

const std::string& googlePrivacy() {
    static const std::string url = secure("policies.google.com", "/privacy");
    return url;
}

const std::string& privacyPolicy() {
    static const std::string url = secure("telvane.app", "/telvane/privacy");
    return url;
}

const std::array<std::string, 3>& all() {
    // The array holds copies of the three strings, so it is built after them and in the order the
    // pane lists them.
    static const std::array<std::string, 3> links{youtubeTerms(), googlePrivacy(), privacyPolicy()};
    return links;
}

}  // namespace telvane::LegalLinks
