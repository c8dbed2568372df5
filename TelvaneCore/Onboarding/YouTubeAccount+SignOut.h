#pragma once

#include <array>
#include <string>
#include <string_view>

#include "TelvaneCore/Site/YouTubeAccount.h"

namespace telvane::YouTubeAccount {

// The account provider's sign-in page, continuing to the site's home page.
const std::string& signInURL();
// The site's own sign-out page.
const std::string& signOutURL();

// Consent, preference and visitor cookies: a sign-out leaves them so the
// site does not greet the user with its consent wall again.
inline constexpr std::array<std::string_view, 5> signOutKeptCookieNames{"VISITOR_INFO1_LIVE", "PREF", "CONSENT", "SOCS",
                                                                        "VISITOR_PRIVACY_METADATA"};

// A cookie or website-data domain of the site or of the account provider
// (one leading dot and letter case aside).
bool signOutOwnsDomain(std::string_view domain);

// Every cookie of those domains but the kept ones; names compare exactly.
bool signOutClearsCookie(std::string_view domain, std::string_view name);

}  // namespace telvane::YouTubeAccount
