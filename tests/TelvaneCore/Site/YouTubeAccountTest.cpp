/*
 * Checks that being signed in is recognised from domain and name pairs: a session cookie name,
 * compared exactly, on youtube.com or one of its subdomains, with the domain matched without
 * regard to case.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Site/YouTubeAccount.h"

using namespace telvane;

TEST(YouTubeAccount, SignedInOnlyWithASessionCookieOfTheSite) {
    using Cookies = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        Cookies cookies;
        bool signedIn;
    };
    // A single session cookie among others is enough, while preference, consent and visitor
    // cookies alone are not.
    const Case cases[] = {
        {{{".youtube.com", "SID"}}, true},
        {{{"m.youtube.com", "LOGIN_INFO"}}, true},
        {{{"YOUTUBE.COM", "__Secure-1PSID"}}, true},
        {{{".youtube.com", "PREF"}, {".youtube.com", "SAPISID"}}, true},
        {{{".youtube.com", "sid"}}, false},           // names compare exactly
        {{{".google.com", "SID"}}, false},            // the account provider's session alone
        {{{"notyoutube.com", "SID"}}, false},         // ends with the domain, no dot before it
        {{{".youtube.com", "PREF"}, {".youtube.com", "CONSENT"}, {".youtube.com", "VISITOR_INFO1_LIVE"}}, false},
        {{}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(YouTubeAccount::isSignedInToYouTube(c.cookies), c.signedIn)
            << (c.cookies.empty() ? "none" : c.cookies.back().first + " " + c.cookies.back().second);
    }
}
