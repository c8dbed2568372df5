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

template <std::size_t N>
constexpr bool contains(const std::array<std::string_view, N>& hosts, std::string_view host) {
    for (auto h : hosts) {
        if (h == host) return true;
    }
    return false;
}

// A lower-cased host that is the domain itself or lies under it.
constexpr bool isUnderDomain(std::string_view host) {
    return host == domain ||
           (host.size() > domain.size() + 1 && host.ends_with(domain) && host[host.size() - domain.size() - 1] == '.');
}

}  // namespace telvane::SiteHosts
