/*
 * Checks SignInSite, which maps the onboarding sign-in flow onto either the public YouTube and
 * Google account hosts or a pair of loopback origins, and the SubscriptionImportLayout helpers
 * that turn an import phase into on-screen content and split a result into pages. A loopback
 * instance rewrites addresses on its own origins to the matching public addresses before judging
 * them. Because of that, its navigation, hop and cookie rules are the same as the public site's.
 * The two file-scope instances are read-only and shared by every test.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Onboarding/SignInSite.h"
#include "TelvaneCore/Onboarding/SubscriptionImportPhase.h"
#include "TelvaneCore/Onboarding/YouTubeAccount+SignOut.h"

using namespace telvane;
using SubscriptionImport::Hop;

namespace {

const SignInSite standInSite("http://127.0.0.1:8123", "http://localhost:8123");
// Default construction gives the public site, and isStandIn is false for it.
const SignInSite realSite;

}  // namespace

TEST(SignInSite, AddressesOfTheSiteAndOfAStandIn) {
    EXPECT_FALSE(realSite.isStandIn());
    EXPECT_EQ(realSite.signInURL(), YouTubeAccount::signInURL());
    EXPECT_EQ(realSite.signOutURL(), "https://www.youtube.com/logout");
    EXPECT_EQ(realSite.subscriptionsURL(), "https://www.youtube.com/feed/channels");
    // The continue parameter is the web origin with a trailing slash, percent-encoded, placed
    // after ServiceLogin on the provider origin.
    EXPECT_EQ(standInSite.signInURL(),
              "http://localhost:8123/ServiceLogin?service=youtube&continue=http%3A%2F%2F127.0.0.1%3A8123%2F");
    EXPECT_EQ(standInSite.signOutURL(), "http://127.0.0.1:8123/logout");
    EXPECT_EQ(standInSite.subscriptionsURL(), "http://127.0.0.1:8123/feed/channels");
    EXPECT_EQ(standInSite.browseEndpoint(), "http://127.0.0.1:8123/youtubei/v1/browse?prettyPrint=false");
    // Only a loopback web origin makes a stand-in, its provider on the other loopback name.
    EXPECT_FALSE(SignInSite::fromOrigins(SiteOrigins::standard()).isStandIn());
    const SignInSite derived = SignInSite::fromOrigins(*SiteOrigins::loopback("http://127.0.0.1:8123"));
    EXPECT_EQ(derived.signInURL(), standInSite.signInURL());
}

// asSite maps a URL on either loopback origin to the matching public address, keeping path and
// query. The scheme is compared without regard to case, and a bare origin gains the root path. The
// port must match exactly, so 81234 is not read as 8123. Anything else, about:blank included,
// comes back unchanged.
TEST(SignInSite, AStandInAddressIsJudgedAsTheSitesOwn) {
    struct Case {
        const char* url;
        const char* asSite;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8123/feed/channels?x=1", "https://www.youtube.com/feed/channels?x=1"},
        {"http://127.0.0.1:8123", "https://www.youtube.com/"},
        {"HTTP://127.0.0.1:8123/", "https://www.youtube.com/"},
        {"http://localhost:8123/ServiceLogin?passive=true", "https://accounts.google.com/ServiceLogin?passive=true"},
        // Another port, or a longer one, is a stranger.
        {"http://127.0.0.1:81234/", "http://127.0.0.1:81234/"},
        {"http://127.0.0.1:9000/", "http://127.0.0.1:9000/"},
        {"about:blank", "about:blank"},
    };
    for (const auto& c : cases) EXPECT_EQ(standInSite.asSite(c.url), c.asSite) << c.url;
    // The public site has no loopback origins, so a loopback address passes through as given.
    EXPECT_EQ(realSite.asSite("http://127.0.0.1:8123/"), "http://127.0.0.1:8123/");
}

TEST(SignInSite, NavigationRulesHoldForTheStandIn) {
    struct Case {
        const char* url;
        bool mainFrame;
        bool frame;
        bool siteAddress;
        Hop hop;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8123/", true, true, true, Hop::youtube},
        {"http://localhost:8123/ServiceLogin?service=youtube", true, true, false, Hop::interactiveLogin},
        {"http://localhost:8123/ServiceLogin?passive=true", true, true, false, Hop::passiveRefresh},
        {"http://127.0.0.1:9000/", false, false, false, Hop::offSite},
        {"https://www.youtube.com/feed/channels", true, true, true, Hop::youtube},
        {"https://m.youtube.com/", true, true, true, Hop::youtube},
        {"https://example.com/", false, false, false, Hop::offSite},
    };
    // The public YouTube hosts stay allowed on the loopback instance. Only an unknown host or port
    // is off-site, and it is refused both as main frame and as subframe.
    for (const auto& c : cases) {
        EXPECT_EQ(standInSite.allowsMainFrame(c.url), c.mainFrame) << c.url;
        EXPECT_EQ(standInSite.allowsFrame(c.url), c.frame) << c.url;
        EXPECT_EQ(standInSite.isSiteAddress(c.url), c.siteAddress) << c.url;
        EXPECT_EQ(standInSite.hop(c.url), c.hop) << c.url;
    }
    // isReadablePage takes an optional. The subscriptions path counts only on the web origin, not
    // on the provider origin, and an absent URL is never readable.
    EXPECT_TRUE(standInSite.isReadablePage(std::string("http://127.0.0.1:8123/feed/channels")));
    EXPECT_FALSE(standInSite.isReadablePage(std::string("http://localhost:8123/feed/channels")));
    EXPECT_FALSE(standInSite.isReadablePage(std::nullopt));
}

TEST(SignInSite, CookieRulesHoldForTheStandInsHosts) {
    struct Case {
        const char* domain;
        const char* name;
        bool session;  // alone, it signs the user in
        bool cleared;  // a sign-out deletes it
    };
    const Case cases[] = {
        {"127.0.0.1", "SID", true, true},        {".127.0.0.1", "LOGIN_INFO", true, true},
        {"127.0.0.1", "PREF", false, false},     {"127.0.0.1", "HSID", false, true},
        {"localhost", "SID", false, true},       {"localhost", "SOCS", false, false},
        {".YouTube.com", "SAPISID", true, true}, {"www.youtube.com", "VISITOR_INFO1_LIVE", false, false},
        {".google.com", "SID", false, true},     {"elsewhere.example", "SID", false, false},
        {"notyoutube.com", "SID", false, false},
    };
    for (const auto& c : cases) {
        // isSignedIn takes a list of domain-name pairs; each case passes a one-cookie list, so the
        // result reflects that cookie alone.
        EXPECT_EQ(standInSite.isSignedIn({{c.domain, c.name}}), c.session) << c.domain << " " << c.name;
        EXPECT_EQ(standInSite.signOutClears(c.domain, c.name), c.cleared) << c.domain << " " << c.name;
    }
    // The realSite site never takes a loopback host for its own.
    EXPECT_FALSE(realSite.isSignedIn({{"127.0.0.1", "SID"}}));
    EXPECT_FALSE(realSite.signOutClears("127.0.0.1", "SID"));
    // An empty cookie list never counts as signed in.
    EXPECT_FALSE(standInSite.isSignedIn({}));
}

// Only the loading phase folds readSoFar into its text, and only when it is above zero. Loaded
// phases take their text from SubscriptionImport::header, so loaded(true, false) with 500 channels
// reads like header(500, true, false). noWebEngine carries a PlaybackFailure and yields empty text
// with a sixth flag set that the other cases leave at its default.
TEST(SubscriptionImportLayout, WhatEachPhaseShows) {
    using Kind = SubscriptionImportPhase::Kind;
    struct Case {
        SubscriptionImportPhase phase;
        int readSoFar;
        std::size_t count;
        SubscriptionImportContent expected;
    };
    const Case cases[] = {
        {{Kind::loading}, 0, 0, {"Reading your subscriptions\u2026", true, false, false, false}},
        {{Kind::loading}, 60, 0, {"Reading your subscriptions\u2026 60 so far", true, false, false, false}},
        {{Kind::signedOut},
         0,
         0,
         {"Sign in to YouTube to see the channels you subscribe to.", false, true, true, false}},
        {{Kind::sessionNotAccepted},
         0,
         0,
         {"YouTube didn\u2019t accept the saved sign-in. Try again, or sign out and back in from Settings \u203A "
          "Account.",
          false, false, true, false}},
        {{Kind::failed}, 0, 0, {"YouTube didn\u2019t answer with your subscriptions.", false, false, true, false}},
        // Nothing was asked: the player's card says why, with nothing to press.
        {SubscriptionImportPhase::noWebEngine(PlaybackFailure::engineAsRoot),
         0,
         0,
         {"", false, false, false, false, true}},
        {SubscriptionImportPhase::loaded(false, false),
         0,
         0,
         {"YouTube listed no subscriptions.", false, false, false, true}},
        {SubscriptionImportPhase::loaded(false, true),
         0,
         0,
         {"YouTube stopped answering before it listed any subscriptions. Try Again to read them.", false, false, true,
          true}},
        {SubscriptionImportPhase::loaded(true, false),
         0,
         500,
         {SubscriptionImport::header(500, true, false), false, false, false, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SubscriptionImportLayout::content(c.phase, c.readSoFar, c.count), c.expected) << c.expected.text;
}

TEST(SubscriptionImportLayout, PagesOfTwenty) {
    const std::pair<std::size_t, std::vector<std::size_t>> cases[] = {
        {0, {}}, {1, {0}}, {20, {0}}, {21, {0, 20}}, {41, {0, 20, 40}}};
    for (const auto& [count, starts] : cases) EXPECT_EQ(SubscriptionImportLayout::pageStarts(count), starts) << count;
    // pageStarts gives the offset of each page of twenty: 21 items give 0 and 20, and none give no
    // pages. 500 divides evenly, so there are 25 starts and the last is 480.
    const auto full = SubscriptionImportLayout::pageStarts(500);
    EXPECT_EQ(full.size(), 25U);
    EXPECT_EQ(full.back(), 480U);
}
