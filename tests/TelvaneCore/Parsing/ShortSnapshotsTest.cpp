/*
 * Tests ShortSnapshots::fromFeed and frameThumbnail. fromFeed turns the entries of an
 * UploadFeedParser::Feed flagged as shorts into LiveSnapshots. It keeps only the first entry of a
 * repeated id and takes channelId from its argument. It prefers the followed channel's title over
 * the feed's and reduces a doubled leading "@" in the handle to one. frameThumbnail builds the
 * frame0.jpg URL from a video id, but only for ids of an accepted shape. An id that fails this
 * check still gives a snapshot, just without a thumbnail.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Parsing/ShortSnapshots.h"

using namespace telvane;

namespace {

// Fixed base date. Entries are dated by offsets from it, so t1 is later than t2, which is later
// than t3.
const Date now{700000000};

}  // namespace

TEST(ShortSnapshots, FromFeed) {
    const Date t1 = now - 100, t2 = now - 200, t3 = now - 300;
    // Entry fields are id, date, title, short flag and the feed's own thumbnail. The regular entry
    // and the second "short1-abc" must both be dropped.
    UploadFeedParser::Feed feed{"Feed Title",
                                {
                                    {"short1-abc", t1, "First", true, "https://elsewhere.example/own.jpg"},
                                    {"regular-xyz", t2, "Regular", false, std::nullopt},
                                    {"short1-abc", t2, "Again", true, std::nullopt},
                                    {"short2-abc", t3, "Second", true, std::nullopt},
                                }};
    FollowedChannel channel("someone");
    const auto shorts = ShortSnapshots::fromFeed(feed, channel, "UCabcdefghijklmnopqrstuv");
    // Two remain: the first "short1-abc" and "short2-abc", in feed order.
    ASSERT_EQ(shorts.size(), 2u);

    LiveSnapshot first{"someone"};
    first.channelId = "UCabcdefghijklmnopqrstuv";
    first.channelTitle = "Feed Title";
    first.videoId = "short1-abc";
    first.title = "First";
    // Built by frameThumbnail from the id, so the entry's own thumbnail URL is ignored.
    first.thumbnailURL = "https://i.ytimg.com/vi/short1-abc/frame0.jpg";
    first.publishedAt = t1;
    EXPECT_EQ(shorts[0], first) << "the first entry of an id wins; the feed's own thumbnail is not used";
    EXPECT_EQ(shorts[1].videoId, "short2-abc");

    struct Case {
        std::string handle;
        std::optional<std::string> channelTitle, feedTitle;
        std::string expectedHandle;
        std::optional<std::string> expectedTitle;
    };
    // "@@twice" becomes "@twice", and the channel's title "Own" beats the feed's. With neither
    // title set, channelTitle stays nullopt.
    const Case cases[] = {
        {"@@twice", "Own", "Feed", "@twice", "Own"},
        {"plain", std::nullopt, "Feed", "plain", "Feed"},
        {"plain", std::nullopt, std::nullopt, "plain", std::nullopt},
    };
    for (const auto& c : cases) {
        FollowedChannel ch;
        ch.handle = c.handle;  // set as stored, past normalisation
        ch.title = c.channelTitle;
        UploadFeedParser::Feed f{c.feedTitle, {{"short1-abc", t1, "x", true, std::nullopt}}};
        const auto out = ShortSnapshots::fromFeed(f, ch, "UCabcdefghijklmnopqrstuv");
        ASSERT_EQ(out.size(), 1u) << c.handle;
        EXPECT_EQ(out[0].channelHandle, c.expectedHandle);
        EXPECT_EQ(out[0].channelTitle, c.expectedTitle) << c.handle;
    }

    UploadFeedParser::Feed noShorts{"T", {{"regular-xyz", t1, "Regular", false, std::nullopt}}};
    EXPECT_TRUE(ShortSnapshots::fromFeed(noShorts, channel, "UCabcdefghijklmnopqrstuv").empty());

    // An id with path characters still gives a snapshot, only without a thumbnail.
    UploadFeedParser::Feed oddId{"T", {{"../../evil", t1, "Odd", true, std::nullopt}}};
    const auto odd = ShortSnapshots::fromFeed(oddId, channel, "UCabcdefghijklmnopqrstuv");
    ASSERT_EQ(odd.size(), 1u);
    EXPECT_FALSE(odd[0].thumbnailURL) << "an id unsafe in a path gives no thumbnail";
}

// Accepted ids use letters, digits, "-" and "_", from 6 ("a-b_c1") to 20 characters. A 5-character
// or 21-character id, an empty id, and ids containing "/", ".", "?", "#", "@", a space or a
// non-ASCII letter all give nullopt.
TEST(ShortSnapshots, FrameThumbnail) {
    struct Case {
        const char* videoId;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"dQw4w9WgXcQ", "https://i.ytimg.com/vi/dQw4w9WgXcQ/frame0.jpg"},
        {"a-b_c1", "https://i.ytimg.com/vi/a-b_c1/frame0.jpg"},
        {"abcdefghijklmnopqrst", "https://i.ytimg.com/vi/abcdefghijklmnopqrst/frame0.jpg"},
        {"abcde", std::nullopt},
        {"abcdefghijklmnopqrstu", std::nullopt},
        {"", std::nullopt},
        {"../../x/evil", std::nullopt},
        {"abc?x=1#y", std::nullopt},
        {"abcd@evil.example", std::nullopt},
        {"abc def", std::nullopt},
        {"vidéo12", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ShortSnapshots::frameThumbnail(c.videoId), c.expected) << c.videoId;
}
