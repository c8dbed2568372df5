#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace telvane {

// Which cookies of the shared web store prove that the user is signed in
// to the site.
namespace YouTubeAccount {

inline constexpr std::array<std::string_view, 4> firstPartyYouTubeCookies{"SAPISID", "SID", "__Secure-1PSID",
                                                                          "LOGIN_INFO"};

// One (domain, name) pair per cookie. True when a cookie of the site's own
// domain or a subdomain of it (letter case and one leading dot aside) has a
// session cookie's exact name; the account provider's cookies never count.
bool isSignedInToYouTube(const std::vector<std::pair<std::string, std::string>>& cookies);

}  // namespace YouTubeAccount

}  // namespace telvane
