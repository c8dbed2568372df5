/*
 * Checks SiteOrigins, the web, image and data API origins the program talks to, and the rule that
 * only an http loopback address with an explicit, nonzero, in-range port and no path may take
 * their place.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Site/SiteOrigin.h"

using namespace telvane;

TEST(SiteOrigins, ALoopbackServerOnly) {
    // One loopback address serves as all three origins at once.
    const auto local = SiteOrigins::loopback("http://127.0.0.1:8123");
    ASSERT_TRUE(local);
    EXPECT_EQ(local->web, "http://127.0.0.1:8123");
    EXPECT_EQ(local->image, "http://127.0.0.1:8123");
    EXPECT_EQ(local->dataAPI, "http://127.0.0.1:8123");
    EXPECT_TRUE(SiteOrigins::loopback("http://localhost:80"));
    // The host must match exactly, so an added domain suffix, an @ user-info form, a missing or
    // bad port, a path and any non-loopback address are all refused.
    for (const char* refused : {"https://www.youtube.com", "http://127.0.0.1", "http://127.0.0.1:", "http://127.0.0.1:0",
                                "http://127.0.0.1:70000", "http://127.0.0.1:80/path", "http://127.0.0.1.evil.com:80",
                                "http://localhost:80@evil.com", "http://10.0.0.1:80", ""}) {
        EXPECT_FALSE(SiteOrigins::loopback(refused)) << refused;
    }
}

// What a program runs against for each value of TELVANE_SITE_ORIGIN: anything
// but a loopback server address leaves the site itself in place.
TEST(SiteOrigins, FromTheVariable) {
    // An unset variable and every refused value both give standard().
    EXPECT_EQ(SiteOrigins::fromVariable(std::nullopt), SiteOrigins::standard());
    EXPECT_EQ(SiteOrigins::fromVariable("http://127.0.0.1:8123"), *SiteOrigins::loopback("http://127.0.0.1:8123"));
    for (const char* ignored : {"", "https://evil.example", "http://10.0.0.1:80"})
        EXPECT_EQ(SiteOrigins::fromVariable(ignored), SiteOrigins::standard()) << ignored;
}
