/*
 * Checks how InnertubeParser reads channel grids of lockup items: badges, thumbnails, durations,
 * metadata rows, and the live-tab, videos-tab and page readings built from them. lockup and answer
 * build minimal browse answers in which each item's title and thumbnail carry its id, so a field
 * can be traced back to its item. The live reading separates "unreadable" (nullopt) from "readable
 * with nothing live" (an empty list). Every reading stops at maxGridItems and can report how many
 * items it left unread. kNow fixes the clock, so relative dates and start times compare exactly.
 */
#include "TelvaneCore/Parsing/InnertubeParser.h"

#include <gtest/gtest.h>

#include "FloodedLiveTab.h"
#include "ParsingTestSupport.h"
#include "TelvaneCore/Support/RelativeTime.h"

namespace telvane {
namespace {

using test::fixtureBody;
using test::JsonLiteral;
using test::utc;
using Badge = InnertubeParser::LockupBadge;

const Date kNow = utc(2026, 6, 4, 12, 30);

// Builds one thumbnailBadgeViewModel with the given style and text.
std::string badge(const std::string& style, const std::string& text) {
    return R"({"thumbnailBadgeViewModel":{"badgeStyle":")" + style + R"(","text":")" + text + R"("}})";
}

// Builds a richItemRenderer lockup whose thumbnail is "u-<id>" at width 720 and whose title is
// "t-<id>". badges goes into the bottom overlay and extra into metadataRows. type defaults to a
// video lockup so callers can test other content types.
std::string lockup(const std::string& id, const std::string& badges, const std::string& extra = "",
                   const std::string& type = "LOCKUP_CONTENT_TYPE_VIDEO") {
    return R"({"richItemRenderer":{"content":{"lockupViewModel":{"contentType":")" + type + R"(","contentId":")" + id +
           R"(","contentImage":{"thumbnailViewModel":{"image":{"sources":[{"url":"u-)" + id +
           R"(","width":720}]},"overlays":[{"thumbnailBottomOverlayViewModel":{"badges":[)" + badges +
           R"(]}}]}},"metadata":{"lockupMetadataViewModel":{"title":{"content":"t-)" + id + R"("}, "metadata":
           {"contentMetadataViewModel":{"metadataRows":[)" +
           extra + "]}}}}}}}}";
}

// Joins items with commas into one tab's rich grid. selected=false lets a test check that an
// unselected tab is refused.
std::string answer(const std::vector<std::string>& items, bool selected = true) {
    std::string joined;
    for (const auto& item : items) joined += (joined.empty() ? "" : ",") + item;
    return R"({"contents":{"twoColumnBrowseResultsRenderer":{"tabs":[{"tabRenderer":{"selected":)" +
           std::string(selected ? "true" : "false") + R"(,"content":{"richGridRenderer":{"contents":[)" + joined +
           "]}}}}]}}}";
}

const std::string kLive = badge("THUMBNAIL_OVERLAY_BADGE_STYLE_LIVE", "LIVE");
const std::string kUpcoming = badge("THUMBNAIL_OVERLAY_BADGE_STYLE_DEFAULT", "Upcoming");

// A live badge wins over an upcoming one whatever their order. Upcoming matches "UPCOMING" in any
// case but not a longer text such as "Upcoming premiere", and only under the default style. The
// same table is then run against the older overlay layout.
TEST(LockupTest, LiveBadge) {
    struct Case {
        std::string badges;
        Badge expected;
    } cases[] = {
        {kUpcoming + "," + kLive, Badge::live},
        {badge("THUMBNAIL_OVERLAY_BADGE_STYLE_DEFAULT", "UPCOMING"), Badge::upcoming},
        {kLive, Badge::live},
        {badge("THUMBNAIL_OVERLAY_BADGE_STYLE_DEFAULT", "Upcoming premiere"), Badge::none},
        {badge("OTHER", "Upcoming"), Badge::none},
        {"", Badge::none},
    };
    for (const auto& c : cases) {
        JsonLiteral lit(lockup("abcdefghijk", c.badges));
        const auto model = sitejson::objectPath(lit.object(), {"richItemRenderer", "content", "lockupViewModel"});
        EXPECT_EQ(InnertubeParser::lockupLiveBadge(*model), c.expected) << c.badges;
    }
    // Lockups until early 2026 carried their badges in another overlay.
    const auto older = [](const std::string& badges) {
        return R"({"contentImage":{"thumbnailViewModel":{"overlays":[{"thumbnailOverlayBadgeViewModel":{"thumbnailBadges":[)" +
               badges + "]}}]}}}";
    };
    for (const auto& c : cases) {
        JsonLiteral lit(older(c.badges));
        EXPECT_EQ(InnertubeParser::lockupLiveBadge(lit.object()), c.expected) << "older place: " << c.badges;
    }
    // Without contentImage there is no badge, no duration and no thumbnail, rather than a failure.
    JsonLiteral bare(R"({"contentId":"abcdefghijk"})");
    EXPECT_EQ(InnertubeParser::lockupLiveBadge(bare.object()), Badge::none);
    EXPECT_EQ(InnertubeParser::lockupDurationText(bare.object()), std::nullopt);
    EXPECT_EQ(InnertubeParser::lockupThumbnailURL(bare.object()), std::nullopt);
    // An overlays list that opens with a stray string and holds a live-styled badge without text
    // yields no badges.
    JsonLiteral stray(R"({"contentImage":{"thumbnailViewModel":{"overlays":["x",
        {"thumbnailBottomOverlayViewModel":{"badges":[{"thumbnailBadgeViewModel":{"badgeStyle":"THUMBNAIL_OVERLAY_BADGE_STYLE_LIVE"}}]}}]}}})");
    EXPECT_TRUE(InnertubeParser::lockupBadges(stray.object()).empty());
}

// The rows show the widest source whose width is not above a limit between 720 and 959. A missing
// width counts as 0, and a hugely negative width is still a candidate. An entry without a url
// alongside a usable one gives no thumbnail at all.
TEST(LockupTest, ThumbnailChoice) {
    struct Case {
        const char* sources;
        std::optional<std::string> expected;
    } cases[] = {
        {R"([{"url":"a","width":336},{"url":"b","width":720},{"url":"c","width":1280}])", "b"},
        {R"([{"url":"a","width":480},{"url":"b","width":960}])", "a"},
        {R"([{"url":"a","width":10},{"url":"b"}])", "a"},
        {R"([{"url":"a"},{"url":"b","width":1440}])", "a"},
        {R"([{"url":"a","width":100},{"width":700}])", std::nullopt},
        {R"([{"url":"a","width":-9223372036854775807}])", "a"},
    };
    for (const auto& c : cases) {
        JsonLiteral lit(std::string(R"({"contentImage":{"thumbnailViewModel":{"image":{"sources":)") + c.sources +
                        "}}}}");
        EXPECT_EQ(InnertubeParser::lockupThumbnailURL(lit.object()), c.expected) << c.sources;
    }
}

// A duration is two or three colon-separated fields. The first field has one or more digits and
// each later field exactly two. There are no blanks at either end and no other characters.
TEST(LockupTest, DurationTexts) {
    for (const char* yes : {"4:05", "12:34", "1:02:03", "100:00"})
        EXPECT_TRUE(InnertubeParser::isDurationText(yes)) << yes;
    for (const char* no : {"LIVE", "123", "1:2", "1:02:3", "1:02:03:04", " 4:05", "4:05 ", "", ":05", "4:0a"}) {
        EXPECT_FALSE(InnertubeParser::isDurationText(no)) << no;
    }
}

// "Channel" and "1.2K views" are passed over, and "3 days ago" is taken as the published text. The
// published date is that text resolved by RelativeTime against kNow. Members-only comes from a
// BADGE_MEMBERS_ONLY badge on any row.
TEST(LockupTest, RowsPublishedTextAndMembersOnly) {
    JsonLiteral lit(R"({"metadata":{"lockupMetadataViewModel":{"metadata":{"contentMetadataViewModel":{"metadataRows":[
        {"metadataParts":[{"text":{"content":"Channel"}}]},
        {"metadataParts":[{"text":{"content":"1.2K views"}},{"text":{"content":"3 days ago"}}],
         "badges":[{"badgeViewModel":{"badgeStyle":"BADGE_MEMBERS_ONLY"}}]}]}}}}})");
    EXPECT_EQ(InnertubeParser::lockupPublishedText(lit.object(), kNow), "3 days ago");
    EXPECT_EQ(InnertubeParser::lockupPublishedDate(lit.object(), kNow), RelativeTime::date("3 days ago", kNow));
    EXPECT_TRUE(InnertubeParser::lockupIsMembersOnly(lit.object()));
    JsonLiteral none(R"({"metadata":{"lockupMetadataViewModel":{"metadata":{"contentMetadataViewModel":{"metadataRows":[
        {"metadataParts":[{"text":{"content":"1.2K views"}}]}]}}}}})");
    EXPECT_EQ(InnertubeParser::lockupPublishedText(none.object(), kNow), std::nullopt);
    EXPECT_EQ(InnertubeParser::lockupPublishedDate(none.object(), kNow), std::nullopt);
    EXPECT_FALSE(InnertubeParser::lockupIsMembersOnly(none.object()));
}

// A missing video id shows as "?" so it stays visible in vector comparisons.
std::vector<std::string> ids(const std::vector<LiveSnapshot>& list) {
    std::vector<std::string> out;
    for (const auto& s : list) out.push_back(s.videoId.value_or("?"));
    return out;
}

// The live tab keeps live and upcoming items in grid order and stops at the first past stream, so
// live0000002, listed after the one-hour past item, is dropped.
TEST(ChannelTabsTest, LiveTab) {
    const auto read = [](const std::string& data) {
        return InnertubeParser::parseChannelLiveTab(data, "h", "UCaaaaaaaaaaaaaaaaaaaaaa", kNow);
    };
    const auto list = read(answer({lockup("live0000001", kLive), lockup("upcoming001", kUpcoming),
                                   lockup("past0000001", badge("THUMBNAIL_OVERLAY_BADGE_STYLE_DEFAULT", "1:00:00")),
                                   lockup("live0000002", kLive)}));
    ASSERT_TRUE(list);
    ASSERT_EQ(ids(*list), (std::vector<std::string>{"live0000001", "upcoming001"}));
    // A live item is dated as starting now, both scheduled and actual. An upcoming one has no
    // actual start and is marked upcoming since now.
    EXPECT_EQ((*list)[0].scheduledStart, kNow);
    EXPECT_EQ((*list)[0].actualStart, kNow);
    EXPECT_EQ((*list)[0].upcomingSince, std::nullopt);
    EXPECT_EQ((*list)[0].title, "t-live0000001");
    EXPECT_EQ((*list)[0].thumbnailURL, "u-live0000001");
    EXPECT_EQ((*list)[0].channelId, "UCaaaaaaaaaaaaaaaaaaaaaa");
    EXPECT_EQ((*list)[1].scheduledStart, kNow);
    EXPECT_EQ((*list)[1].actualStart, std::nullopt);
    EXPECT_EQ((*list)[1].upcomingSince, kNow);

    // An item whose badge cannot be read is passed over, not the end of the
    // read; a past stream, with its duration badge, ends it.
    EXPECT_EQ(ids(*read(answer({lockup("past0000001", ""), lockup("live0000001", kLive)}))),
              std::vector<std::string>{"live0000001"});
    EXPECT_EQ(ids(*read(answer({lockup("past0000001", badge("THUMBNAIL_OVERLAY_BADGE_STYLE_DEFAULT", "4:05")),
                                lockup("live0000001", kLive)}))),
              std::vector<std::string>{});
    // Nothing but items that cannot be read: the tab tells nothing.
    EXPECT_EQ(read(answer({lockup("past0000001", "")})), std::nullopt);
    // A playlist lockup, ids that are not 11 characters long, and the continuation item are all
    // skipped, leaving one stream.
    EXPECT_EQ(ids(*read(answer({lockup("abcdefghijk", kLive, "", "LOCKUP_CONTENT_TYPE_PLAYLIST"),
                                lockup("abcde", kLive), lockup("abcdefghijklmnopqrstu", kLive),
                                lockup("live0000001", kLive), R"({"continuationItemRenderer":{}})"}))),
              std::vector<std::string>{"live0000001"});
    // An empty grid is a readable tab with nothing live. An unselected tab or non-JSON text gives
    // nullopt, meaning unknown.
    EXPECT_EQ(read(answer({})), std::vector<LiveSnapshot>{});
    EXPECT_EQ(read(answer({lockup("live0000001", kLive)}, false)), std::nullopt);
    EXPECT_EQ(read("not json"), std::nullopt);

    // A first tab with a grid but not selected, a second selected without one.
    const std::string twoTabs = R"({"contents":{"twoColumnBrowseResultsRenderer":{"tabs":[
        {"tabRenderer":{"selected":false,"content":{"richGridRenderer":{"contents":[]}}}},
        {"tabRenderer":{"selected":true,"content":{}}}]}}})";
    // Only the selected tab is read. Here it has no grid, so the live reading is unknown and the
    // videos reading is simply empty.
    EXPECT_EQ(read(twoTabs), std::nullopt);
    EXPECT_TRUE(InnertubeParser::parseChannelVideosTab(twoTabs, "h", "UCa", kNow).empty());
}

// The videos tab drops live items and keeps uploads in order, duplicates included. publishedAt
// comes from the age row. membersOnly is true with the members badge and otherwise nullopt, not
// false. Uploads have no scheduled start.
TEST(ChannelTabsTest, VideosTab) {
    const std::string age = R"({"metadataParts":[{"text":{"content":"2 days ago"}}]})";
    const std::string members = R"({"badges":[{"badgeViewModel":{"badgeStyle":"BADGE_MEMBERS_ONLY"}}]})";
    const auto list = InnertubeParser::parseChannelVideosTab(
        answer({lockup("upload00001", badge("THUMBNAIL_OVERLAY_BADGE_STYLE_DEFAULT", "12:34"), age),
                lockup("live0000001", kLive),
                lockup("upload00002", badge("THUMBNAIL_OVERLAY_BADGE_STYLE_DEFAULT", "1:02:03"), members),
                lockup("upload00001", badge("THUMBNAIL_OVERLAY_BADGE_STYLE_DEFAULT", "0:59"))}),
        "h", "UCa", kNow);
    ASSERT_EQ(ids(list), (std::vector<std::string>{"upload00001", "upload00002", "upload00001"}));
    EXPECT_EQ(list[0].publishedAt, RelativeTime::date("2 days ago", kNow));
    EXPECT_EQ(list[0].membersOnly, std::nullopt);
    EXPECT_EQ(list[0].scheduledStart, std::nullopt);
    EXPECT_EQ(list[1].publishedAt, std::nullopt);
    EXPECT_EQ(list[1].membersOnly, true);
}

// A recorded streams tab of past streams only: the live reading is readable and empty, and read as
// videos it yields 30 items.
TEST(ChannelTabsTest, RealAnswers) {
    const std::string streams = fixtureBody("browse/np_browse_streams-tab_JeffGeerling_2026-05.mock.json");
    // Past streams only: a readable tab with nothing live.
    const auto live = InnertubeParser::parseChannelLiveTab(streams, "JeffGeerling", "UCR-DXc1voovS8nhAvccRZhg", kNow);
    ASSERT_TRUE(live);
    EXPECT_TRUE(live->empty());
    // Read as a videos grid, every past stream has a duration.
    const auto videos =
        InnertubeParser::parseChannelVideosTab(streams, "JeffGeerling", "UCR-DXc1voovS8nhAvccRZhg", kNow);
    ASSERT_EQ(videos.size(), 30u);  // 30 lockups and the continuation item
    EXPECT_EQ(videos[0].videoId, "27J-wwgZydE");
    EXPECT_TRUE(videos[0].title.has_value());
    EXPECT_TRUE(videos[0].publishedAt.has_value());
    EXPECT_TRUE(videos[0].thumbnailURL && videos[0].thumbnailURL->find("27J-wwgZydE") != std::string::npos);

    // A continuation page has no tabs; the 2024 grid layout has no lockups.
    EXPECT_EQ(
        InnertubeParser::parseChannelLiveTab(
            fixtureBody("browse/np_browse_streams-tab_continuation_JeffGeerling_2026-05.mock.json"), "h", "UCa", kNow),
        std::nullopt);
    EXPECT_TRUE(InnertubeParser::parseChannelVideosTab(
                    fixtureBody("browse/np_browse_videos-tab_with-upcoming_UC-9-kyTW8ZkZNDHQJ6FgpwQ_2024-07.mock.json"),
                    "h", "UCa", kNow)
                    .empty());
    // A removed channel and a refused id are unreadable, never "offline".
    EXPECT_EQ(InnertubeParser::parseChannelLiveTab(
                  fixtureBody("browse/np_browse_terminated-channel_alert_2026-01.mock.json"), "h", "UCa", kNow),
              std::nullopt);
    EXPECT_EQ(InnertubeParser::parseChannelLiveTab(
                  fixtureBody("browse/np_browse_invalid-browseId_400_2026-01.mock.json"), "h", "UCa", kNow),
              std::nullopt);
}

// However many live items one answer lists, a reading takes the first of
// them up to its bound and says how many it left unread, on the tab road and
// on the page road alike; real grids are read whole.
TEST(ChannelTabsTest, AGridIsReadUpToItsBound) {
    using Parser = InnertubeParser;
    // The flood must exceed maxGridItems for the expected unread counts to hold.
    constexpr std::size_t flood = 400;
    const std::string tab = test::floodedLiveTab(flood);
    const std::string channel = test::floodChannelId;
    struct Case {
        const char* name;
        std::function<std::optional<std::vector<LiveSnapshot>>(std::size_t*)> read;
        std::size_t streams;
        std::size_t unread;
    } cases[] = {
        {"a flooded live tab",
         [&](std::size_t* unread) { return Parser::parseChannelLiveTab(tab, "lofigirl", channel, kNow, unread); },
         Parser::maxGridItems, flood - Parser::maxGridItems + 1},  // the continuation is left too
        {"a flooded streams page",
         [&](std::size_t* unread) {
             // readLivePage takes a whole HTML page and reads the grid from the ytInitialData
             // assignment in a script.
             return Parser::readLivePage("<script>var ytInitialData = " + tab + ";</script>", "lofigirl", channel, kNow,
                                         unread);
         },
         Parser::maxGridItems, flood - Parser::maxGridItems},
        {"the real streams page with six live and one scheduled",
         [&](std::size_t* unread) {
             return Parser::readLivePage(
                 fixtureBody("html/ylc_channel-page_streams_live-and-scheduled_Firstpost_2025-10.html"), "Firstpost",
                 "UCz8QaiQxApLq8sLNcszYyJw", kNow, unread);
         },
         7, 0},
        {"the real videos tab with 30 uploads",
         [&](std::size_t* unread) {
             return std::optional(Parser::parseChannelVideosTab(
                 fixtureBody("browse/np_browse_videos-tab_lockup_CaptainDisillusion_2026-07.mock.json"),
                 "CaptainDisillusion", "UCEOXxzW2vU0P-0THehuIIeg", kNow, unread));
         },
         30, 0},
    };
    for (const auto& c : cases) {
        // Seeded with a nonzero value so each case also proves the reader writes 0 when nothing is
        // left unread.
        std::size_t unread = 12345;
        const auto streams = c.read(&unread);
        ASSERT_TRUE(streams) << c.name;
        EXPECT_EQ(streams->size(), c.streams) << c.name;
        EXPECT_EQ(unread, c.unread) << c.name;
        // For flooded cases, the first and last ids show that the reading took exactly the first
        // maxGridItems items, in order.
        if (c.streams == Parser::maxGridItems) {
            EXPECT_EQ(streams->front().videoId, test::floodVideoId(0)) << c.name;
            EXPECT_EQ(streams->back().videoId, test::floodVideoId(Parser::maxGridItems - 1)) << c.name;
        }
    }
}

}  // namespace
}  // namespace telvane
