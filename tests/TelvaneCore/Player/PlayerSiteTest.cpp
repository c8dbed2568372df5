#include <gtest/gtest.h>

#include "TelvaneCore/Player/PlayerSite.h"

namespace telvane {
namespace {

// A fixed port, so the cases can try 8124 and 9999 as other local origins. The dereference assumes
// loopback() accepts this address.
const SiteOrigins standInOrigins = *SiteOrigins::loopback("http://127.0.0.1:8123");

TEST(PlayerSite, OriginsOfAddresses) {
    struct Case {
        const char* url;
        std::optional<std::string> origin;
    };
    // An origin keeps the scheme, host and port lowercased. It drops the user info, path and
    // fragment, and drops the default port (443 for https, 80 for http). Other schemes and text
    // that does not parse give no origin.
    const Case cases[] = {
        {"http://127.0.0.1:8123/watch?v=abcdefghijk", "http://127.0.0.1:8123"},
        {"HTTP://User@LOCALHOST:8123#x", "http://localhost:8123"},
        {"https://www.youtube.com:443/watch", "https://www.youtube.com"},
        {"http://example.com:80", "http://example.com"},
        {"about:blank", std::nullopt},
        {"file:///tmp/page.html", std::nullopt},
        {"not a url", std::nullopt},
    };
    // The address is streamed after a failure so the failing case can be identified.
    for (const auto& c : cases) EXPECT_EQ(PlayerSite::originOf(c.url), c.origin) << c.url;
}

TEST(PlayerSite, TheStandInCountsAsTheSiteAndNothingElseDoes) {
    const PlayerSite standIn(standInOrigins);
    const PlayerSite real;
    EXPECT_TRUE(standIn.isStandIn());
    EXPECT_FALSE(real.isStandIn());
    using N = PlayerNavigationPolicy::PlayerNavigation;
    struct Case {
        N navigation;
        bool standInAllows;
        bool siteAllows;
    };
    const std::string page = "http://127.0.0.1:8123/watch?v=abcdefghijk";
    const Case cases[] = {
        {N{page, std::nullopt, std::nullopt, true}, true, false},
        {N{"http://127.0.0.1:8124/watch", page, std::nullopt, true}, false, false},  // another local origin
        {N{"http://localhost:8123/watch", page, std::nullopt, true}, false, false},  // same port, other host
        {N{"blob:http://127.0.0.1:8123/x", page, std::nullopt, false}, true, false},
        {N{"https://example.com/", page, std::nullopt, true}, false, false},
        {N{"https://www.youtube.com/watch?v=abcdefghijk", std::nullopt, std::nullopt, true}, true, true},
        {N{std::nullopt, std::nullopt, std::nullopt, true}, false, false},
    };
    for (const auto& c : cases) {
        // The "(none)" label stands in for a missing address in failure messages.
        const std::string url = c.navigation.url.value_or("(none)");
        EXPECT_EQ(standIn.allowsNavigation(c.navigation, std::nullopt), c.standInAllows) << url;
        EXPECT_EQ(real.allowsNavigation(c.navigation, std::nullopt), c.siteAllows) << url;
    }
    // A saved copy's window loads its staged page only, stand-in or not.
    EXPECT_FALSE(
        standIn.allowsNavigation(N{page, std::nullopt, std::nullopt, true}, "/d/.telvane-play/.telvane-player.html"));
}

TEST(PlayerSite, TheChatPageIsAskedForWithTheEmbedIdentity) {
    const PlayerSite standIn(standInOrigins);
    const auto request = standIn.liveChatRequest("abcdefghijk");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->url, "http://127.0.0.1:8123/live_chat?is_popout=1&v=abcdefghijk&dark_theme=1");
    EXPECT_EQ(request->timeoutSeconds, 60);
    const std::vector<std::pair<std::string, std::string>> agent{
        {"User-Agent", std::string(YouTubeURL::embedUserAgent)}};
    EXPECT_EQ(request->headers, agent);
    // An id that fails validation yields no request at all.
    EXPECT_FALSE(standIn.liveChatRequest("bad id!"));
}

TEST(PlayerSite, TheChatViewStaysOnTheSitesChatOrTheStandIns) {
    const PlayerSite standIn(standInOrigins);
    const PlayerSite real;
    struct Case {
        const char* url;
        bool mainFrame;
        bool standInAllows;
        bool siteAllows;
    };
    // Only the /live_chat path on an allowed origin passes. The real site's watch page is refused
    // in the chat view, even though the player view allows it.
    const Case cases[] = {
        {"http://127.0.0.1:8123/live_chat?v=abcdefghijk", true, true, false},
        {"http://127.0.0.1:8124/live_chat?v=abcdefghijk", true, false, false},  // another local origin
        {"https://www.youtube.com/live_chat?v=abcdefghijk", true, true, true},
        {"https://www.youtube.com/watch?v=abcdefghijk", true, false, false},
        {"https://example.com/", true, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(standIn.allowsLiveChatNavigation(c.url, std::nullopt, c.mainFrame), c.standInAllows) << c.url;
        EXPECT_EQ(real.allowsLiveChatNavigation(c.url, std::nullopt, c.mainFrame), c.siteAllows) << c.url;
    }
}

TEST(PlayerSite, MessagesAreTakenFromTheSitesOriginOnly) {
    const PlayerSite standIn(standInOrigins);
    const PlayerSite real;
    const Json ready = "ready";
    struct Case {
        const char* handler;
        const char* origin;
        bool standInTakes;
        bool siteTakes;
    };
    const Case cases[] = {
        {"telEmbed", "http://127.0.0.1:8123", true, false},  {"telEmbed", "http://127.0.0.1:9999", false, false},
        {"telEmbed", "https://www.youtube.com", true, true}, {"telEmbed", "https://m.youtube.com", true, true},
        {"telEmbed", "https://evil.example", false, false},  {"other", "http://127.0.0.1:8123", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(standIn.receive(c.handler, ready, c.origin, false, false).has_value(), c.standInTakes) << c.origin;
        EXPECT_EQ(real.receive(c.handler, ready, c.origin, false, false).has_value(), c.siteTakes) << c.origin;
    }
    // The stand-in's messages go through the same dispatch: a ready is a ready.
    const auto report = standIn.receive("telEmbed", ready, "http://127.0.0.1:8123", false, false);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->handler(), PipPageReport::Handler::ready);
}

TEST(PlayerSite, TheStandInsConsentCookiesAreHostOnlyAndNotSecureOverHttp) {
    const auto site = PlayerSite().consentCookies();
    const auto standIn = PlayerSite(standInOrigins).consentCookies();
    ASSERT_EQ(site.size(), standIn.size());
    for (std::size_t i = 0; i < site.size(); ++i) {
        EXPECT_EQ(standIn[i].name, site[i].name);
        EXPECT_EQ(standIn[i].value, site[i].value);
        EXPECT_TRUE(standIn[i].domain.empty());
        EXPECT_FALSE(standIn[i].secure);
        EXPECT_TRUE(site[i].secure);
    }
    EXPECT_EQ(PlayerSite(standInOrigins).pageRequest("abcdefghijk")->url, "http://127.0.0.1:8123/watch?v=abcdefghijk");
}

TEST(PlayerSite, OnlyTheSitesWatchPageIsAWatchPage) {
    const PlayerSite site;
    const PlayerSite standIn(standInOrigins);
    struct Case {
        const char* url;
        bool onSite;
        bool onStandIn;
    };
    const Case cases[] = {
        {"https://www.youtube.com/watch?v=abcdefghijk", true, false},
        {"https://YouTube.com/watch", true, false},
        {"https://m.youtube.com/watch?v=abcdefghijk", true, false},
        {"https://www.youtube.com/watch/", false, false},
        {"https://www.youtube.com/embed/abcdefghijk", false, false},
        {"https://notyoutube.com/watch?v=abcdefghijk", false, false},
        {"https://youtube.com.example/watch", false, false},
        {"http://127.0.0.1:8123/watch?v=abcdefghijk", false, true},
        {"http://127.0.0.1:9999/watch?v=abcdefghijk", false, false},
        {"file:///tmp/watch", false, false},
        {"about:blank", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(site.isWatchPage(c.url), c.onSite) << c.url;
        EXPECT_EQ(standIn.isWatchPage(c.url), c.onStandIn) << c.url;
    }
}

}  // namespace
}  // namespace telvane
