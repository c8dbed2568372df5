/*
 * Checks the texts built for sharing a stream. ShareItems::make reduces a link on the video site
 * to one canonical watch URL, or a channel page without query or fragment, and joins it to the
 * trimmed title. TweetDraft::fill expands a template's placeholders from a ChannelStatus at a
 * given clock in a single pass and trims the result. composeURL percent-encodes that text into a
 * compose link whose query parses back to the same text, and sanitizeComposeURL keeps or drops a
 * compose link by scheme, host and path.
 */
#include <gtest/gtest.h>

#include <string>

#include "TelvaneCore/Alerts/ShareItems.h"
#include "TelvaneCore/Alerts/TweetDraft.h"
#include "TelvaneCore/Support/URL.h"

namespace telvane {
namespace {

// Fixed clock handed to fill so the {when} texts such as "in 12 min" do not depend on the real
// time.
const Date shareTextsNow{800000000};

// Builds a status from a handle, optional channel and video titles, a phase and an optional
// scheduled start; only live rows get an actual start, sixty seconds before the clock.
ChannelStatus shareTextsRow(std::string handle, std::optional<std::string> channelTitle, std::optional<std::string> videoTitle,
                  StreamPhase phase, std::optional<Date> scheduled = std::nullopt) {
    LiveSnapshot snapshot = LiveSnapshot::offline(handle);
    snapshot.videoId = "abcdef12345";
    snapshot.title = std::move(videoTitle);
    snapshot.scheduledStart = scheduled;
    if (phase == StreamPhase::live) snapshot.actualStart = shareTextsNow - 60;
    return ChannelStatus(FollowedChannel(handle, std::nullopt, std::move(channelTitle)), snapshot, phase, 60,
                         "https://www.youtube.com/watch?v=abcdef12345");
}

TEST(ShareItems, Links) {
    const std::string canonical = "https://www.youtube.com/watch?v=abcdef12345";
    struct Case {
        std::string name;
        std::optional<std::string> url;
        std::optional<std::string> link;
    };
    // Watch, live, shorts and short-link forms all collapse to the same canonical watch URL, with
    // the first v parameter winning. A missing or malformed id, a bare live path, a live path with
    // an extra part, the bare root or a host off the site gives no link.
    const Case cases[] = {
        {"no URL", std::nullopt, std::nullopt},
        {"watch with extras", "https://www.youtube.com/watch?feature=share&v=abcdef12345&t=42s#x", canonical},
        {"first v wins", "https://m.youtube.com/watch?v=abcdef12345&v=zzzzzzzzzzz", canonical},
        {"short link", "https://youtu.be/abcdef12345?si=tracking", canonical},
        {"short link with www", "https://WWW.youtu.be/abcdef12345", canonical},
        {"short link without id", "https://youtu.be/", std::nullopt},
        {"live path", "https://www.youtube.com/live/abcdef12345?feature=x", canonical},
        {"shorts path", "https://youtube.com/shorts/abcdef12345", canonical},
        {"live alone", "https://www.youtube.com/live", std::nullopt},
        {"live with three parts", "https://www.youtube.com/live/abcdef12345/x", std::nullopt},
        {"watch without v", "https://www.youtube.com/watch?list=PL1", std::nullopt},
        {"watch with a malformed id", "https://www.youtube.com/watch?v=bad", std::nullopt},
        {"channel page", "https://www.youtube.com/@somebody/streams?view=2#top",
         "https://www.youtube.com/@somebody/streams"},
        {"bare root", "https://www.youtube.com/", std::nullopt},
        {"outside the site", "https://example.com/watch?v=abcdef12345", std::nullopt},
        {"lookalike host", "https://notyoutube.com/watch?v=abcdef12345", std::nullopt},
        {"not a URL", "youtube.com/watch?v=abcdef12345", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto items = ShareItems::make("Title", c.url);
        // make returns nothing when it finds no link, so the case's expected link is compared
        // against an empty optional.
        EXPECT_EQ(items ? std::optional(items->url) : std::nullopt, c.link) << c.name;
    }
}

TEST(ShareItems, TextAndItems) {
    // The title loses its outer whitespace, so "  Big stream \n" becomes "Big stream" before the
    // dash and the canonical URL are joined.
    const auto items = ShareItems::make("  Big stream \n", "https://youtu.be/abcdef12345");
    ASSERT_TRUE(items);
    EXPECT_EQ(items->text, "Big stream \u2014 https://www.youtube.com/watch?v=abcdef12345");
    // items() lists the text first and the URL second.
    EXPECT_EQ(items->items(), (std::vector<std::string>{items->text, items->url}));
    // A title of only spaces leaves the text as the bare URL, without a dash.
    const auto bare = ShareItems::make("   ", "https://youtu.be/abcdef12345");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->text, "https://www.youtube.com/watch?v=abcdef12345");
}

TEST(ShareItems, NormalizedHandles) {
    EXPECT_TRUE(normalizedHandles({}).empty());
    // In the set's order, which sorts the keys as given.
    EXPECT_EQ(normalizedHandles({" @Alpha@ ", "beta\n", "UCabcdefghijklmnopqrstuv"}),
              (std::vector<std::string>{"alpha", "ucabcdefghijklmnopqrstuv", "beta"}));
}

TEST(TweetDraft, Fill) {
    struct Case {
        std::string name;
        std::string templ;
        ChannelStatus status;
        std::string expected;
    };
    // {handle} gets exactly one "@", {channel} is the channel page or empty when none can be
    // built, {name} falls back to @handle and {title} to the channel title. {when} follows the
    // phase, counting whole minutes to or past the scheduled start. Unknown or unclosed braces
    // stay as written.
    const Case cases[] = {
        {"empty template: default", "   \n", shareTextsRow("somebody", "Some Body", "Big stream", StreamPhase::live),
         "\U0001F534 Some Body is live\nBig stream\nhttps://www.youtube.com/watch?v=abcdef12345"},
        {"handle and channel without @", "{handle} {channel}", shareTextsRow("somebody", std::nullopt, "T", StreamPhase::live),
         "@somebody https://www.youtube.com/@somebody"},
        {"handle stored with @", "{handle} {channel}", shareTextsRow("@somebody", std::nullopt, "T", StreamPhase::live),
         "@somebody https://www.youtube.com/@somebody"},
        {"channel of a bad handle is empty", "[{channel}]", shareTextsRow("a", std::nullopt, "T", StreamPhase::live), "[]"},
        {"name falls back to @handle", "{name}", shareTextsRow("somebody", std::nullopt, "T", StreamPhase::offline), "@somebody"},
        {"title falls back to channel title", "{title}", shareTextsRow("somebody", "Chan", std::nullopt, StreamPhase::offline),
         "Chan"},
        {"live", "{when}", shareTextsRow("s", "S", "T", StreamPhase::live), "LIVE"},
        {"offline", "{when}", shareTextsRow("s", "S", "T", StreamPhase::offline), "offline"},
        {"ended", "{when}", shareTextsRow("s", "S", "T", StreamPhase::ended), "ended"},
        {"upcoming without start", "{when}", shareTextsRow("s", "S", "T", StreamPhase::upcoming), "scheduled"},
        {"upcoming soon", "{when}", shareTextsRow("s", "S", "T", StreamPhase::upcoming, shareTextsNow + 12 * 60), "in 12 min"},
        {"upcoming 20 minutes late", "{when}", shareTextsRow("s", "S", "T", StreamPhase::upcoming, shareTextsNow - 20 * 60),
         "late \u00B7 20 min"},
        {"unknown braces stay", "{nope} {url", shareTextsRow("s", "S", "T", StreamPhase::live), "{nope} {url"},
        {"result trimmed, template not", "  {title}  ", shareTextsRow("s", "S", "T", StreamPhase::live), "T"},
        // One pass: placeholders inside replacement values stay as written.
        {"placeholder inside a title", "{title} by {name}",
         shareTextsRow("somebody", "Some Body", "Ask {name} about {url}", StreamPhase::live),
         "Ask {name} about {url} by Some Body"},
        {"placeholder inside a channel title", "{name}: {title}",
         shareTextsRow("somebody", "{title}", "Real title", StreamPhase::live), "{title}: Real title"},
    };
    for (const auto& c : cases) EXPECT_EQ(TweetDraft::fill(c.templ, c.status, shareTextsNow), c.expected) << c.name;
}

TEST(TweetDraft, ComposeTextRoundTrips) {
    for (const std::string text :
         {"C++ & a=b #tag", "100% sure?", "line\nbreak", "\U0001F534 live / now", "plus+space tab\t~._-"}) {
        // Each text must survive encoding and query parsing unchanged, including "+", "&", "=",
        // "#", "%", newlines and emoji.
        const auto url = TweetDraft::composeURL(text);
        ASSERT_TRUE(url) << text;
        EXPECT_TRUE(url->starts_with("https://x.com/intent/tweet?text=")) << *url;
        const auto parsed = ParsedURL::parse(*url);
        ASSERT_TRUE(parsed && parsed->query) << *url;
        const auto items = queryItems(*parsed->query);
        ASSERT_EQ(items.size(), 1U) << *url;
        EXPECT_EQ(items[0].name, "text");
        EXPECT_EQ(items[0].value, text) << *url;
    }
    // Spaces become %20 rather than "+", and "+", "&", "=" and "#" are all escaped so they cannot
    // split the query.
    EXPECT_EQ(TweetDraft::composeURL("C++ & a=b #tag"),
              "https://x.com/intent/tweet?text=C%2B%2B%20%26%20a%3Db%20%23tag");
    // Text that is blank after trimming yields no URL; otherwise the text is trimmed first.
    EXPECT_EQ(TweetDraft::composeURL(" \n "), std::nullopt);
    EXPECT_EQ(TweetDraft::composeURL("  padded  "), "https://x.com/intent/tweet?text=padded");
}

TEST(TweetDraft, ComposeFromTemplate) {
    const auto url = TweetDraft::composeURL("{title} & more", shareTextsRow("s", "S", "Q&A #1", StreamPhase::live), shareTextsNow);
    // The template is filled before encoding, so the "&" and "#" taken from the video title are
    // escaped along with the template's own.
    EXPECT_EQ(url, "https://x.com/intent/tweet?text=Q%26A%20%231%20%26%20more");
}

TEST(TweetDraft, SanitizeComposeURL) {
    struct Case {
        std::string url;
        bool kept;
    };
    const Case cases[] = {
        {"https://x.com/intent/tweet?text=a", true},
        {"https://www.x.com/intent/post?text=a", true},
        {"https://twitter.com/intent/tweet", true},
        {"https://www.twitter.com/Intent/Tweet?text=a", true},
        {"https://mobile.twitter.com/intent/tweet?text=a", true},
        {"http://x.com/intent/tweet?text=a", false},
        {"https://evil.com/intent/tweet?text=a", false},
        {"https://mobile.x.com/intent/tweet?text=a", false},
        {"https://x.com/home", false},
        {"https://x.com/", false},
        {"not a url", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TweetDraft::sanitizeComposeURL(c.url).has_value(), c.kept) << c.url;
    }
}

TEST(TweetDraft, Constants) {
    EXPECT_EQ(TweetDraft::historyTemplate, "Just watched {title}\nby {name}\n{url}");
    // The help text lists the six placeholders the fill cases exercise.
    EXPECT_EQ(TweetDraft::placeholderHelp, "{name}  {handle}  {title}  {url}  {when}  {channel}");
}

}  // namespace
}  // namespace telvane
