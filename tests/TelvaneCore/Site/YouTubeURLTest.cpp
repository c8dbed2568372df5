/*
 * Checks the address and text helpers for the video site: id validation, watch, chat, thumbnail
 * and channel URLs, thumbnail rewriting for cards, recognisers for page texts and colon-separated
 * flag reports, the pinned client identity, and which stored web records are purged. The builders
 * below return nullopt for ids that fail videoIdIsValid, and take standard() origins unless a
 * SiteOrigins is passed in, as the loopback set shows.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "TelvaneCore/Site/ChannelPageURL.h"
#include "TelvaneCore/Site/WebCachePolicy.h"
#include "TelvaneCore/Site/YouTubePins.h"
#include "TelvaneCore/Site/YouTubeURL.h"

using namespace telvane;

namespace {

// Each origin gets its own port, so a URL shows which one it used: watch and channel pages take
// the first, thumbnails the second.
const SiteOrigins loopback{"http://127.0.0.1:8123", "http://127.0.0.1:8124", "http://127.0.0.1:8125"};

}  // namespace

TEST(YouTubeURL, VideoIdValidity) {
    struct Case {
        std::string id;
        bool valid;
    };
    // A valid id is 6 to 20 ASCII letters, digits, hyphens or underscores; a non-ASCII letter
    // fails even within that length.
    const Case cases[] = {
        {"abcde", false},   {"a1-_Zz", true},   {std::string(20, 'x'), true}, {std::string(21, 'x'), false},
        {"abc def", false}, {"abc.def", false}, {"abcd\xC3\xA9", false},  // "é"
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(YouTubeURL::videoIdIsValid(c.id), c.valid) << c.id;
}

TEST(YouTubeURL, VideoAddresses) {
    EXPECT_EQ(YouTubeURL::watchURL("dQw4w9WgXcQ"), "https://www.youtube.com/watch?v=dQw4w9WgXcQ");
    EXPECT_EQ(YouTubeURL::liveChatURL("dQw4w9WgXcQ"),
              "https://www.youtube.com/live_chat?is_popout=1&v=dQw4w9WgXcQ&dark_theme=1");
    EXPECT_EQ(YouTubeURL::thumbnailURL("dQw4w9WgXcQ"), "https://i.ytimg.com/vi/dQw4w9WgXcQ/hqdefault.jpg");
    // The given number becomes the t query item, so each value gives a fresh address for the live
    // still.
    EXPECT_EQ(YouTubeURL::liveStillURL("dQw4w9WgXcQ", 1700000000),
              "https://i.ytimg.com/vi/dQw4w9WgXcQ/mqdefault_live.jpg?t=1700000000");

    // The player page request wraps the watch URL with a 60-second timeout and exactly one header,
    // the pinned embed user agent.
    const auto request = YouTubeURL::playerPageRequest("dQw4w9WgXcQ");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->url, "https://www.youtube.com/watch?v=dQw4w9WgXcQ");
    EXPECT_EQ(request->timeoutSeconds, 60);
    ASSERT_EQ(request->headers.size(), 1u);
    EXPECT_EQ(request->headers[0].first, "User-Agent");
    EXPECT_EQ(request->headers[0].second, YouTubeURL::embedUserAgent);

    // Every builder refuses the same bad ids, including the too-short abc.
    for (const std::string bad : {"bad id", "abc", ""}) {
        EXPECT_FALSE(YouTubeURL::watchURL(bad)) << bad;
        EXPECT_FALSE(YouTubeURL::playerPageRequest(bad)) << bad;
        EXPECT_FALSE(YouTubeURL::liveChatURL(bad)) << bad;
        EXPECT_FALSE(YouTubeURL::thumbnailURL(bad)) << bad;
        EXPECT_FALSE(YouTubeURL::liveStillURL(bad, 1)) << bad;
    }
}

TEST(YouTubeURL, OriginsAreParameters) {
    EXPECT_EQ(YouTubeURL::watchURL("dQw4w9WgXcQ", loopback), "http://127.0.0.1:8123/watch?v=dQw4w9WgXcQ");
    EXPECT_EQ(YouTubeURL::channelHandleURL("@name", "live", loopback), "http://127.0.0.1:8123/@name/live");
    EXPECT_EQ(YouTubeURL::thumbnailURL("dQw4w9WgXcQ", loopback), "http://127.0.0.1:8124/vi/dQw4w9WgXcQ/hqdefault.jpg");
    EXPECT_EQ(ChannelPageURL::streamPages("UC0123456789abcdefXYZ_-9", loopback),
              (std::vector<std::string>{"http://127.0.0.1:8123/channel/UC0123456789abcdefXYZ_-9/live",
                                        "http://127.0.0.1:8123/channel/UC0123456789abcdefXYZ_-9/streams"}));
    // A default-constructed SiteOrigins equals standard(), so callers that pass nothing get the
    // site itself.
    EXPECT_EQ(SiteOrigins{}, SiteOrigins::standard());
    EXPECT_EQ(SiteOrigins::standard().dataAPI, "https://www.googleapis.com");
}

TEST(YouTubeURL, ChannelHandleAddresses) {
    struct Case {
        std::string handle;
        std::optional<std::string> path;
        std::optional<std::string> url;
    };
    // One leading @ is optional and removed before the handle shape check, then the handle is
    // percent-encoded after an @ and any subpath follows a slash.
    const Case cases[] = {
        {"@SomeName", std::nullopt, "https://www.youtube.com/@SomeName"},
        {"SomeName", std::nullopt, "https://www.youtube.com/@SomeName"},
        {"@SomeName", "live", "https://www.youtube.com/@SomeName/live"},
        {"SomeName", "streams", "https://www.youtube.com/@SomeName/streams"},
        {"@@SomeName", std::nullopt, std::nullopt},  // one "@" only is dropped
        {"ab", std::nullopt, std::nullopt},
        {"@ab", "live", std::nullopt},
        {"some name", std::nullopt, std::nullopt},
        {"\xD0\xBA\xD0\xBE\xD1\x82", std::nullopt, "https://www.youtube.com/@%D0%BA%D0%BE%D1%82"},  // "кот"
    };
    for (const auto& c : cases) {
        const auto path = c.path ? std::optional<std::string_view>(*c.path) : std::nullopt;
        EXPECT_EQ(YouTubeURL::channelHandleURL(c.handle, path), c.url) << c.handle;
    }
    EXPECT_EQ(YouTubeURL::channelURL("@SomeName"), "https://www.youtube.com/@SomeName");
}

TEST(YouTubeURL, ResizedThumbnail) {
    struct Case {
        std::string in;
        std::string out;
    };
    // Heavy stills become lighter ones: plain maxres and sd turn into hq and every live variant
    // into mq live, keeping the query and fragment; the image host matches in any case, and a
    // signed sqp URL is left as it is.
    const Case cases[] = {
        {"https://i.ytimg.com/vi/abcdefg/maxresdefault.jpg", "https://i.ytimg.com/vi/abcdefg/hqdefault.jpg"},
        {"https://i.ytimg.com/vi/abcdefg/sddefault.jpg?x=1", "https://i.ytimg.com/vi/abcdefg/hqdefault.jpg?x=1"},
        {"https://I9.YTIMG.com/vi/abcdefg/hqdefault_live.jpg", "https://I9.YTIMG.com/vi/abcdefg/mqdefault_live.jpg"},
        {"https://i.ytimg.com/vi/abcdefg/maxresdefault_live.jpg#f",
         "https://i.ytimg.com/vi/abcdefg/mqdefault_live.jpg#f"},
        {"https://i.ytimg.com/vi/abcdefg/sddefault_live.jpg", "https://i.ytimg.com/vi/abcdefg/mqdefault_live.jpg"},
        // Signed, already light, or another host: unchanged.
        {"https://i.ytimg.com/vi/abcdefg/maxresdefault.jpg?sqp=abc",
         "https://i.ytimg.com/vi/abcdefg/maxresdefault.jpg?sqp=abc"},
        {"https://i.ytimg.com/vi/abcdefg/hqdefault.jpg", "https://i.ytimg.com/vi/abcdefg/hqdefault.jpg"},
        {"https://example.com/vi/abcdefg/maxresdefault.jpg", "https://example.com/vi/abcdefg/maxresdefault.jpg"},
        {"not a url", "not a url"},
    };
    for (const auto& c : cases) EXPECT_EQ(YouTubeURL::resizedThumbnailURL(c.in), c.out) << c.in;
}

TEST(YouTubeURL, CardThumbnail) {
    const std::optional<std::string> id = "dQw4w9WgXcQ";
    struct Case {
        const char* why;
        std::optional<std::string> snapshot;
        std::optional<std::string> videoId;
        bool refreshing;
        std::optional<std::string> url;
    };
    // Refreshing with a valid id always gives the mq live still stamped with t, keeping the
    // snapshot's other query items in order and dropping its old t items, unless the snapshot is
    // plain http on the image domain. Otherwise the snapshot is resized, an unparsable or missing
    // one falls back to the id's hq thumbnail, and a foreign host or plain http gives nullopt.
    const Case cases[] = {
        {"refresh keeps other items in order and ends with the new t",
         "https://i.ytimg.com/vi/dQw4w9WgXcQ/hqdefault_live.jpg?a=1&t=5&b=2&t=6", id, true,
         "https://i.ytimg.com/vi/dQw4w9WgXcQ/mqdefault_live.jpg?a=1&b=2&t=42"},
        {"refresh without query", "https://i.ytimg.com/vi/dQw4w9WgXcQ/mqdefault_live.jpg", id, true,
         "https://i.ytimg.com/vi/dQw4w9WgXcQ/mqdefault_live.jpg?t=42"},
        {"refresh on another host gets the live still", "https://yt3.ggpht.com/pic.jpg", id, true,
         "https://i.ytimg.com/vi/dQw4w9WgXcQ/mqdefault_live.jpg?t=42"},
        {"refresh without snapshot gets the live still", std::nullopt, id, true,
         "https://i.ytimg.com/vi/dQw4w9WgXcQ/mqdefault_live.jpg?t=42"},
        {"refresh over http on the image domain is refused", "http://i.ytimg.com/vi/dQw4w9WgXcQ/a.jpg", id, true,
         std::nullopt},
        {"refresh with a bad id is an ordinary card", "https://i.ytimg.com/vi/x/maxresdefault.jpg", "bad id", true,
         "https://i.ytimg.com/vi/x/hqdefault.jpg"},
        {"unparsable snapshot falls back to the standard thumbnail", "not a url", id, false,
         "https://i.ytimg.com/vi/dQw4w9WgXcQ/hqdefault.jpg"},
        {"snapshot is resized", "https://i.ytimg.com/vi/dQw4w9WgXcQ/maxresdefault.jpg", id, false,
         "https://i.ytimg.com/vi/dQw4w9WgXcQ/hqdefault.jpg"},
        {"host not allowed", "https://example.com/a.jpg", id, false, std::nullopt},
        {"not https", "http://i.ytimg.com/vi/dQw4w9WgXcQ/hqdefault.jpg", id, false, std::nullopt},
        {"nothing at all", std::nullopt, std::nullopt, false, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(YouTubeURL::cardThumbnailURL(c.snapshot, c.videoId, c.refreshing, 42), c.url) << c.why;
    }
}

TEST(YouTubeURL, PageTextRecognisers) {
    // The bot phrase matches without regard to case but must be complete, so the age prompt and a
    // bare not a bot fail.
    EXPECT_TRUE(YouTubeURL::isBotInterstitialText("Sign In To Confirm you're NOT A BOT"));
    EXPECT_FALSE(YouTubeURL::isBotInterstitialText("Sign in to confirm your age"));
    EXPECT_FALSE(YouTubeURL::isBotInterstitialText("not a bot"));

    struct Case {
        std::string text;
        bool unavailable;
    };
    // Error 152-4 matches with a hyphen, en dash or em dash, either with no blanks or with a blank
    // on both sides, never on one side only; the unavailable sentence counts only with the error
    // code after it.
    const Case cases[] = {
        {"Error 152-4", true},
        {"error 152\u20134", true},
        {"error 152\u20144", true},
        {"error 152 - 4", true},
        {"error 152 \u2014 4", true},
        {"error 152 -4", false},
        {"error 152- 4", false},
        {"This Video Is Unavailable. Error Code: 150", true},
        {"This video is unavailable", false},
    };
    for (const auto& c : cases) EXPECT_EQ(YouTubeURL::isUnavailableEmbedText(c.text), c.unavailable) << c.text;
}

TEST(YouTubeURL, FlagReport) {
    struct Case {
        Json body;
        std::optional<bool> flag;
    };
    // A report must be a JSON string of exactly three colon-separated parts, the given name, the
    // given field, and 0 or 1; anything else, non-strings included, gives nullopt.
    const Case cases[] = {
        {"playback:settled:1", true},
        {"playback:settled:0", false},
        {"playback:settled:yes", std::nullopt},
        {"playback:settled:", std::nullopt},
        {"playback:settled", std::nullopt},
        {"playback:settled:1:2", std::nullopt},
        {"playback:buffering:1", std::nullopt},
        {"live:settled:1", std::nullopt},
        {1, std::nullopt},
        {Json::object({{"playback", "settled"}}), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(YouTubeURL::flagReport(c.body, "playback", "settled"), c.flag) << c.body;
}

TEST(YouTubeURL, PinnedIdentity) {
    // These tie the pinned identity values together: the embed user agent's length, the pins
    // module sharing that agent and one client version, and the two consent cookies.
    EXPECT_EQ(YouTubeURL::embedUserAgent.size(), 117u);
    EXPECT_EQ(YouTubePins::userAgent, YouTubeURL::embedUserAgent);
    EXPECT_EQ(YouTubePins::browseClientVersion, YouTubePins::webClientVersion);
    EXPECT_EQ(YouTubeURL::embedOrigin, "https://www.youtube.com");
    ASSERT_EQ(YouTubeURL::embedConsentCookies.size(), 2u);
    EXPECT_EQ(YouTubeURL::embedConsentCookies[0].first, "CONSENT");
    EXPECT_EQ(YouTubeURL::embedConsentCookies[1].second, "CAI");
}

TEST(WebCachePolicy, KeepsOnlyTheSitesRecords) {
    struct Case {
        std::string name;
        bool purged;
    };
    // A record is kept only when, trimmed and lower-cased, it is youtube.com or ends in
    // .youtube.com; lookalike names and the empty name are purged.
    const Case cases[] = {
        {"youtube.com", false},   {"www.youtube.com", false},     {".youtube.com", false}, {" \tYOUTUBE.COM \t", false},
        {"notyoutube.com", true}, {"youtube.com.evil.org", true}, {"example.com", true},   {"", true},
    };
    for (const auto& c : cases) EXPECT_EQ(WebCachePolicy::purgesRecord(c.name), c.purged) << c.name;
}

TEST(YouTubeURL, CardPlaceholderAndFallback) {
    using URL = std::optional<std::string>;
    const URL big = "https://i.ytimg.com/vi/dQw4w9WgXcQ/maxresdefault.jpg";
    // The snapshot's own picture is only checked, never shrunk.
    EXPECT_EQ(YouTubeURL::placeholderThumbnailURL(big), big);
    EXPECT_EQ(YouTubeURL::placeholderThumbnailURL(std::nullopt), std::nullopt);
    // A text that is not a URL, a foreign host, or plain http gives nullopt.
    EXPECT_EQ(YouTubeURL::placeholderThumbnailURL(URL("no url")), std::nullopt);
    EXPECT_EQ(YouTubeURL::placeholderThumbnailURL(URL("https://example.com/a.jpg")), std::nullopt);
    EXPECT_EQ(YouTubeURL::placeholderThumbnailURL(URL("http://i.ytimg.com/vi/dQw4w9WgXcQ/a.jpg")), std::nullopt);

    // The fallback is the id's hq thumbnail, and nothing for a missing or invalid id.
    EXPECT_EQ(YouTubeURL::cardFallbackThumbnailURL(URL("dQw4w9WgXcQ")),
              "https://i.ytimg.com/vi/dQw4w9WgXcQ/hqdefault.jpg");
    EXPECT_EQ(YouTubeURL::cardFallbackThumbnailURL(std::nullopt), std::nullopt);
    EXPECT_EQ(YouTubeURL::cardFallbackThumbnailURL(URL("bad id")), std::nullopt);
}
