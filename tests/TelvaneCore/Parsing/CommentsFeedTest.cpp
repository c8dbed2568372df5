/*
 * Checks CommentsFeed, which builds the first comments continuation token for a video, the request
 * that posts a token, and the parse of an answer into a CommentsPage. A page holds a count label,
 * the comments and the next token. Answers come as reload or append continuation commands, as an
 * itemSectionContinuation, or as view-model threads whose content sits in frameworkUpdates entity
 * mutations. Threads that cannot be completed are dropped rather than failing the page.
 */
#include "TelvaneCore/Parsing/CommentsFeed.h"

#include <gtest/gtest.h>

#include "ParsingTestSupport.h"

namespace telvane {
namespace {

std::optional<CommentsPage> commentsFeedParse(const std::string& s) { return CommentsFeed::parse(s); }

// The token is a fixed encoding that embeds the id; only its exact value and its 76-character
// length are checked. Ids of the wrong length, or containing a space, give no token.
TEST(CommentsFeedTest, InitialContinuation) {
    EXPECT_EQ(CommentsFeed::initialContinuation("abcdefghijk"),
              "Eg0SC2FiY2RlZmdoaWprGAYyJSIRIgthYmNkZWZnaGlqazAAeAJCEGNvbW1lbnRzLXNlY3Rpb24=");
    EXPECT_EQ(CommentsFeed::initialContinuation("jfKfPfyJRdk")->size(), 76u);
    for (const char* bad : {"abcde", "abcdefghijklmnopqrstu", "abc defghij"}) {
        EXPECT_EQ(CommentsFeed::initialContinuation(bad), std::nullopt) << bad;
    }
}

// An empty token gives no request. The body holds exactly two keys, the continuation and a WEB
// client context.
TEST(CommentsFeedTest, Request) {
    EXPECT_EQ(CommentsFeed::request(""), std::nullopt);
    const auto r = CommentsFeed::request("TOKEN");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->url, "https://www.youtube.com/youtubei/v1/next?prettyPrint=false");
    EXPECT_EQ(r->body.size(), 2u);
    EXPECT_EQ(r->body["continuation"], "TOKEN");
    EXPECT_EQ(r->body["context"]["client"]["clientName"], "WEB");
}

// Empty, HTML, array and unrelated-object answers are unreadable. A responseContext alone reads as
// an empty page, not as a failure.
TEST(CommentsFeedTest, UnreadableAndEmptyAnswers) {
    EXPECT_EQ(commentsFeedParse(""), std::nullopt);
    EXPECT_EQ(commentsFeedParse("<html></html>"), std::nullopt);
    EXPECT_EQ(commentsFeedParse("[]"), std::nullopt);
    EXPECT_EQ(commentsFeedParse(R"({"other":1})"), std::nullopt);
    EXPECT_EQ(commentsFeedParse(R"({"responseContext":{}})"), CommentsPage{});
}

// A thread built to test several rules at once. Empty content runs are skipped when joining ("a",
// "", "b" gives "ab"). The vote count is trimmed, but the published text keeps its trailing blank.
// "1,234" replies become 1234. The pinned badge and channel-owner flags are set. Of unordered
// thumbnails, the widest (176) is taken.
const std::string kRendererThread = R"({"commentThreadRenderer":{"comment":{"commentRenderer":{
    "authorText":{"simpleText":"Ann"},"contentText":{"runs":[{"text":"a"},{"text":""},{"text":"b"}]},
    "voteCount":{"simpleText":"  1.2K "},"publishedTimeText":{"runs":[{"text":"2 days ago "}]},
    "replyCount":"1,234","pinnedCommentBadge":{},"authorIsChannelOwner":true,
    "authorThumbnail":{"thumbnails":[{"url":"https://x/48","width":48},{"url":"https://x/176","width":176},{"url":"https://x/88","width":88}]}}}}})";

// The count label joins its runs. The first non-empty continuation token wins, whether under an
// endpoint or a button, so NEXT beats the later LATER. Bob's blank vote and zero reply count read
// as absent, and with no widths his first thumbnail is taken. The third thread, whose author runs
// are empty despite a simpleText, is dropped.
TEST(CommentsFeedTest, FirstPageWithHeaderThreadsAndToken) {
    const auto page = commentsFeedParse(R"({"responseContext":{},"onResponseReceivedEndpoints":[{"reloadContinuationItemsCommand":
        {"continuationItems":[{"commentsHeaderRenderer":{"countText":{"runs":[{"text":"1,234"},{"text":" Comments"}]}}},)" +
                            kRendererThread + R"(,
        {"commentThreadRenderer":{"comment":{"commentRenderer":{"authorText":{"simpleText":"Bob"},"replyCount":0,
            "voteCount":{"simpleText":"  "},"authorThumbnail":{"thumbnails":[{"url":"https://x/a"},{"url":"https://x/b"}]}}}}},
        {"commentThreadRenderer":{"comment":{"commentRenderer":{"authorText":{"runs":[{"text":""}],"simpleText":"x"}}}}},
        {"continuationItemRenderer":{"continuationEndpoint":{"continuationCommand":{"token":""}}}},
        {"continuationItemRenderer":{"button":{"buttonRenderer":{"command":{"continuationCommand":{"token":"NEXT"}}}}}},
        {"continuationItemRenderer":{"continuationEndpoint":{"continuationCommand":{"token":"LATER"}}}}]}}]})");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->countLabel, "1,234 Comments");
    EXPECT_EQ(page->continuation, "NEXT");
    ASSERT_EQ(page->comments.size(), 2u);
    EXPECT_EQ(page->comments[0], (VideoComment{"Ann", "https://x/176", "ab", "1.2K", "2 days ago ", 1234, true, true}));
    EXPECT_EQ(page->comments[1],
              (VideoComment{"Bob", "https://x/a", "", std::nullopt, std::nullopt, std::nullopt, false, false}));

    // An append action carries no header, so the page has comments but no count label.
    const auto append =
        commentsFeedParse(R"({"onResponseReceivedEndpoints":[{"appendContinuationItemsAction":{"continuationItems":[)" +
              kRendererThread + "]}}]}");
    ASSERT_TRUE(append);
    EXPECT_EQ(append->countLabel, std::nullopt);
    EXPECT_EQ(append->comments.size(), 1u);
}

// A thread's commentKey is matched against an entity's entityKey or its payload key. A thread with
// no matching entity, and an entity with an empty payload, are ignored. Pinned comes from the
// pinned rendering priority or from pinnedText. The author comes from authorButtonA11y or
// displayName. An avatar URL containing a blank is rejected. A like count is trimmed. A string
// reply count like "1.2K" gives no number, while the number 3 is kept.
TEST(CommentsFeedTest, ViewModelThreadsReadTheirEntities) {
    const auto page = commentsFeedParse(R"({"onResponseReceivedEndpoints":[{"appendContinuationItemsAction":{"continuationItems":[
        {"commentThreadRenderer":{"commentViewModel":{"commentViewModel":{"commentKey":"missing"}}}},
        {"commentThreadRenderer":{"renderingPriority":"RENDERING_PRIORITY_PINNED_COMMENT",
            "commentViewModel":{"commentViewModel":{"commentKey":"k1"}}}},
        {"commentThreadRenderer":{"commentViewModel":{"commentViewModel":{"commentKey":"own","pinnedText":"Pinned"}}}}]}}],
        "frameworkUpdates":{"entityBatchUpdate":{"mutations":[
          {"entityKey":"k1","payload":{"commentEntityPayload":{"properties":{"content":{"content":"Hello"},
             "publishedTime":" 3 hours ago ","authorButtonA11y":"@ann"},"author":{"avatarThumbnailUrl":"https://x/a b","isCreator":true},
             "toolbar":{"likeCountNotliked":" 12 ","replyCount":"1.2K"}}}},
          {"entityKey":"other","payload":{"commentEntityPayload":{"key":"own","properties":{"content":{"content":"Mine"}},
             "author":{"displayName":"@me","avatarThumbnailUrl":"https://x/me"},"toolbar":{"replyCount":3}}}},
          {"entityKey":"bad","payload":{}}]}}})");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->comments.size(), 2u);
    EXPECT_EQ(page->comments[0],
              (VideoComment{"@ann", std::nullopt, "Hello", "12", "3 hours ago", std::nullopt, true, true}));
    EXPECT_EQ(page->comments[1],
              (VideoComment{"@me", "https://x/me", "Mine", std::nullopt, std::nullopt, 3, true, false}));
}

// An itemSectionContinuation takes its count label from the header's simpleText and its threads
// from contents.
TEST(CommentsFeedTest, ItemSectionContinuation) {
    const auto page = commentsFeedParse(R"({"continuationContents":{"itemSectionContinuation":{
        "header":{"commentsHeaderRenderer":{"countText":{"simpleText":"7 Comments"}}},"contents":[)" +
                            kRendererThread + "]}}}");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->countLabel, "7 Comments");
    EXPECT_EQ(page->comments.size(), 1u);
}

TEST(CommentsFeedTest, RealNextAnswerIsReadable) {
    // A watch page's "next" answer: readable, its comments come on later pages.
    const auto page = commentsFeedParse(test::fixtureBody("next/np_next_video_unlisted_tjz2u2DiveM_2026-06.mock.json"));
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->comments.empty());
}

}  // namespace
}  // namespace telvane
