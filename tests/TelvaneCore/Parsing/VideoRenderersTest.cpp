/*
 * Drives InnertubeParser::parseAllInitialData over small JSON trees and recorded browse pages to
 * check how video items become LiveSnapshot values. walk fixes the clock at kVideoRenderersNow, so
 * items with no usable start time get a known scheduledStart. renderer wraps a body in a one-item
 * list under a videoRenderer with an 11-character id. The tests cover start times and live or
 * upcoming signals, the owner filter and byline lookup, merging of repeated ids, and real grids
 * whose items belong to other channels.
 */
#include "TelvaneCore/Parsing/InnertubeParser.h"

#include <gtest/gtest.h>

#include "ParsingTestSupport.h"

namespace telvane {
namespace {

using test::fixtureBody;
using test::JsonLiteral;
using test::utc;

// Items marked live or upcoming without a readable start time report this instant as their
// scheduledStart.
const Date kVideoRenderersNow = utc(2026, 6, 4, 12);
constexpr const char* kVideoRenderersOwner = "UCQvWX73GQygcwXOTSf_VDVg";

std::vector<LiveSnapshot> walk(const std::string& json, std::optional<std::string_view> owner = std::nullopt) {
    return InnertubeParser::parseAllInitialData(json, "h", owner, kVideoRenderersNow);
}

std::string renderer(const std::string& body) {
    return R"({"items":[{"videoRenderer":{"videoId":"abcdefghijk",)" + body + "}}]}";
}

TEST(VideoRenderersTest, ScheduledEventsAndOverlays) {
    // A start time given as a string of seconds is read as a Unix time, and with a real start time
    // upcomingSince stays empty.
    auto s = walk(renderer(R"("upcomingEventData":{"startTime":"86400"},"title":{"runs":[{"text":"T"}]})"));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].scheduledStart, Date::fromUnix(86400));
    EXPECT_EQ(s[0].upcomingSince, std::nullopt);
    EXPECT_EQ(s[0].title, "T");

    // A number with fractional seconds is accepted as the start time too.
    s = walk(renderer(R"("upcomingEventData":{"startTime":86400.5})"));
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].scheduledStart, Date::fromUnix(86400.5));

    struct Case {
        const char* name;
        std::string body;
        int expected;  // 0 none, 1 live, 2 upcoming
    } cases[] = {
        {"start time past year 9999",
         R"("upcomingEventData":{"startTime":"1e300"},"thumbnailOverlays":[{"s":{"style":"UPCOMING"}}])", 2},
        {"start time a word",
         R"("upcomingEventData":{"startTime":"soon"},"thumbnailOverlays":[{"s":{"style":"UPCOMING"}}])", 2},
        {"no start time", R"("upcomingEventData":{},"thumbnailOverlays":[{"s":{"style":"UPCOMING"}}])", 2},
        {"live style", R"("thumbnailOverlays":[{"s":{"style":"LIVE"}}])", 1},
        {"live label", R"("thumbnailOverlays":[{"s":{"label":"LIVE NOW"}}])", 1},
        {"live and upcoming", R"("thumbnailOverlays":[{"s":{"style":"LIVE"}},{"t":{"style":"UPCOMING"}}])", 2},
        {"premiere", R"("badges":[{"metadataBadgeRenderer":{"label":"PREMIERE"}}])", 2},
        {"badges say live", R"("badges":[{"metadataBadgeRenderer":{"style":"BADGE_STYLE_TYPE_LIVE_NOW"}}])", 1},
        {"badges beside wordless overlays",
         R"("thumbnailOverlays":[{"b":{"icon":"WATCH_LATER"}}],"badges":[{"m":{"label":"LIVE"}}])", 1},
        {"overlays win over badges",
         R"("thumbnailOverlays":[{"s":{"style":"UPCOMING"}}],"badges":[{"m":{"label":"LIVE"}}])", 2},
        {"word in a key", R"("thumbnailOverlays":[{"LIVE":{}}])", 1},
        {"no words", R"("thumbnailOverlays":[{"s":{"style":"DEFAULT"}}])", 0},
        {"nothing to read", R"("title":"x")", 0},
        {"lower case does not count", R"("thumbnailOverlays":[{"s":{"style":"live"}}])", 0},
    };
    // Traced: "live and upcoming" yields 2, so UPCOMING wins over LIVE within the overlays.
    // "overlays win over badges" yields 2, so badges are read only when the overlays hold no
    // status word, as in the WATCH_LATER case. Words match case-sensitively, also in keys, and a
    // bad or missing start time falls back to now with upcomingSince set.
    for (const auto& c : cases) {
        const auto list = walk(renderer(c.body));
        if (c.expected == 0) {
            EXPECT_TRUE(list.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(list.size(), 1u) << c.name;
        // Both live and upcoming results take the fixed clock as scheduledStart here, since no
        // case gives a usable start time.
        EXPECT_EQ(list[0].scheduledStart, kVideoRenderersNow) << c.name;
        EXPECT_EQ(list[0].actualStart.has_value(), c.expected == 1) << c.name;
        EXPECT_EQ(list[0].upcomingSince.has_value(), c.expected == 2) << c.name;
    }
    // A bare watch endpoint has a video id but nothing to tell.
    EXPECT_TRUE(walk(R"({"watchEndpoint":{"videoId":"abcdefghijk"}})").empty());
}

TEST(VideoRenderersTest, OwnerFilterAndBylines) {
    const std::string other =
        renderer(R"("channelId":"UCxxxxxxxxxxxxxxxxxxxxxx","thumbnailOverlays":[{"s":{"style":"LIVE"}}])");
    const std::string none = renderer(R"("thumbnailOverlays":[{"s":{"style":"LIVE"}}])");
    // With a full-length owner id, items outside a channel page are dropped both when they name
    // another channel and when they name none.
    EXPECT_TRUE(walk(other, kVideoRenderersOwner).empty());
    EXPECT_TRUE(walk(none, kVideoRenderersOwner).empty());
    // The real shape: a channel's own page lists its items without a byline,
    // and they are its own; one naming another channel still is not.
    const auto ownPage = [](const std::string& body) {
        // Under this shape, the selected tab's rich grid, a bylineless item is taken as the
        // owner's and given the owner's id.
        return R"({"contents":{"twoColumnBrowseResultsRenderer":{"tabs":[{"tabRenderer":{"selected":true,"content":
            {"richGridRenderer":{"contents":[{"richItemRenderer":{"content":{"videoRenderer":{"videoId":"abcdefghijk",)" +
               body + "}}}}]}}}}]}}}";
    };
    const auto owned = walk(ownPage(R"("thumbnailOverlays":[{"s":{"style":"LIVE"}}])"), kVideoRenderersOwner);
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_EQ(owned[0].channelId, kVideoRenderersOwner);
    EXPECT_TRUE(walk(ownPage(R"("channelId":"UCxxxxxxxxxxxxxxxxxxxxxx","thumbnailOverlays":[{"s":{"style":"LIVE"}}])"),
                     kVideoRenderersOwner)
                    .empty());
    // The same bylineless item passes with "UCshort" as owner, so an owner that is not a
    // full-length id does not filter, yet it still fills channelId.
    const auto unfiltered = walk(none, "UCshort");
    ASSERT_EQ(unfiltered.size(), 1u);
    EXPECT_EQ(unfiltered[0].channelId, "UCshort");

    JsonLiteral byRuns(R"({"ownerText":{"runs":[
        {"text":"a","navigationEndpoint":{"browseEndpoint":{"browseId":"VLplaylist"}}},
        {"text":"b","navigationEndpoint":{"browseEndpoint":{"browseId":"UCQvWX73GQygcwXOTSf_VDVg"}}}]}})");
    // The run pointing at "VLplaylist" is passed over, and the later run's UC id is returned.
    EXPECT_EQ(InnertubeParser::bylineChannelId(byRuns.object()), kVideoRenderersOwner);

    JsonLiteral ownEndpoint(R"({"ownerText":{"navigationEndpoint":{"x":1},
        "runs":[{"browseId":"UCQvWX73GQygcwXOTSf_VDVg"}]}})");
    // A UC id sitting directly in a run, outside any navigationEndpoint, is not taken, and the
    // ownerText's own endpoint carries no browse id.
    EXPECT_EQ(InnertubeParser::bylineChannelId(ownEndpoint.object()), std::nullopt);

    // Hostile nesting of endpoints ends at the walk cap, without a crash.
    std::string deep;
    for (int i = 0; i < 400; ++i) deep += R"({"navigationEndpoint":)";
    deep += "{}";
    for (int i = 0; i < 400; ++i) deep += "}";
    JsonLiteral deepLit(deep);
    EXPECT_EQ(InnertubeParser::channelIdInByline(deepLit.value()), std::nullopt);
}

TEST(VideoRenderersTest, OneSnapshotPerVideoAtItsFirstPlace) {
    const auto list = walk(R"({"a":[
        {"videoId":"first000001","thumbnailOverlays":[{"s":{"style":"UPCOMING"}}]},
        {"videoId":"second00001","thumbnailOverlays":[{"s":{"style":"LIVE"}}]},
        {"videoId":"first000001","thumbnailOverlays":[{"s":{"style":"LIVE"}}]}]})");
    // Objects holding a videoId directly, not under a videoRenderer, are read as well. The
    // repeated first000001 keeps its first position but ends up with actualStart set, so the later
    // LIVE entry's state is merged into it rather than discarded.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].videoId, "first000001");
    EXPECT_TRUE(list[0].actualStart.has_value());
    EXPECT_EQ(list[1].videoId, "second00001");
}

TEST(VideoRenderersTest, RealGrids) {
    // 2024 topic channel's videos tab listing another channel's two
    // scheduled streams: they belong to that channel, not to the topic.
    const std::string topic =
        fixtureBody("browse/np_browse_videos-tab_with-upcoming_UC-9-kyTW8ZkZNDHQJ6FgpwQ_2024-07.mock.json");
    EXPECT_TRUE(walk(topic, "UC-9-kyTW8ZkZNDHQJ6FgpwQ").empty());
    const auto upcoming = walk(topic, "UCsN8M73DMWa8SPp5o_0IAQQ");
    ASSERT_EQ(upcoming.size(), 2u);
    EXPECT_EQ(upcoming[0].videoId, "B_dkwPx9J9Y");
    EXPECT_EQ(upcoming[0].scheduledStart, Date::fromUnix(1721399400));
    EXPECT_EQ(upcoming[0].title, "Tomorrowland 2024 LIVE");
    EXPECT_EQ(upcoming[1].videoId, "HIWtxPlRSag");
    EXPECT_EQ(upcoming[1].scheduledStart, Date::fromUnix(1721403000));
    EXPECT_EQ(upcoming[1].channelId, "UCsN8M73DMWa8SPp5o_0IAQQ");
    EXPECT_EQ(upcoming[1].actualStart, std::nullopt);

    // A grid of other channels' live streams: kept only without an owner.
    const std::string liveNow =
        fixtureBody("browse/np_browse_channel_with-LIVE_NOW-badges_UCQvWX73GQygcwXOTSf_VDVg_2024-11.mock.json");
    const auto all = walk(liveNow);
    EXPECT_EQ(all.size(), 12u);
    for (const auto& s : all) {
        EXPECT_TRUE(s.actualStart.has_value());
        EXPECT_NE(s.channelId, kVideoRenderersOwner);
    }
    EXPECT_TRUE(walk(liveNow, kVideoRenderersOwner).empty());
}

}  // namespace
}  // namespace telvane
