/*
 * Pins down YouTubeAccount's sign-out rules as fixed tables: the sign-in and sign-out page
 * addresses, which cookie domains sign-out treats as its own, and which cookie names it spares
 * there. Each row is checked separately, and its input is streamed into the failure message so a
 * failing row names itself.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Onboarding/YouTubeAccount+SignOut.h"

using namespace telvane;

TEST(YouTubeAccount, SignInAndSignOutPages) {
    EXPECT_EQ(YouTubeAccount::signInURL(),
              "https://accounts.google.com/ServiceLogin?service=youtube&continue=https%3A%2F%2Fwww.youtube.com%2F");
    EXPECT_EQ(YouTubeAccount::signOutURL(), "https://www.youtube.com/logout");
}

// Ownership ignores letter case and one leading dot. A domain that only ends in the same letters,
// or that puts an owned name in front of another site, does not match.
TEST(YouTubeAccount, SignOutOwnsTheSiteAndTheProvider) {
    struct Case {
        const char* domain;
        bool owned;
    };
    const Case cases[] = {
        {"youtube.com", true},     {".youtube.com", true},         {"M.YouTube.com", true},
        {"google.com", true},      {".accounts.google.com", true}, {"GOOGLE.COM", true},
        {"notyoutube.com", false}, {"google.com.evil.net", false}, {"example.org", false},
        {"..youtube.com", false},  // only one leading dot is dropped
    };
    for (const auto& c : cases) EXPECT_EQ(YouTubeAccount::signOutOwnsDomain(c.domain), c.owned) << c.domain;
}

// A cookie is cleared only when its domain is owned and its name is not one of the kept consent
// and visitor names. The name test is case-sensitive, unlike the domain test, so "pref" is cleared
// while "PREF" is kept.
TEST(YouTubeAccount, SignOutKeepsConsentAndVisitorCookies) {
    struct Case {
        const char* domain;
        const char* name;
        bool cleared;
    };
    const Case cases[] = {
        {".youtube.com", "PREF", false},
        {".youtube.com", "SOCS", false},
        {".youtube.com", "VISITOR_PRIVACY_METADATA", false},
        {".youtube.com", "pref", true},  // names compare exactly
        {".youtube.com", "LOGIN_INFO", true},
        {"accounts.google.com", "SID", true},
        {".example.org", "SID", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(YouTubeAccount::signOutClearsCookie(c.domain, c.name), c.cleared) << c.domain << " " << c.name;
}
