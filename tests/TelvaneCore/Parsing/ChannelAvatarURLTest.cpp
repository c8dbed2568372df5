/*
 * Checks InnertubeParser::channelAvatarURL, which finds a channel's avatar image in a browse
 * answer. pageHeader and source build the newer page-header path around a given sources array, so
 * each case varies only the list of images. The older tabbed-header layout is read only when the
 * newer path is absent altogether.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Parsing/InnertubeParser.h"
#include "TestSupport.h"

using namespace telvane;

namespace {
std::string pageHeader(const std::string& sources) {
    return R"({"header":{"pageHeaderRenderer":{"content":{"pageHeaderViewModel":{"image":{"decoratedAvatarViewModel":)"
           R"({"avatar":{"avatarViewModel":{"image":{"sources":)" +
           sources + "}}}}}}}}}}";
}
std::string source(const std::string& url, std::optional<int> width) {
    return R"({"url":")" + url + "\"" + (width ? R"(,"width":)" + std::to_string(*width) : "") + "}";
}
}  // namespace

// The rows fix the choice: the widest source whose width is not above a limit that lies between
// 512 and 900. A missing width counts as 0, and the first of equal widths wins. A scheme-relative
// URL gains https, a source on another host is passed over, and a plain http URL gives nothing.
// One non-object entry makes the whole list unreadable.
TEST(ChannelAvatarURL, PicksBySize) {
    const std::string a = "https://yt3.ggpht.com/a", b = "https://yt3.ggpht.com/b", c = "https://yt3.ggpht.com/c";
    struct Case {
        std::string sources;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"[" + source(a, 48) + "," + source(b, 88) + "," + source(c, 176) + "]", c},
        {"[" + source(a, 900) + "," + source(b, 512) + "]", b},
        {"[" + source(a, std::nullopt) + "," + source(b, 900) + "]", a},  // no width counts as 0
        {"[" + source(a, 88) + "," + source(b, 88) + "]", a},             // first among equals
        {"[" + source("//yt3.ggpht.com/x", 88) + "]", "https://yt3.ggpht.com/x"},
        {"[" + source("https://evil.example/x", 88) + "," + source(b, 900) + "]", b},
        {"[" + source("http://yt3.ggpht.com/x", 88) + "]", std::nullopt},
        {"[]", std::nullopt},
        {"[" + source(a, 88) + ",5]", std::nullopt},  // not an array of objects
    };
    for (const auto& c2 : cases)
        EXPECT_EQ(InnertubeParser::channelAvatarURL(pageHeader(c2.sources)), c2.expected) << c2.sources;
}

// The fallback is decided by whether the newer path exists, not by whether it holds a usable
// image. A top-level array, an array header or non-JSON gives nothing.
TEST(ChannelAvatarURL, FallsBackOnlyWhenThePathIsMissing) {
    const std::string tabbed =
        R"({"header":{"c4TabbedHeaderRenderer":{"avatar":{"thumbnails":[{"url":"https://yt3.ggpht.com/old","width":88}]}},)";
    EXPECT_EQ(InnertubeParser::channelAvatarURL(tabbed + R"("x":1}})"), "https://yt3.ggpht.com/old");
    // An empty list on the newer path does not fall back.
    std::string both = pageHeader("[]");
    both.insert(both.find("\"pageHeaderRenderer\""),
                R"("c4TabbedHeaderRenderer":{"avatar":{"thumbnails":[{"url":"https://yt3.ggpht.com/old"}]}},)");
    EXPECT_EQ(InnertubeParser::channelAvatarURL(both), std::nullopt);
    EXPECT_EQ(InnertubeParser::channelAvatarURL("[]"), std::nullopt);
    EXPECT_EQ(InnertubeParser::channelAvatarURL(R"({"header":[]})"), std::nullopt);
    EXPECT_EQ(InnertubeParser::channelAvatarURL("not json"), std::nullopt);
}

// Recorded browse answers. The live-sized avatar carries an s160 size marker, and a terminated
// channel's alert page still yields an avatar.
TEST(ChannelAvatarURL, RealBrowseAnswers) {
    const auto jeff = InnertubeParser::channelAvatarURL(
        test::mockBody("browse/np_browse_streams-tab_JeffGeerling_2026-05.mock.json"));
    ASSERT_TRUE(jeff.has_value());
    EXPECT_TRUE(jeff->starts_with("https://yt3.googleusercontent.com/"));
    EXPECT_NE(jeff->find("s160"), std::string::npos) << *jeff;
    EXPECT_TRUE(InnertubeParser::channelAvatarURL(
        test::mockBody("browse/np_browse_terminated-channel_alert_2026-01.mock.json")));
}
