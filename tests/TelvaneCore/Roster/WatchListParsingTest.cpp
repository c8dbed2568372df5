/*
 * Tests WatchList and DefaultChannels. parseOne reads one typed entry into a FollowedChannel in
 * group "live" with weight 0, or into nothing; the entry may be a handle, "@handle", channel id or
 * channel address. parse applies it over a list and keeps the first form of each key. mergingKnown
 * fills built-in rows with their handle, id and title but keeps the user's settings. modeHint
 * reads a shorts or videos page from an address. The built-in rows are checked for shape.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Roster/DefaultChannels.h"
#include "TelvaneCore/Roster/WatchList.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Site/IdShape.h"

using namespace telvane;

namespace {
// Ends in '_' so the channel-id shape must accept an underscore.
const std::string kWatchListParsingId = "UCabcdefghijklmnopqrstu_";  // 24 characters, channel-id shape
}

TEST(WatchListParse, OneEntry) {
    struct Case {
        std::string entry;
        std::optional<std::string> handle;  // nullopt: nothing
        std::optional<std::string> channelId;
    };
    // "@ab" is too short while "@AbC" keeps its case; a lower-case "uc" prefix or a leading "@"
    // gives a handle but no channel id. Only channel addresses and a bare well-formed id fill
    // channelId.
    const Case cases[] = {
        {"", std::nullopt, std::nullopt},
        {" \n\t ", std::nullopt, std::nullopt},
        {"@ab", std::nullopt, std::nullopt},
        {"@AbC", "AbC", std::nullopt},
        {"  @Some_Channel.tv \n", "Some_Channel.tv", std::nullopt},
        {kWatchListParsingId, kWatchListParsingId, kWatchListParsingId},
        {"uc" + kWatchListParsingId.substr(2), "uc" + kWatchListParsingId.substr(2), std::nullopt},
        {"@" + kWatchListParsingId, kWatchListParsingId, std::nullopt},
        {"https://www.youtube.com/channel/" + kWatchListParsingId, kWatchListParsingId, kWatchListParsingId},
        {"http://youtube.com/channel/" + kWatchListParsingId + "/live", kWatchListParsingId, kWatchListParsingId},
        {"https://m.youtube.com/channel/" + kWatchListParsingId + "/videos", kWatchListParsingId, kWatchListParsingId},
        {"ftp://WWW.YouTube.com/channel/" + kWatchListParsingId, kWatchListParsingId, kWatchListParsingId},  // the scheme is not examined; hosts compare lower-cased
        {"https://www.youtube.com/@Handle/streams", "Handle", std::nullopt},
        {"https://www.youtube.com/@Caf%C3%A9Live", "CaféLive", std::nullopt},  // escapes decoded
        {"https://www.youtube.com/@x/@Second", std::nullopt, std::nullopt},    // the first "@" component decides
        {"https://www.youtube.com/c/LegacyName/live", "LegacyName", std::nullopt},
        {"https://www.youtube.com/user/olduser", "olduser", std::nullopt},
        {"https://www.youtube.com/Channel/" + kWatchListParsingId, std::nullopt, std::nullopt},  // components compare exactly
        {"youtube.com/@Handle", std::nullopt, std::nullopt},  // no scheme: not an address, not a handle
        {"www.youtube.com/channel/" + kWatchListParsingId, std::nullopt, std::nullopt},
        {"https://www.youtube.com/watch?v=dQw4w9WgXcQ", std::nullopt, std::nullopt},
        {"https://youtu.be/dQw4w9WgXcQ", std::nullopt, std::nullopt},
        {"https://example.com/@Handle", std::nullopt, std::nullopt},
        {"https://www.youtube.com/", std::nullopt, std::nullopt},
        {"example.tv", "example.tv", std::nullopt},  // host-like text is a handle
        {"two words", std::nullopt, std::nullopt},
    };
    // channelId is compared only when a channel came back; every result is in group "live" with
    // weight 0.
    for (const auto& c : cases) {
        const auto channel = WatchList::parseOne(c.entry);
        ASSERT_EQ(channel.has_value(), c.handle.has_value()) << c.entry;
        if (!channel) continue;
        EXPECT_EQ(channel->handle, *c.handle) << c.entry;
        EXPECT_EQ(channel->channelId, c.channelId) << c.entry;
        EXPECT_EQ(channel->groupId, "live");
        EXPECT_EQ(channel->weight, 0);
    }
}

TEST(WatchListParse, ListKeepsFirstFormPerKey) {
    // "@Alpha", "alpha" and "ALPHA " share one key, so only "Alpha" is kept; the blank entry and
    // "not valid!" give nothing, which leaves three.
    const auto out = WatchList::parse({"@Alpha", "alpha", "ALPHA ", "", "not valid!", kWatchListParsingId, "@Beta"});
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].handle, "Alpha");
    EXPECT_EQ(out[1].handle, kWatchListParsingId);
    EXPECT_EQ(out[2].handle, "Beta");
}

// The typed row names the built-in channel by its normalised handle. The merge restores the
// built-in handle, id and title, but weight 3, group "news", hidden and sortIndex 7 stay as typed.
TEST(WatchListParse, MergingKnownCompletesBuiltInRows) {
    const auto& one = DefaultChannels::liveOne();
    FollowedChannel typed(ChannelKey::normalize(one.handle), std::nullopt, std::nullopt, 3, "news", std::nullopt, true,
                          true, 7);
    FollowedChannel unknown("someoneelse");
    const auto merged = WatchList::mergingKnown({typed, unknown});
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_EQ(merged[0].handle, one.handle);
    EXPECT_EQ(merged[0].channelId, one.channelId);
    EXPECT_EQ(merged[0].title, one.title);
    EXPECT_EQ(merged[0].weight, 3);
    EXPECT_EQ(merged[0].groupId, "news");
    EXPECT_TRUE(merged[0].hidden);
    EXPECT_EQ(merged[0].sortIndex, 7);
    EXPECT_EQ(merged[1], unknown);

    // A title the user set is kept over the built-in one.
    FollowedChannel titled(one.handle, std::nullopt, "My name for it");
    EXPECT_EQ(WatchList::mergingKnown({titled})[0].title, "My name for it");
}

// The ambient id, lower-cased and used as a handle, still matches. The row in "live" moves to
// "ambient", while the row placed in "music" stays there.
TEST(WatchListParse, AmbientRowByIdInAnyCaseMovesOutOfLive) {
    const auto& ambient = DefaultChannels::ambientOne();
    std::string lowerId = *ambient.channelId;
    for (char& ch : lowerId) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const auto merged = WatchList::mergingKnown(
        {FollowedChannel(lowerId), FollowedChannel(lowerId, std::nullopt, std::nullopt, 0, "music")});
    EXPECT_EQ(merged[0].handle, ambient.handle);
    EXPECT_EQ(merged[0].groupId, "ambient");
    EXPECT_EQ(merged[0].channelId, ambient.channelId);
    EXPECT_EQ(merged[1].groupId, "music");
    // Matched by exact channel id under another handle too.
    const auto byId = WatchList::mergingKnown({FollowedChannel("whatever", ambient.channelId)});
    EXPECT_EQ(byId[0].handle, ambient.handle);
}

// Rebuilding each row from five fields and comparing it shows that the other fields hold their
// defaults.
TEST(DefaultChannels, RowsAreWellFormed) {
    for (const FollowedChannel* row : {&DefaultChannels::liveOne(), &DefaultChannels::liveTwo(),
                                       &DefaultChannels::liveThree(), &DefaultChannels::ambientOne()}) {
        EXPECT_TRUE(isHandleShape(row->handle)) << row->handle;
        ASSERT_TRUE(row->channelId.has_value()) << row->handle;
        EXPECT_TRUE(isChannelIdShape(*row->channelId)) << row->handle;
        EXPECT_TRUE(row->title && !row->title->empty());
        EXPECT_EQ(FollowedChannel(row->handle, row->channelId, row->title, row->weight, row->groupId), *row);
    }
    EXPECT_EQ(DefaultChannels::liveOne().weight, 5);
    EXPECT_EQ(DefaultChannels::liveThree().weight, 4);
    EXPECT_EQ(DefaultChannels::ambientOne().groupId, "ambient");
    const auto& keys = DefaultChannels::alwaysOnHandles();
    EXPECT_EQ(keys.size(), 2u);
    // alwaysOnHandles holds two keys, each already in normalised form.
    for (const auto& k : keys) EXPECT_EQ(k, ChannelKey::normalize(k));
}

TEST(WatchListParse, ModeHints) {
    // "SHORTS" matches regardless of case, and surrounding spaces are allowed; "/videos" means
    // shows. Streams, live and a bare channel address give no hint, and neither do a watch path or
    // an address without a scheme.
    const std::pair<std::string, std::optional<GroupMode>> cases[] = {
        {"https://www.youtube.com/@Someone/SHORTS", GroupMode::shorts},
        {" https://m.youtube.com/channel/" + kWatchListParsingId + "/shorts ", GroupMode::shorts},
        {"https://youtube.com/c/Name/videos", GroupMode::shows},
        {"https://www.youtube.com/@Someone/streams", std::nullopt},
        {"https://www.youtube.com/@Someone/live", std::nullopt},
        {"https://www.youtube.com/@Someone", std::nullopt},
        {"https://www.youtube.com/watch/videos", std::nullopt},
        {"https://youtu.be/@Someone/shorts", std::nullopt},  // short links are not channel pages
        {"youtube.com/@Someone/shorts", std::nullopt},
    };
    for (const auto& [text, mode] : cases) EXPECT_EQ(WatchList::modeHint(text), mode) << text;
}
