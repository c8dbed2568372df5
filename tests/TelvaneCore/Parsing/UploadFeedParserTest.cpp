/*
 * Checks UploadFeedParser against hand-built Atom upload feeds and recorded feed bodies. parseFeed
 * returns a Feed holding an optional channel title and a list of entries, and parse returns just
 * the entries. The channel title is read from the feed's author name, not from its title element.
 * The entry and feed helpers assemble the XML, so each case changes only the part under test. The
 * tests pin which entries are dropped, how titles, links and thumbnails are read, how empty,
 * non-feed or cut-off input degrades, and which channel ids yield a feed URL.
 */
#include "TelvaneCore/Parsing/UploadFeedParser.h"

#include <gtest/gtest.h>

#include "ParsingTestSupport.h"
#include "TelvaneCore/Site/YouTubeURL.h"

namespace telvane {
namespace {

using test::utc;

// Every entry gets a published stamp, so an entry missing from the result was dropped for its id
// or its extra markup, not for lacking a date; the default stamp decodes to utc(2024, 5, 1, 12).
std::string entry(const std::string& id, const std::string& extra = "",
                  const std::string& published = "2024-05-01T12:00:00+00:00") {
    return "<entry><yt:videoId>" + id + "</yt:videoId><published>" + published + "</published>" + extra + "</entry>";
}

// The default author name is padded with spaces, so a channelTitle of "Chan" shows that the name
// is trimmed.
std::string feed(const std::string& body, const std::string& author = "<author><name> Chan </name></author>") {
    return R"(<?xml version="1.0" encoding="UTF-8"?><feed xmlns:yt="http://www.youtube.com/xml/schemas/2015" )"
           R"(xmlns:media="http://search.yahoo.com/mrss/" xmlns="http://www.w3.org/2005/Atom"><title>Feed title</title>)" +
           author + body + "</feed>";
}

TEST(UploadFeedParserTest, EntryRules) {
    const auto f = UploadFeedParser::parseFeed(
        feed(entry("short000001", R"(<link rel="alternate" href="https://www.youtube.com/shorts/short000001"/>)") +
             entry("watch000001", R"(<link rel="alternate" href="https://www.youtube.com/watch?v=watch000001"/>
                               <link rel="self" href="https://www.youtube.com/shorts/x"/>)") +
             entry("thumbs00001", R"(<media:group><media:thumbnail width="1"/><media:thumbnail url="first"/>
                               <media:thumbnail url="second"/></media:group>)") +
             entry("abcde") + entry("abcdef") + entry("abcdefghijklmnopqrst") + entry("abcdefghijklmnopqrstu") +
             entry("abc.def") + entry("baddate0001", "", "yesterday") +
             entry("titled00001",
                   "<title>\n  Tom &amp; Jerry <![CDATA[<live>]]> \n</title><media:title>no</media:title>"
                   "<author><name>Someone else</name></author>") +
             entry("short000001")));
    EXPECT_EQ(f.channelTitle, "Chan");
    std::vector<std::string> ids;
    for (const auto& e : f.entries) ids.push_back(e.videoId);
    // Dropped: the 5- and 21-character ids, the id with a dot and the entry dated "yesterday". Ids
    // of 6 and 20 characters pass, and the repeated short000001 stays, so duplicates are not
    // removed.
    EXPECT_EQ(ids, (std::vector<std::string>{"short000001", "watch000001", "thumbs00001", "abcdef",
                                             "abcdefghijklmnopqrst", "titled00001", "short000001"}));
    EXPECT_TRUE(f.entries[0].isShort);
    // Only the rel="alternate" link decides isShort; the self link to a shorts path in the same
    // entry is ignored.
    EXPECT_FALSE(f.entries[1].isShort);
    // A thumbnail without a url attribute is passed over, and the first one that has a url is
    // taken.
    EXPECT_EQ(f.entries[2].thumbnailURL, "first");
    EXPECT_EQ(f.entries[3].title, "");
    EXPECT_EQ(f.entries[3].published, utc(2024, 5, 1, 12));
    // The entry's own title is trimmed, its entity decoded and its CDATA unwrapped; media:title
    // and the entry's author are not read.
    EXPECT_EQ(f.entries[5].title, "Tom & Jerry <live>");
}

TEST(UploadFeedParserTest, TitlesTruncationAndEmptyInput) {
    EXPECT_EQ(UploadFeedParser::parseFeed(feed(entry("abcdefghijk"), "<author><name>  </name></author>")).channelTitle,
              std::nullopt);
    EXPECT_EQ(UploadFeedParser::parseFeed(""), UploadFeedParser::Feed{});
    EXPECT_EQ(UploadFeedParser::parseFeed(feed("")), (UploadFeedParser::Feed{"Chan", {}}));
    EXPECT_EQ(UploadFeedParser::parseFeed("<html><body>404</body></html>"), UploadFeedParser::Feed{});

    const std::string whole = feed(entry("first000001") + entry("second00001") + entry("third000001"));
    // The cut lands inside the third entry's videoId ("thir"), so only the two complete entries
    // before it survive.
    const auto cut = whole.substr(0, whole.find("third000001") + 4);
    const auto f = UploadFeedParser::parseFeed(cut);
    ASSERT_EQ(f.entries.size(), 2u);
    EXPECT_EQ(f.entries[1].videoId, "second00001");
    EXPECT_EQ(UploadFeedParser::parse(whole).size(), 3u);
}

TEST(UploadFeedParserTest, FeedURL) {
    EXPECT_EQ(UploadFeedParser::feedURL("UCsXVk37bltHxD1rDPwtNM8Q"),
              "https://www.youtube.com/feeds/videos.xml?channel_id=UCsXVk37bltHxD1rDPwtNM8Q");
    for (const char* bad : {"UCsXVk37bltHxD1rDPwtNM8", "XXsXVk37bltHxD1rDPwtNM8Q", " UCsXVk37bltHxD1rDPwtNM8Q", ""}) {
        EXPECT_EQ(UploadFeedParser::feedURL(bad), std::nullopt) << bad;
    }
}

TEST(UploadFeedParserTest, RealFeeds) {
    const auto f =
        UploadFeedParser::parseFeed(test::fixtureBody("feed/np_feed_videos-xml_user-Kurzgesagt_2026-01.mock.json"));
    EXPECT_EQ(f.channelTitle, "Kurzgesagt \xE2\x80\x93 In a Nutshell");
    ASSERT_EQ(f.entries.size(), 15u);
    EXPECT_EQ(f.entries[0].videoId, "zg40FHOAqC0");
    EXPECT_EQ(f.entries[0].title, "Jupiter Made Earth Possible");
    EXPECT_EQ(f.entries[0].published, utc(2026, 1, 22, 15, 1, 42));
    EXPECT_TRUE(f.entries[0].isShort);
    EXPECT_EQ(f.entries[0].thumbnailURL, "https://i3.ytimg.com/vi/zg40FHOAqC0/hqdefault.jpg");
    EXPECT_EQ(f.entries[1].videoId, "D0WQK7cMJn8");
    EXPECT_FALSE(f.entries[1].isShort);

    // The feed's thumbnails (on i1 to i4) pass the check that refuses unknown hosts.
    for (const auto& e : f.entries) {
        ASSERT_TRUE(e.thumbnailURL) << e.videoId;
        EXPECT_EQ(YouTubeURL::sanitizeMediaURL(*e.thumbnailURL), e.thumbnailURL);
    }

    // A removed channel's feed is an HTML error page.
    EXPECT_TRUE(
        UploadFeedParser::parse(test::fixtureBody("feed/np_feed_videos-xml_channel_id_404_2026-01.mock.json")).empty());
}

}  // namespace
}  // namespace telvane
