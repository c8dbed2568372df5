/*
 * Checks each legal link: it parses as an https URL with the expected host and path and no query,
 * and LegalLinks::all() holds exactly these links in the table's order. It also pins the exact
 * disclaimer text and checks that youtubeTerms() returns one object on every call.
 */
#include "TelvaneCore/Diagnostics/LegalLinks.h"

#include <gtest/gtest.h>

#include "TelvaneCore/Support/URL.h"

namespace telvane {
namespace {

TEST(LegalLinks, AddressesAndOrder) {
    struct Case {
        const std::string& url;
        std::string host;
        std::string path;
    };
    const Case cases[]{
        {LegalLinks::youtubeTerms(), "www.youtube.com", "/t/terms"},
        {LegalLinks::googlePrivacy(), "policies.google.com", "/privacy"},
        {LegalLinks::privacyPolicy(), "telvane.app", "/telvane/privacy"},
    };
    // The size is asserted first, so the loop cannot index past the end of all().
    ASSERT_EQ(LegalLinks::all().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.url);
        const auto parsed = ParsedURL::parse(c.url);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->scheme, "https");
        EXPECT_EQ(parsed->host, c.host);
        EXPECT_EQ(parsed->path, c.path);
        EXPECT_FALSE(parsed->query);
        EXPECT_EQ(LegalLinks::all()[i], c.url);
    }
    // Built once: the same object on every use.
    EXPECT_EQ(&LegalLinks::youtubeTerms(), &LegalLinks::youtubeTerms());
}

TEST(LegalLinks, AffiliationDisclaimer) {
    EXPECT_EQ(LegalLinks::affiliationDisclaimer,
              "This app plays YouTube content through YouTube\u2019s own player and is not affiliated with YouTube or "
              "Google.");
}

}  // namespace
}  // namespace telvane
