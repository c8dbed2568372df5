/*
 * Checks the readers of Data API answers. A channel list is reduced to one entry and a search list
 * to its video items. The tests also cover the choice of thumbnail, a video list reduced to one
 * snapshot, a batch of video lists matched against the ids that were asked for, and whether a
 * snapshot belongs to a channel. Hand-written JSON covers the edge cases beside captured bodies.
 * An empty or unreadable answer must give an empty optional or a default batch, never partial
 * data.
 */
#include "TelvaneCore/Parsing/InnertubeParser.h"

#include <gtest/gtest.h>

#include "ParsingTestSupport.h"

namespace telvane {
namespace {

using test::fixtureBody;
using test::JsonLiteral;
using test::utc;

TEST(DataAPIListsTest, ChannelLists) {
    using Entry = InnertubeParser::ChannelListEntry;
    // Only the first item is read, so a numeric id there yields nothing even though the second
    // item is well formed. Every "@" of customUrl is removed, so "@a@b" becomes "ab". A missing
    // snippet leaves an empty title rather than failing.
    struct Case {
        const char* name;
        std::string body;
        std::optional<Entry> expected;
    } cases[] = {
        {"at sign dropped", R"({"items":[{"id":"UCa","snippet":{"title":"T","customUrl":"@a@b"}}]})",
         Entry{"UCa", "T", "ab"}},
        {"no custom url", R"({"items":[{"id":"UCa","snippet":{"title":"T"}}]})", Entry{"UCa", "T", std::nullopt}},
        {"no snippet", R"({"items":[{"id":"UCa"}]})", Entry{"UCa", "", std::nullopt}},
        {"numeric first id", R"({"items":[{"id":5},{"id":"UCb"}]})", std::nullopt},
        {"empty items", R"({"items":[]})", std::nullopt},
        {"error body", fixtureBody("dataapi/sns_error_400_keyInvalid.json"), std::nullopt},
        {"real", fixtureBody("dataapi/sns_channels-list_single.json"),
         Entry{"UC_x5XG1OV2P6uZZ5FSM9Ttw", "Google Developers", "googledevelopers"}},
    };
    for (const auto& c : cases) EXPECT_EQ(InnertubeParser::parseChannelListJSON(c.body), c.expected) << c.name;
    EXPECT_EQ(InnertubeParser::parseChannelListJSON(
                  fixtureBody("dataapi/ha_channels-list_GoogleForDevelopers_with-uploads-playlist.json"))
                  ->channelId,
              "UC_x5XG1OV2P6uZZ5FSM9Ttw");
}

TEST(DataAPIListsTest, SearchLists) {
    // Items whose id is not an object holding videoId are dropped, so {"kind":"x"} and the bare
    // "v2" leave only v1 and v3. Of the thumbnails, "high" is taken over "default". v3 has no
    // snippet, so it gets an empty title and no thumbnail.
    const auto list = InnertubeParser::parseSearchListAllJSON(
        R"({"items":[{"id":{"videoId":"v1"},"snippet":{"title":"A","thumbnails":{"high":{"url":"h"},"default":{"url":"d"}}}},
                     {"id":{"kind":"x"}},{"id":"v2"},{"id":{"videoId":"v3"}}]})");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], (InnertubeParser::SearchListEntry{"v1", "A", "h"}));
    EXPECT_EQ(list[1], (InnertubeParser::SearchListEntry{"v3", "", std::nullopt}));

    const auto live =
        InnertubeParser::parseSearchListAllJSON(fixtureBody("dataapi/sns_search-list_eventType-live_2020.json"));
    EXPECT_EQ(live.size(), 25u);
    const auto one = InnertubeParser::parseSearchListAllJSON(
        fixtureBody("dataapi/gc_search-list_eventType-live_maxResults1_2018.json"));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].videoId, "rhy_EjvT1S0");
    EXPECT_EQ(one[0].title, "Southwest Florida Eagle Cam - 360");
    // The thumbnails of live items in this body end in "_live.jpg".
    EXPECT_TRUE(one[0].thumb && one[0].thumb->ends_with("_live.jpg"));
}

TEST(DataAPIListsTest, Thumbnails) {
    JsonLiteral lit(R"({"a":{"maxres":{"width":1},"standard":{"url":"s"},"high":{"url":"h"}},"b":{}})");
    // maxres has no url and is passed over, and standard is taken before high; an object with no
    // sizes at all gives nullopt.
    EXPECT_EQ(InnertubeParser::dataAPIThumbnailURL(sitejson::objectAt(lit.object(), "a")), "s");
    EXPECT_EQ(InnertubeParser::dataAPIThumbnailURL(sitejson::objectAt(lit.object(), "b")), std::nullopt);
}

TEST(DataAPIListsTest, VideoLists) {
    const auto upcoming = InnertubeParser::parseVideoListJSON(
        fixtureBody("dataapi/gc_videos-list_liveStreamingDetails_upcoming_2018.json"), "h");
    ASSERT_TRUE(upcoming);
    EXPECT_EQ(upcoming->videoId, "6kJPU5t1qCE");
    // The start comes from liveStreamingDetails; a stream not yet begun has no actual start.
    EXPECT_EQ(upcoming->scheduledStart, utc(2018, 2, 6, 8));
    EXPECT_EQ(upcoming->actualStart, std::nullopt);

    const auto plain =
        InnertubeParser::parseVideoListJSON(fixtureBody("dataapi/sns_videos-list_single_video.json"), "h");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->channelId.has_value());
    EXPECT_EQ(plain->scheduledStart, std::nullopt);

    const auto odd = InnertubeParser::parseVideoListJSON(
        R"({"items":[{"id":"v","liveStreamingDetails":{"actualStartTime":"bad","actualEndTime":"2024-01-01T00:00:00Z"}}]})",
        "h");
    ASSERT_TRUE(odd);
    // An unreadable time empties only its own field: actualStart is nullopt while actualEnd is
    // still read and the item still parses.
    EXPECT_EQ(odd->actualStart, std::nullopt);
    EXPECT_EQ(odd->actualEnd, utc(2024, 1, 1));
    EXPECT_EQ(InnertubeParser::parseVideoListJSON(R"({"items":[]})", "h"), std::nullopt);
}

// Of the two items with id "a", the later wins (title "2"). "x" was not requested but is still
// kept, with an empty handle because the map has none for it. The numeric id 4 is dropped. missing
// holds what was requested and not seen: b and c.
TEST(DataAPIListsTest, Batches) {
    const std::vector<std::string> requested{"a", "b", "c"};
    const std::map<std::string, std::string> handles{{"a", "ha"}};
    auto batch = InnertubeParser::parseVideoListBatch(
        R"({"items":[{"id":"a","snippet":{"title":"1"}},{"id":"x"},{"id":"a","snippet":{"title":"2"}},{"id":4}]})",
        requested, handles);
    EXPECT_TRUE(batch.parsed);
    EXPECT_EQ(batch.snapshots.size(), 2u);
    EXPECT_EQ(batch.snapshots.at("a").title, "2");
    EXPECT_EQ(batch.snapshots.at("a").channelHandle, "ha");
    EXPECT_EQ(batch.snapshots.at("x").channelHandle, "");
    EXPECT_EQ(batch.missing, (std::set<std::string>{"b", "c"}));

    batch = InnertubeParser::parseVideoListBatch(R"({"items":[]})", requested, handles);
    EXPECT_TRUE(batch.parsed);
    EXPECT_EQ(batch.missing.size(), 3u);
    // Bodies with no readable items list equal a default batch: empty text, no items, a top-level
    // array, a non-object item. An empty items list differs, since it still reports all three
    // requests as missing.
    for (const char* unreadable : {"", "{}", "[]", R"({"items":[1]})"}) {
        EXPECT_EQ(InnertubeParser::parseVideoListBatch(unreadable, requested, handles),
                  InnertubeParser::VideoListBatch{})
            << unreadable;
    }
}

// A snapshot without a videoId belongs when no channel id is given, but not to a different id. One
// with a videoId belongs only when the given id equals its channelId, and never to nullopt.
TEST(DataAPIListsTest, Ownership) {
    const LiveSnapshot offline{.channelHandle = "h", .channelId = "UCaaaaaaaaaaaaaaaaaaaaaa"};
    const LiveSnapshot video{.channelHandle = "h", .channelId = "UCaaaaaaaaaaaaaaaaaaaaaa", .videoId = "v"};
    const LiveSnapshot other{.channelHandle = "h", .channelId = "UCbbbbbbbbbbbbbbbbbbbbbb", .videoId = "v"};
    EXPECT_TRUE(InnertubeParser::belongs(offline, std::nullopt));
    EXPECT_FALSE(InnertubeParser::belongs(video, std::nullopt));
    EXPECT_FALSE(InnertubeParser::belongs(video, "UCaaaaaaaaaaaaaaaaaaaaa"));  // 23 characters
    EXPECT_TRUE(InnertubeParser::belongs(video, "UCaaaaaaaaaaaaaaaaaaaaaa"));
    EXPECT_FALSE(InnertubeParser::belongs(other, "UCaaaaaaaaaaaaaaaaaaaaaa"));
    EXPECT_FALSE(InnertubeParser::belongs(offline, "UCbbbbbbbbbbbbbbbbbbbbbb"));
}

}  // namespace
}  // namespace telvane
