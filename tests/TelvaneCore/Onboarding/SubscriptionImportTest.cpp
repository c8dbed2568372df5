/*
 * Exercises SubscriptionImport, which reads a signed-in account's subscribed channels page by
 * page. parseFirstPage and parsePage turn JSON answers into SubscriptionPage values, and step
 * merges each page into what was collected so far, deciding whether to ask for more, stop, or
 * report a sign-out. hop classifies each navigation of the sign-in view, and isReadablePage and
 * logPlace judge and describe where it ends. header, shapeSummary and cutShort cover the shown
 * text, logged diagnostics and interrupted reads.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TelvaneCore/Onboarding/SubscriptionImport.h"
#include "TelvaneCore/Support/Json.h"
#include "TestSupport.h"

using namespace telvane;
using SubscriptionImport::Hop;
using SubscriptionImport::Step;

namespace {

// Builds a 24-character id of "UC", padding x's and the number; for example, channelId(12) is
// "UC", then 20 x's, then "12".
std::string channelId(int n) {
    std::string digits = std::to_string(n);
    return "UC" + std::string(22 - digits.size(), 'x') + digits;
}

// The id is set after copying extra, so it overrides any channelId that extra holds.
Json renderer(const std::string& id, Json extra = Json::object()) {
    Json r = extra;
    r["channelId"] = id;
    return Json{{"channelRenderer", r}};
}

// The token sits at continuationItemRenderer.continuationEndpoint.continuationCommand.token, which
// is where parsePage finds the next-page token.
Json continuation(const std::string& token) {
    return Json{
        {"continuationItemRenderer", {{"continuationEndpoint", {{"continuationCommand", {{"token", token}}}}}}}};
}

// Items go under the first appendContinuationItemsAction. loggedOut adds the responseContext flag
// that parsePage reports as the page's loggedOut.
std::string answer(Json items, bool loggedOut = false) {
    Json top{{"onResponseReceivedActions",
              Json::array({{{"appendContinuationItemsAction", {{"continuationItems", std::move(items)}}}}})}};
    if (loggedOut) top["responseContext"] = {{"mainAppWebResponseContext", {{"loggedOut", true}}}};
    return top.dump();
}

// Ids run from `from` upward, so picks(0, 2) and picks(2, 2) are disjoint and together equal
// picks(0, 4).
std::vector<ChannelPick> picks(int from, int count) {
    std::vector<ChannelPick> out;
    for (int i = from; i < from + count; ++i)
        out.emplace_back(channelId(i), "C", std::nullopt, std::nullopt, std::nullopt);
    return out;
}

// The braces initialise SubscriptionPage in field order: channels, continuation token, loggedOut.
SubscriptionPage page(std::vector<ChannelPick> channels, std::optional<std::string> token = std::nullopt,
                      bool loggedOut = false) {
    return {std::move(channels), std::move(token), loggedOut};
}

}  // namespace

TEST(SubscriptionImport, Addresses) {
    EXPECT_EQ(SubscriptionImport::pageURL(), "https://www.youtube.com/feed/channels");
    EXPECT_EQ(SubscriptionImport::browseEndpoint(), "https://www.youtube.com/youtubei/v1/browse?prettyPrint=false");
}

TEST(SubscriptionImport, ReadsChannelsOfARenderer) {
    const std::string id = channelId(1);
    struct Case {
        const char* name;
        Json fields;
        ChannelPick expected;
    };
    // A title comes from joined runs, simpleText or a plain string, and falls back to the channel
    // id when absent. The handle comes from a canonicalBaseUrl of the form /@name, or else from
    // subscriber text starting with @, with the @ dropped. The avatar is the last thumbnail, gains
    // https: when it has no scheme, and is dropped when its host is not one the site uses.
    const Case cases[] = {
        {"handle from the canonical path, runs title, last avatar with https added",
         {{"title", {{"runs", {{{"text", "Ada "}}, {{"text", "Codes"}}}}}},
          {"navigationEndpoint", {{"browseEndpoint", {{"canonicalBaseUrl", "/@AdaCodes"}}}}},
          {"subscriberCountText", {{"simpleText", "@other"}}},
          {"thumbnail",
           {{"thumbnails", {{{"url", "https://yt3.ggpht.com/small"}}, {{"url", "//yt3.ggpht.com/large"}}}}}}},
         ChannelPick(id, "Ada Codes", "AdaCodes", "https://yt3.ggpht.com/large", std::nullopt)},
        {"handle from the subscriber text when the path is not a handle",
         {{"title", {{"simpleText", "Ada"}}},
          {"navigationEndpoint", {{"browseEndpoint", {{"canonicalBaseUrl", "/channel/" + id}}}}},
          {"subscriberCountText", {{"simpleText", "@ada.codes"}}}},
         ChannelPick(id, "Ada", "ada.codes", std::nullopt, std::nullopt)},
        {"no title, no handle",
         {{"subscriberCountText", {{"simpleText", "1.2K subscribers"}}}},
         ChannelPick(id, id, std::nullopt, std::nullopt, std::nullopt)},
        {"avatar off the site's hosts",
         {{"title", "Ada"}, {"thumbnail", {{"thumbnails", {{{"url", "https://evil.example/a.jpg"}}}}}}},
         ChannelPick(id, "Ada", std::nullopt, std::nullopt, std::nullopt)},
    };
    for (const auto& c : cases) {
        // Each renderer goes inside a full answer, so the walk from the response root down to it
        // is exercised too.
        const auto parsed = SubscriptionImport::parsePage(answer(Json::array({renderer(id, c.fields)})));
        ASSERT_TRUE(parsed) << c.name;
        ASSERT_EQ(parsed->channels.size(), 1u) << c.name;
        EXPECT_EQ(parsed->channels[0], c.expected) << c.name;
    }
}

TEST(SubscriptionImport, PageWalkOrderDuplicatesAndContinuation) {
    // Members are walked in key order: "a" before "b" whatever the text says.
    const Json top{
        {"b", Json::array({renderer(channelId(3)), continuation("late")})},
        {"a", Json::array({renderer(channelId(1)), renderer("not-an-id"), renderer(channelId(2)),
                           renderer(channelId(1)), continuation("early")})},
    };
    const auto parsed = SubscriptionImport::parsePage(top.dump());
    ASSERT_TRUE(parsed);
    std::vector<std::string> ids;
    for (const auto& c : parsed->channels) ids.push_back(c.channelId);
    // An id without the channel-id shape is skipped, but repeats are kept, since step removes them
    // later. The last continuation seen wins, so "late" from b replaces "early" from a.
    EXPECT_EQ(ids, (std::vector{channelId(1), channelId(2), channelId(1), channelId(3)}));
    EXPECT_EQ(parsed->continuation, "late");
    EXPECT_FALSE(parsed->loggedOut);

    // The answer must be a JSON object, since an array or unparsable text gives no page. An empty
    // item list with the logged-out flag still gives a page.
    EXPECT_EQ(SubscriptionImport::parsePage("[1,2]"), std::nullopt);
    EXPECT_EQ(SubscriptionImport::parsePage("not json"), std::nullopt);
    const auto signedOut = SubscriptionImport::parsePage(answer(Json::array(), true));
    ASSERT_TRUE(signedOut);
    EXPECT_TRUE(signedOut->loggedOut);
}

// Nesting far past anything the site sends is refused as the site readers
// refuse it, and reading it never runs the stack out; within the bounds, a
// renderer deep in the page is still read.
TEST(SubscriptionImport, DeepNestingIsRefusedNotFollowed) {
    const auto nested = [](std::size_t depth, const std::string& inner) {
        return std::string(depth, '[') + inner + std::string(depth, ']');
    };
    // This builds 100000 levels of arrays, both bare and under contents, and both are refused
    // rather than parsed.
    const std::string deep = nested(100000, "1");
    const std::string deepPage = R"({"contents":)" + deep + "}";
    EXPECT_EQ(SubscriptionImport::parsePage(deepPage), std::nullopt);
    EXPECT_EQ(SubscriptionImport::parsePage(deep), std::nullopt);
    // parseFirstPage drops the page in the same way, and shapeSummary gives the same text as for
    // any non-object.
    const auto first = SubscriptionImport::parseFirstPage(R"({"loggedIn":true,"data":)" + deepPage + "}");
    EXPECT_EQ(first.page, std::nullopt);
    EXPECT_EQ(SubscriptionImport::shapeSummary(deepPage), "not an object");
    // Objects nest the same way here: 100000 openings of {"a": closed by as many braces.
    std::string objects;
    for (int i = 0; i < 100000; ++i) objects += R"({"a":)";
    objects += "1" + std::string(100000, '}');
    EXPECT_EQ(SubscriptionImport::parsePage(objects), std::nullopt);

    const std::string channel = renderer(channelId(1)).dump();
    // At 100 levels the renderer is still found.
    const auto shallow = SubscriptionImport::parsePage(R"({"contents":)" + nested(100, channel) + "}");
    ASSERT_TRUE(shallow);
    EXPECT_EQ(shallow->channels.size(), 1u);
    // Deeper than the walks go, yet short of what the parse refuses: walked past.
    const auto unwalked = SubscriptionImport::parsePage(R"({"contents":)" + nested(400, channel) + "}");
    ASSERT_TRUE(unwalked);
    // Together with the 100-level case, this places the walk's depth bound somewhere between 100
    // and 400 levels, below the parse limit.
    EXPECT_TRUE(unwalked->channels.empty());
}

TEST(SubscriptionImport, FirstPageAnswers) {
    const Json data = Json::parse(answer(Json::array({renderer(channelId(1))})));
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<bool> loggedIn;
        std::optional<std::size_t> channels;  // none: no page
        bool loggedOut;
    };
    // A loggedIn of false forces a logged-out page with no channels, even when data holds one.
    // True or null keep the data's channels. Null or non-object data gives no page, and non-JSON
    // gives neither field.
    const Case cases[] = {
        {"signed out whatever the data", Json{{"loggedIn", false}, {"data", data}}.dump(), false, 0, true},
        {"signed in", Json{{"loggedIn", true}, {"data", data}}.dump(), true, 1, false},
        {"unknown sign-in", Json{{"loggedIn", nullptr}, {"data", data}}.dump(), std::nullopt, 1, false},
        {"no data", Json{{"loggedIn", true}, {"data", nullptr}}.dump(), true, std::nullopt, false},
        {"data not an object", Json{{"data", "x"}}.dump(), std::nullopt, std::nullopt, false},
        {"not json", "<html>", std::nullopt, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const auto first = SubscriptionImport::parseFirstPage(c.bytes);
        EXPECT_EQ(first.loggedIn, c.loggedIn) << c.name;
        ASSERT_EQ(first.page.has_value(), c.channels.has_value()) << c.name;
        if (!first.page) continue;
        EXPECT_EQ(first.page->channels.size(), *c.channels) << c.name;
        EXPECT_EQ(first.page->loggedOut, c.loggedOut) << c.name;
    }
    const auto signedOut = SubscriptionImport::parseFirstPage(Json{{"loggedIn", false}}.dump());
    // A loggedIn false answer with no data still yields a page, and with nothing collected step
    // turns it into signedOut.
    EXPECT_EQ(SubscriptionImport::step(*signedOut.page, {}), Step::signedOut());
}

TEST(SubscriptionImport, StepsAfterAPage) {
    const auto collected = picks(0, 2);
    struct Case {
        const char* name;
        SubscriptionPage page;
        std::vector<ChannelPick> before;
        Step expected;
    };
    auto joined = [](std::vector<ChannelPick> a, const std::vector<ChannelPick>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // A logged-out page gives signedOut when nothing was collected and partial otherwise. New ids
    // are appended once, in order, and with a token the result is more. A page that adds nothing
    // ends even with a token, and no token ends. With 499 collected plus ten new, the result is
    // finished with exactly 500, ids 0 to 499.
    const Case cases[] = {
        {"signed out first", page(picks(5, 1), "t", true), {}, Step::signedOut()},
        {"signed out later keeps what was read", page(picks(5, 1), "t", true), collected, Step::partial(collected)},
        {"new channels and a token", page(picks(2, 2), "t"), collected, Step::more(picks(0, 4), "t")},
        {"repeats are added once", page(joined(picks(1, 2), picks(2, 1)), "t"), collected,
         Step::more(picks(0, 3), "t")},
        {"nothing new ends even with a token", page(picks(0, 2), "t"), collected, Step::finished(collected)},
        {"no token", page(picks(2, 1)), collected, Step::finished(picks(0, 3))},
        {"reaching the cap", page(picks(499, 10), "t"), picks(0, 499), Step::finished(picks(0, 500))},
    };
    for (const auto& c : cases) EXPECT_EQ(SubscriptionImport::step(c.page, c.before), c.expected) << c.name;
}

TEST(SubscriptionImport, CutShort) {
    // A zero second argument gives no step; any other value gives partial with the collected list,
    // even an empty one.
    EXPECT_EQ(SubscriptionImport::cutShort(picks(0, 3), 0), std::nullopt);
    EXPECT_EQ(SubscriptionImport::cutShort({}, 1), Step::partial({}));
    EXPECT_EQ(SubscriptionImport::cutShort(picks(0, 3), 2), Step::partial(picks(0, 3)));
}

TEST(SubscriptionImport, Hops) {
    struct Case {
        const char* url;
        Hop hop;
    };
    // Only https on youtube.com or one of its subdomains is youtube, with scheme and host case
    // ignored, and a missing scheme is off-site. On accounts.google.com, ServiceLogin is passive
    // when passive has a value other than false or 0, compared regardless of case.
    // passive=0&passive=1 and a bare passive are interactive, CheckCookie is passive, and other
    // sign-in paths are interactive whatever their query.
    const Case cases[] = {
        {"https://www.youtube.com/feed/channels", Hop::youtube},
        {"HTTPS://m.youtube.com/", Hop::youtube},
        {"https://youtube.com/", Hop::youtube},
        {"http://www.youtube.com/feed/channels", Hop::offSite},
        {"www.youtube.com/feed/channels", Hop::offSite},
        {"https://example.org/ServiceLogin?passive=true", Hop::offSite},
        {"https://accounts.google.com/ServiceLogin?passive=1209600&continue=x", Hop::passiveRefresh},
        {"https://accounts.google.com/ServiceLogin?PASSIVE=TRUE", Hop::passiveRefresh},
        {"https://accounts.google.com/ServiceLogin?passive=false", Hop::interactiveLogin},
        {"https://accounts.google.com/ServiceLogin?passive=0&passive=1", Hop::interactiveLogin},
        {"https://accounts.google.com/ServiceLogin?passive", Hop::interactiveLogin},
        {"https://accounts.google.com/ServiceLogin", Hop::interactiveLogin},
        {"https://accounts.google.com/AccountChooser?service=youtube", Hop::interactiveLogin},
        {"https://accounts.google.com/v3/signin/identifier?passive=true", Hop::interactiveLogin},
        {"https://accounts.google.com/CheckCookie", Hop::passiveRefresh},
    };
    for (const auto& c : cases) EXPECT_EQ(SubscriptionImport::hop(c.url), c.hop) << c.url;
}

TEST(SubscriptionImport, ReadablePagesAndLogPlaces) {
    struct Case {
        std::optional<std::string> url;
        bool readable;
        std::string place;
    };
    const Case cases[] = {
        {"https://www.youtube.com/feed/channels", true, "www.youtube.com/feed/channels"},
        {"https://YouTube.com/feed/channels", true, "youtube.com/feed/channels"},
        {"https://m.youtube.com/feed/channels", false, "m.youtube.com/feed/channels"},
        {"http://www.youtube.com/feed/channels", false, "www.youtube.com/feed/channels"},
        {std::nullopt, false, "-"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SubscriptionImport::isReadablePage(c.url), c.readable) << c.url.value_or("none");
        EXPECT_EQ(SubscriptionImport::logPlace(c.url), c.place) << c.url.value_or("none");
    }
}

TEST(SubscriptionImport, Headers) {
    const std::string tail =
        " Tick a channel to follow it here; nothing is followed until you do. They go into a quiet Imported group "
        "with no alerts. To hear when one goes live, move it to a group with alerts on, like Live, or turn on "
        "Alerts for Imported in Settings \u203A Channels.";
    struct Case {
        std::size_t count;
        bool capped, partial;
        std::string text;
    };
    // With zero channels the text stands alone, and partial decides it whatever capped is.
    // Otherwise partial gives "The first N", capped gives "Your first N", and neither gives a
    // plain count, each followed by the shared tail.
    const Case cases[] = {
        {0, true, true, "YouTube stopped answering before it listed any subscriptions. Try Again to read them."},
        {1200, false, true,
         "The first 1200 subscriptions; YouTube stopped answering before the end. Try Again to read the rest." + tail},
        {0, true, false, "YouTube listed no subscriptions."},
        {500, true, false, "Your first 500 subscriptions." + tail},
        {3, false, false, "3 subscriptions." + tail},
    };
    for (const auto& c : cases) EXPECT_EQ(SubscriptionImport::header(c.count, c.capped, c.partial), c.text) << c.count;
}

TEST(SubscriptionImport, ShapeSummary) {
    // Root keys are listed sorted, then the keys of contents sorted, or "-" when contents is not
    // an object. Non-objects and unparsable text give "not an object".
    EXPECT_EQ(SubscriptionImport::shapeSummary(R"({"z":1,"contents":{"twoColumn":1,"a":2},"a":0})"),
              "root=a,contents,z contents=a,twoColumn");
    EXPECT_EQ(SubscriptionImport::shapeSummary(R"({"contents":[1]})"), "root=contents contents=-");
    EXPECT_EQ(SubscriptionImport::shapeSummary("[]"), "not an object");
    EXPECT_EQ(SubscriptionImport::shapeSummary("{"), "not an object");
}

// The largest answer of a long real list, with margin: first pages of the
// largest entry of the recorded channel list, as the page function posts
// them, are read whole; what one of 2,000 channels would post (the frame
// and the entry's share, taken from two of them) passes the limit with room
// to spare.
TEST(SubscriptionImport, AnAnswerOfThousandsOfRealChannelsFitsTheLimit) {
    Json largest;
    // Keeps the channelRenderer with the longest dump and does not descend into a renderer once
    // one is found.
    const std::function<void(const Json&)> find = [&](const Json& value) {
        if (value.is_object()) {
            if (const auto it = value.find("channelRenderer"); it != value.end()) {
                if (largest.is_null() || it->dump().size() > largest.dump().size()) largest = *it;
                return;
            }
        }
        if (value.is_structured()) {
            for (const auto& child : value) find(child);
        }
    };
    find(Json::parse(test::mockBody("search/np_search_channels-filter_test_2026-01.mock.json")));
    // The recorded answer must hold a renderer of over 4000 characters, so the estimate rests on a
    // heavy entry.
    ASSERT_GT(largest.dump().size(), 4000u);
    // posted wraps n copies of the largest renderer, each with its own id, in the
    // sectionListRenderer shape of a first page. It checks that every copy parses, then measures
    // the posted message with gatedLength.
    const auto posted = [&](int channels) {
        Json items = Json::array();
        for (int i = 0; i < channels; ++i) {
            Json entry = largest;
            entry["channelId"] = channelId(i);
            items.push_back(Json{{"channelRenderer", std::move(entry)}});
        }
        const Json data{
            {"contents",
             {{"sectionListRenderer",
               {{"contents", Json::array({{{"itemSectionRenderer", {{"contents", std::move(items)}}}}})}}}}}};
        const std::string value = Json{{"loggedIn", true}, {"data", data}}.dump();
        const auto first = SubscriptionImport::parseFirstPage(value);
        EXPECT_TRUE(first.page && first.page->channels.size() == static_cast<std::size_t>(channels)) << channels;
        return test::gatedLength(Json{{"call", 1}, {"value", value}});
    };
    const std::size_t ten = posted(10);
    // Subtracting ten copies from twenty cancels the fixed frame. For example, 95000 less 50000
    // over 10 gives 4500 per channel.
    const std::size_t perChannel = (posted(20) - ten) / 10;
    EXPECT_GT(perChannel, 4000u);
    // Extrapolates to answerChannels entries, and requires one and a half times that size to stay
    // within answerMaxChars.
    const std::size_t thousands = ten + (SubscriptionImport::answerChannels - 10) * perChannel;
    EXPECT_LE(thousands * 3 / 2, SubscriptionImport::answerMaxChars) << thousands;
}
