#pragma once

#include <array>
#include <string_view>

namespace telvane::SiteHosts {

// The site's own domain; every host under it belongs to the site.
inline constexpr std::string_view domain = "youtube.com";

// The web host (pages, internal API, feeds, live chat), the thumbnail host and
// the thumbnail host's domain.
inline constexpr std::string_view webHost = "www.youtube.com";
inline constexpr std::string_view imageHost = "i.ytimg.com";
inline constexpr std::string_view imageDomain = "ytimg.com";

// Bare, www, mobile and music hosts; the short-link domain, bare and with www.
inline constexpr std::array<std::string_view, 6> siteHosts{"youtube.com",       "www.youtube.com", "m.youtube.com",
                                                           "music.youtube.com", "youtu.be",        "www.youtu.be"};

// Image hosts: the thumbnail host and its numbered variants (the uploads
// feed spreads its thumbnails over i1 to i4), the photo domain, and the
// account provider's user-content hosts.
inline constexpr std::array<std::string_view, 12> imageHosts{"i.ytimg.com",
                                                             "i1.ytimg.com",
                                                             "i2.ytimg.com",
                                                             "i3.ytimg.com",
                                                             "i4.ytimg.com",
                                                             "i9.ytimg.com",
                                                             "s.ytimg.com",
                                                             "yt3.ggpht.com",
                                                             "yt4.ggpht.com",
                                                             "lh3.googleusercontent.com",
                                                             "yt3.googleusercontent.com",
                                                             "lh4.googleusercontent.com"};

// The web hosts whose pages the site serves: www, bare and mobile.
inline constexpr std::array<std::string_view, 3> siteWebHosts{"www.youtube.com", "youtube.com", "m.youtube.com"};

// Other domains of the site: video media, the no-cookie embed player.
inline constexpr std::string_view videoMediaDomain = "googlevideo.com";
inline constexpr std::string_view noCookieDomain = "youtube-nocookie.com";
inline constexpr std::string_view noCookieWebHost = "www.youtube-nocookie.com";
inline constexpr std::string_view accountsHost = "accounts.youtube.com";

// The account provider behind the site's sign-in.
inline constexpr std::string_view providerDomain = "google.com";
inline constexpr std::string_view providerAccountsHost = "accounts.google.com";
inline constexpr std::string_view staticContentDomain = "gstatic.com";
inline constexpr std::string_view providerContentDomain = "googleusercontent.com";
inline constexpr std::string_view providerAPIDomain = "googleapis.com";
inline constexpr std::string_view photoDomain = "ggpht.com";

inline constexpr std::array<std::string_view, 3> paymentHosts{"payments.youtube.com", "payments.google.com",
                                                              "pay.google.com"};

// Hosts a sign-in page may load anything from, and the ones it may show as its page.
inline constexpr std::array<std::string_view, 8> signInHosts{
    "accounts.google.com", "accounts.youtube.com",  "google.com",     "youtube.com",
    "gstatic.com",         "googleusercontent.com", "googleapis.com", "youtube-nocookie.com"};
inline constexpr std::array<std::string_view, 4> signInMainFrameHosts{"accounts.google.com", "accounts.youtube.com",
                                                                      "google.com", "youtube.com"};

// The provider's account pages a chat link may open in the browser.
inline constexpr std::array<std::string_view, 5> providerPageHosts{"accounts.google.com", "myaccount.google.com",
                                                                   "policies.google.com", "support.google.com",
                                                                   "console.cloud.google.com"};
inline constexpr std::array<std::string_view, 2> providerWebHosts{"google.com", "www.google.com"};

// The provider's hosted-content services: documents and sites of anyone,
// never a page the player or sign-in may land on.
inline constexpr std::array<std::string_view, 7> providerContentHosts{
    "sites.google.com", "docs.google.com",   "drive.google.com",    "script.google.com",
    "forms.google.com", "groups.google.com", "translate.google.com"};

// Suffixes (with their dot) of hosts serving media, and of hosts the player page draws on.
inline constexpr std::array<std::string_view, 6> mediaSuffixes{
    ".googlevideo.com", ".ytimg.com", ".gstatic.com", ".ggpht.com", ".googleapis.com", ".googleusercontent.com"};
inline constexpr std::array<std::string_view, 8> playerSuffixes{
    ".youtube.com", ".googlevideo.com", ".ytimg.com",      ".gstatic.com",
    ".ggpht.com",   ".google.com",      ".googleapis.com", ".youtube-nocookie.com"};

template <std::size_t N>
constexpr bool contains(const std::array<std::string_view, N>& hosts, std::string_view host) {
    for (auto h : hosts) {
        if (h == host) return true;
    }
    return false;
}

// A lower-cased host ending with "." and the given domain.
constexpr bool isStrictlyUnder(std::string_view host, std::string_view domainName) {
    return host.size() > domainName.size() + 1 && host.ends_with(domainName) &&
           host[host.size() - domainName.size() - 1] == '.';
}

// A lower-cased host that is the site's domain itself or lies under it.
constexpr bool isUnderDomain(std::string_view host) { return host == domain || isStrictlyUnder(host, domain); }

template <std::size_t N>
constexpr bool endsWithAny(std::string_view host, const std::array<std::string_view, N>& suffixes) {
    for (auto suffix : suffixes) {
        if (host.ends_with(suffix)) return true;
    }
    return false;
}

// The site's own hosts: its web and short-link hosts, every host under its
// domain, and its image hosts.
constexpr bool isOwnHost(std::string_view host) {
    return contains(siteHosts, host) || contains(imageHosts, host) || isUnderDomain(host);
}

// A provider content service or a host under one.
constexpr bool isProviderContentHost(std::string_view host) {
    for (auto h : providerContentHosts) {
        if (host == h || isStrictlyUnder(host, h)) return true;
    }
    return false;
}

}  // namespace telvane::SiteHosts
