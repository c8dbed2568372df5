/*
 * Tests ChannelSearch and ChannelPick. plan() sorts typed text into nothing, a search with a
 * trimmed query, or a direct lookup. parse() turns a JSON results page into at most eight
 * ChannelPick values, or no value when the text is not a results page. The channelObject helper
 * builds channelRenderer objects so each test sets only the fields it needs. The ChannelPick test
 * then checks matching a pick against a followed roster's keys by either handle or channel id.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Roster/ChannelSearch.h"
#include "TestSupport.h"

using namespace telvane;
using Plan = ChannelSearch::Plan;

namespace {
// Twenty-four characters starting "UC"; tests change index 23 or cut it to 23 characters to get
// distinct or malformed ids.
const std::string kChannelSearchId = "UCabcdefghijklmnopqrstuv";

// extra is spliced in after the title and must bring its own leading comma; id and title go in
// unescaped, so they must hold no quote.
std::string channelObject(const std::string& id, const std::string& title, const std::string& extra = "") {
    return R"({"channelRenderer":{"channelId":")" + id + R"(","title":{"simpleText":")" + title + "\"}" + extra + "}}";
}
}  // namespace

TEST(ChannelSearch, Plans) {
    // Per the table: under two characters after trimming is nothing; "@" plus two characters
    // searches, but three or more with no space goes direct; an id or "/@" channel address goes
    // direct; a watch address or other text with a slash is nothing.
    const std::pair<std::string, Plan> cases[] = {
        {"", Plan::nothing()},
        {"   ", Plan::nothing()},
        {"a", Plan::nothing()},
        {"ab", Plan::search("ab")},
        {"  lofi beats  ", Plan::search("lofi beats")},
        {"@a", Plan::nothing()},
        {"@ab", Plan::search("ab")},
        {"@abc", Plan::direct()},
        {"@two words ", Plan::search("two words")},
        {"@  spaced", Plan::search("spaced")},
        {kChannelSearchId, Plan::direct()},
        {"https://www.youtube.com/@SomeOne", Plan::direct()},
        {"https://www.youtube.com/watch?v=abcdefghijk", Plan::nothing()},
        {"a/b", Plan::nothing()},
        {"plainhandle", Plan::search("plainhandle")},
    };
    for (const auto& [typed, expected] : cases) EXPECT_EQ(ChannelSearch::plan(typed), expected) << typed;
}

TEST(ChannelSearch, AnswersThatAreNotResultsPages) {
    // An array, an object with no contents, or text that is not JSON yield no value; contents with
    // no channelRenderer anywhere yield an empty list.
    EXPECT_FALSE(ChannelSearch::parse("[]").has_value());
    EXPECT_FALSE(ChannelSearch::parse("{}").has_value());
    EXPECT_FALSE(ChannelSearch::parse("not json").has_value());
    auto empty = ChannelSearch::parse(R"({"contents":{"x":[1,2,{"y":null}]}})");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

// Ten ids ending 'a' to 'j', plus a repeat of id 1, a 23-character id and a blank title. With all
// three dropped and a cap of eight, picks 0 to 7 are Channel 0 to Channel 7 in order.
TEST(ChannelSearch, TakesAtMostEightDistinctWellFormedPicks) {
    std::string items;
    for (int i = 0; i < 10; ++i) {
        std::string id = kChannelSearchId;
        id[23] = static_cast<char>('a' + i);
        if (!items.empty()) items += ",";
        items += channelObject(id, "Channel " + std::to_string(i));
        if (i == 1) items += "," + channelObject(id, "Duplicate");
        if (i == 2)
            items += "," + channelObject(id.substr(0, 23), "Short id") + "," +
                     channelObject("UCzzzzzzzzzzzzzzzzzzzzzz", "  ");
    }
    auto picks = ChannelSearch::parse(R"({"contents":[)" + items + "]}");
    ASSERT_TRUE(picks.has_value());
    ASSERT_EQ(picks->size(), 8u);
    EXPECT_EQ((*picks)[1].title, "Channel 1");
    EXPECT_EQ((*picks)[7].title, "Channel 7");
}

// The title is trimmed, detail joins the videoCountText runs, the last thumbnail is taken with
// "https:" added, and the handle comes percent-decoded from canonicalBaseUrl, not from
// subscriberCountText.
TEST(ChannelSearch, ReadsOnePicksFields) {
    const std::string extra =
        R"(,"videoCountText":{"runs":[{"text":"1.2M "},{"text":"Subscribers"}]},)"
        R"("subscriberCountText":{"simpleText":"@someone"},)"
        R"("thumbnail":{"thumbnails":[{"url":"//yt3.ggpht.com/small"},{"url":"//yt3.ggpht.com/large"}]},)"
        R"("navigationEndpoint":{"browseEndpoint":{"canonicalBaseUrl":"/@Caf%C3%A9"}})";
    auto picks = ChannelSearch::parse(R"({"contents":)" + channelObject(kChannelSearchId, " Café ", extra) + "}");
    ASSERT_EQ(picks->size(), 1u);
    const ChannelPick& p = picks->front();
    EXPECT_EQ(p.title, "Café");
    EXPECT_EQ(p.detail, "1.2M Subscribers");
    EXPECT_EQ(p.avatarURL, "https://yt3.ggpht.com/large");
    EXPECT_EQ(p.handle, "Café");
    EXPECT_EQ(p.displayHandle(), "@Café");

    // A thumbnail on another host gives no avatar, and a "/channel/" path gives no handle, so
    // followedChannel falls back to the id for both handle and channelId.
    const std::string offHost = R"(,"thumbnail":{"thumbnails":[{"url":"https://evil.example/x.jpg"}]},)"
                                R"("navigationEndpoint":{"browseEndpoint":{"canonicalBaseUrl":"/channel/)" +
                                kChannelSearchId + R"("}})";
    auto other = ChannelSearch::parse(R"({"contents":)" + channelObject(kChannelSearchId, "X", offHost) + "}");
    EXPECT_FALSE(other->front().avatarURL.has_value());
    EXPECT_FALSE(other->front().handle.has_value());
    EXPECT_FALSE(other->front().displayHandle().has_value());
    EXPECT_EQ(other->front().followedChannel().handle, kChannelSearchId);
    EXPECT_EQ(other->front().followedChannel().channelId, kChannelSearchId);
}

// Six hundred nested arrays; either no value or an empty list passes, as long as no pick comes
// out.
TEST(ChannelSearch, DeepNestingIsBounded) {
    std::string deep = R"({"contents":)";
    for (int i = 0; i < 600; ++i) deep += "[";
    for (int i = 0; i < 600; ++i) deep += "]";
    deep += "}";
    auto picks = ChannelSearch::parse(deep);
    EXPECT_TRUE(!picks || picks->empty());
}

TEST(ChannelSearch, RealChannelSearchAnswer) {
    auto picks = ChannelSearch::parse(test::mockBody("search/np_search_channels-filter_test_2026-01.mock.json"));
    ASSERT_TRUE(picks.has_value());
    // The saved page holds a topic channel at index 5 that carries neither handle nor detail.
    ASSERT_EQ(picks->size(), 8u);
    const ChannelPick& first = (*picks)[0];
    EXPECT_EQ(first.channelId, "UCZRcA_nO3Kt-SOml2mY8D9g");
    EXPECT_EQ(first.title, "test");
    EXPECT_EQ(first.handle, "tutorialismic");
    EXPECT_EQ(first.detail, "234k subscribers");  // this layout keeps the count under videoCountText
    ASSERT_TRUE(first.avatarURL.has_value());
    EXPECT_TRUE(first.avatarURL->starts_with("https://yt3.ggpht.com/"));
    const ChannelPick& topic = (*picks)[5];
    EXPECT_EQ(topic.title, "Test - Topic");
    EXPECT_FALSE(topic.handle.has_value());
    EXPECT_FALSE(topic.detail.has_value());
}

// A roster may store a pick by id or by handle; "somehandle" matches "SomeHandle", so handle keys
// compare lower-cased. A handle given with a leading "@" is dropped entirely.
TEST(ChannelPick, FollowedWhetherTheRosterHoldsHandleOrId) {
    const ChannelPick pick(kChannelSearchId, "Name", "SomeHandle", std::nullopt, std::nullopt);
    EXPECT_TRUE(pick.isFollowed(ChannelPick::followedKeys({FollowedChannel(kChannelSearchId, kChannelSearchId)})));
    EXPECT_TRUE(pick.isFollowed(ChannelPick::followedKeys({FollowedChannel("somehandle")})));
    EXPECT_FALSE(pick.isFollowed(ChannelPick::followedKeys({FollowedChannel("other")})));
    EXPECT_FALSE(ChannelPick(kChannelSearchId, "N", "@lead", std::nullopt, std::nullopt).handle.has_value());
}
