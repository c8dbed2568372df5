/*
 * Checks AudienceFeed, which reads a viewer count, a subscriber label and a like count out of a
 * watch page's JSON answer, and builds the requests that fetch that answer. Small hand-built
 * fragments fix each reading rule, and recorded answers confirm the rules on real data. Very long
 * texts show that a count is read only from a bounded prefix of its text. In these cases, an
 * answer in which none of the three values is found parses to nothing rather than to an empty
 * reading.
 */
#include "TelvaneCore/Parsing/AudienceFeed.h"

#include <gtest/gtest.h>

#include "ParsingTestSupport.h"

namespace telvane {
namespace {

using Viewers = AudienceReading::Viewers;

std::optional<AudienceReading> parse(const std::string& s) { return AudienceFeed::parse(s); }

// Wraps a viewCount renderer in the full contents path so each case varies only the renderer. A
// failed parse and an absent viewer count both come back as nullopt here, so these cases cannot
// tell the two apart.
std::optional<Viewers> viewersOf(const std::string& renderer) {
    const auto r =
        parse(R"({"contents":{"videoPrimaryInfoRenderer":{"viewCount":{"videoViewCountRenderer":)" + renderer + "}}}}");
    if (!r) return std::nullopt;
    return r->viewers;
}

// originalViewCount, when present, overrides the rounded display text, so "1.2K" gives 1234, and a
// zero there gives no count. A "watching" text counts even with isLive false, and with isLive true
// a bare number suffices. A views text, or isLive false with no viewCount, reads as not live.
// Surrounding whitespace, including a no-break space, is trimmed. A number too large for the
// count, non-ASCII digits, or any "waiting" wording in any letter case gives no count.
TEST(AudienceFeedTest, Viewers) {
    struct Case {
        const char* renderer;
        std::optional<Viewers> expected;
    } cases[] = {
        {R"({"viewCount":{"runs":[{"text":"21,468"},{"text":" watching now"}]},"isLive":true})",
         Viewers::watching(21468)},
        {R"({"viewCount":{"simpleText":"1.2K watching"},"isLive":true,"originalViewCount":"1234"})",
         Viewers::watching(1234)},
        {R"({"viewCount":{"simpleText":"1.2K watching"},"isLive":true,"originalViewCount":"0"})", std::nullopt},
        {R"({"viewCount":{"simpleText":"5 WATCHING"},"isLive":false})", Viewers::watching(5)},
        {R"({"viewCount":{"simpleText":"142,650 views"},"isLive":false})", Viewers::notLive()},
        {R"({"isLive":false})", Viewers::notLive()},
        {R"({"other":1})", std::nullopt},
        {R"({"viewCount":{"simpleText":"\u00a012\t"},"isLive":true})", Viewers::watching(12)},
        {R"({"viewCount":{"simpleText":"99999999999999999999 watching"},"isLive":true})", std::nullopt},
        {R"({"viewCount":{"simpleText":"\u0664\u0662 watching"},"isLive":true})", std::nullopt},
        // People waiting for a scheduled stream are not watching it.
        {R"({"viewCount":{"runs":[{"text":"6"},{"text":" waiting"}]},"isLive":true})", std::nullopt},
        {R"({"viewCount":{"simpleText":"1,234 Waiting"},"isLive":true,"originalViewCount":"1234"})", std::nullopt},
        {R"({"viewCount":{"simpleText":"12 waiting"},"isLive":false})", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(viewersOf(c.renderer), c.expected) << c.renderer;
}

// A subscriber label keeps only its first word, so "1.2M subscribers" gives "1.2M", and "No
// subscribers" gives no label. Likes come from likeCountIfIndifferentNumber, where a "0" is kept
// as 0, or from the number inside the like button's accessibility text. The renderers are found
// both nested and at the top level. An empty body, a JSON array, or an object with none of these
// gives nothing.
TEST(AudienceFeedTest, SubscribersLikesAndNothing) {
    auto r = parse(R"({"a":{"videoSecondaryInfoRenderer":{"owner":{"videoOwnerRenderer":
        {"subscriberCountText":{"simpleText":"1.2M subscribers"}}}}}})");
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (AudienceReading{std::nullopt, "1.2M", std::nullopt}));
    r = parse(R"({"videoOwnerRenderer":{"subscriberCountText":{"simpleText":"No subscribers"}},
                  "likeCountEntity":{"likeCountIfIndifferentNumber":"0"}})");
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (AudienceReading{std::nullopt, std::nullopt, 0}));
    r = parse(R"({"likeButtonViewModel":{"likeButtonViewModel":{"toggleButtonViewModel":{"defaultButtonViewModel":
        {"buttonViewModel":{"accessibilityText":"like this video along with 1,697 other people"}}}}}})");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->likes, 1697);
    EXPECT_EQ(parse(R"({"responseContext":{}})"), std::nullopt);
    EXPECT_EQ(parse(""), std::nullopt);
    EXPECT_EQ(parse("[1]"), std::nullopt);
}

// Recorded answers for a live stream, a scheduled stream and an ordinary video. The video reads as
// notLive rather than as no viewer count.
TEST(AudienceFeedTest, RealNextAnswers) {
    const auto live = parse(test::fixtureBody("next/np_next_live_WEB_jfKfPfyJRdk_2024-11.mock.json"));
    ASSERT_TRUE(live);
    EXPECT_EQ(*live, (AudienceReading{Viewers::watching(21468), "14.6M", 3005008}));

    // Scheduled: the site marks it live with "6 waiting"; no one watches yet.
    const auto upcoming = parse(test::fixtureBody("next/iv_next_upcoming_N-yVic7BbY0_2023-02.json"));
    ASSERT_TRUE(upcoming);
    EXPECT_EQ(upcoming->viewers, std::nullopt);
    EXPECT_EQ(upcoming->subscribers, "594K");
    // The 2023 like button kept its count under another key.
    EXPECT_EQ(upcoming->likes, std::nullopt);

    const auto video = parse(test::fixtureBody("next/np_next_video_unlisted_tjz2u2DiveM_2026-06.mock.json"));
    ASSERT_TRUE(video);
    EXPECT_EQ(*video, (AudienceReading{Viewers::notLive(), "1.15k", 1697}));
}

// leadingCount looks only at a bounded prefix of a few hundred bytes. Anything after a complete
// count is ignored. A count that starts past the bound, or whose digits run past it, gives nothing
// rather than a cut-off number. In the last case the bound splits a two-byte UTF-8 sequence, and
// the 9 at the front is still read.
TEST(AudienceFeedTest, CountTextsAreReadOnlyAsFarAsACountGoes) {
    const std::string blanks(300, ' ');
    const std::string digits(300, '7');
    struct Case {
        std::string text;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {"21,468 watching" + std::string(1000, 'x'), 21468},
        {"42" + blanks + "x", 42},
        {"42" + blanks, 42},
        // A count that starts or runs past the first few hundred bytes is not read.
        {blanks + "42 watching", std::nullopt},
        {std::string(250, ' ') + "123456789 watching", std::nullopt},
        {digits, std::nullopt},
        // The limit falls inside a two-byte character.
        {"9 x" +
             [] {
                 std::string accents;
                 for (int i = 0; i < 200; ++i) accents += "\xC3\xA9";
                 return accents;
             }(),
         9},
    };
    for (const auto& c : cases) EXPECT_EQ(AudienceFeed::leadingCount(c.text), c.expected) << c.text.substr(0, 40);

    // Megabytes of text in every count: the counts still read.
    const std::string junk(std::size_t{4} << 20, 'x');
    const auto r = parse(R"({"videoViewCountRenderer":{"viewCount":{"simpleText":"21,468 watching now )" + junk +
                         R"("},"isLive":true},"videoOwnerRenderer":{"subscriberCountText":{"simpleText":"1.2M )" +
                         junk + R"("}},"likeButtonViewModel":{"defaultButtonViewModel":{"buttonViewModel":
                         {"accessibilityText":"along with 1,697 )" +
                         junk + R"("}}}})");
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (AudienceReading{Viewers::watching(21468), "1.2M", 1697}));
    // Subscribers: the first word, when the limit does not cut it.
    const auto subscribersOf = [](const std::string& text) {
        const auto reading =
            parse(R"({"videoOwnerRenderer":{"subscriberCountText":{"simpleText":")" + text + R"("}}})");
        return reading ? reading->subscribers : std::nullopt;
    };
    // A leading blank is trimmed. 300 blanks push the word past the bound, and "5" followed by 300
    // digits runs past it; both give no label rather than a cut one.
    EXPECT_EQ(subscribersOf(" 594K subscribers" + std::string(500, 'x')), "594K");
    EXPECT_EQ(subscribersOf(blanks + "594K"), std::nullopt);
    EXPECT_EQ(subscribersOf("5" + digits), std::nullopt);
}

// Both requests POST to the youtubei endpoint with prettyPrint=false. The next request carries the
// video id and a WEB client context with country "US". Malformed ids, such as a five-character one
// or one containing a slash, give no request.
TEST(AudienceFeedTest, Requests) {
    const auto next = AudienceFeed::nextRequest("jfKfPfyJRdk");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->method, "POST");
    EXPECT_EQ(next->url, "https://www.youtube.com/youtubei/v1/next?prettyPrint=false");
    EXPECT_EQ(next->body["videoId"], "jfKfPfyJRdk");
    EXPECT_EQ(next->body["context"]["client"]["clientVersion"], "2.20260921.01.00");
    EXPECT_EQ(next->body["context"]["client"]["gl"], "US");
    EXPECT_EQ(AudienceFeed::refreshRequest("jfKfPfyJRdk")->url,
              "https://www.youtube.com/youtubei/v1/updated_metadata?prettyPrint=false");
    EXPECT_EQ(AudienceFeed::nextRequest("abcde"), std::nullopt);
    EXPECT_EQ(AudienceFeed::refreshRequest("abc/defgh"), std::nullopt);
}

}  // namespace
}  // namespace telvane
