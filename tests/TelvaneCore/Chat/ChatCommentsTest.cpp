/*
 * Tests ChatComments, which gathers pages of video comments. begin starts a load for a video id
 * and returns a token that current checks, and cancel makes that token stale. received either
 * replaces the list or appends a further page and returns the merged result. The list is capped at
 * maxComments, keeping the newest, and answers over maxAnswerBytes count as oversized.
 */
#include <gtest/gtest.h>

#include <string>

#include "TelvaneCore/Chat/ChatComments.h"

using namespace telvane;

namespace {

// `count` comments named from `first` on.
CommentsPage numberedPage(int first, int count, std::optional<std::string> next,
                          std::optional<std::string> label = std::nullopt) {
    // Authors and texts carry the index, so a test can see which comments survived; for example,
    // first 2 and count 2 give comment 2 and comment 3.
    CommentsPage page;
    for (int i = first; i < first + count; ++i) {
        VideoComment c;
        c.author = "author " + std::to_string(i);
        c.text = "comment " + std::to_string(i);
        page.comments.push_back(c);
    }
    page.continuation = std::move(next);
    page.countLabel = std::move(label);
    return page;
}

}  // namespace

TEST(ChatComments, AFirstLoadStartsOverAndMakesOlderAnswersStale) {
    ChatComments comments;
    // The returned token stays current only until the next begin or a cancel.
    const auto first = comments.begin("abcdefghijk");
    comments.received(numberedPage(0, 3, "NEXT", "3 Comments"), false);
    ASSERT_EQ(comments.comments().size(), 3u);

    // A second begin switches the video id and also clears the gathered comments and the
    // continuation.
    const auto second = comments.begin("zyxwvutsrqp");
    EXPECT_NE(first, second);
    EXPECT_FALSE(comments.current(first));
    EXPECT_TRUE(comments.current(second));
    EXPECT_EQ(comments.videoId(), "zyxwvutsrqp");
    EXPECT_TRUE(comments.comments().empty());
    EXPECT_EQ(comments.continuation(), std::nullopt);

    // A cancel makes the running answer stale and keeps what was gathered.
    comments.received(numberedPage(0, 2, "MORE"), false);
    comments.cancel();
    EXPECT_FALSE(comments.current(second));
    EXPECT_EQ(comments.comments().size(), 2u);
    EXPECT_EQ(comments.continuation(), "MORE");
}

TEST(ChatComments, FurtherPagesAppendAndTheHeadLineFollowsTheLastPage) {
    ChatComments comments;
    comments.begin("abcdefghijk");
    // received returns the page as it now stands, not just the page that came in.
    const CommentsPage first = comments.received(numberedPage(0, 2, "NEXT", "4 Comments"), false);
    EXPECT_EQ(first.countLabel, "4 Comments");
    // true marks a further page, so its two comments land after the first two. Its continuation
    // and count label replace the old ones even when they are empty.
    const CommentsPage more = comments.received(numberedPage(2, 2, std::nullopt), true);
    ASSERT_EQ(more.comments.size(), 4u);
    EXPECT_EQ(more.comments.front().text, "comment 0");
    EXPECT_EQ(more.comments.back().text, "comment 3");
    // The further page had no count line and is the last.
    EXPECT_EQ(more.countLabel, std::nullopt);
    EXPECT_EQ(more.continuation, std::nullopt);
    EXPECT_EQ(comments.continuation(), std::nullopt);

    // A page that is no further page replaces the list.
    const CommentsPage again = comments.received(numberedPage(9, 1, "X"), false);
    ASSERT_EQ(again.comments.size(), 1u);
    EXPECT_EQ(again.comments.front().text, "comment 9");
}

// 200 + 200 + 150 = 550 are received. With a cap of 500 the oldest 50 go, so the list runs from
// comment 50 to comment 549 and takes the last page's continuation.
TEST(ChatComments, OnlyTheLast500ReceivedAreKept) {
    ChatComments comments;
    comments.begin("abcdefghijk");
    comments.received(numberedPage(0, 200, "A"), false);
    comments.received(numberedPage(200, 200, "B"), true);
    const CommentsPage shown = comments.received(numberedPage(400, 150, "C"), true);
    ASSERT_EQ(shown.comments.size(), ChatComments::maxComments);
    EXPECT_EQ(shown.comments.front().text, "comment 50");
    EXPECT_EQ(shown.comments.back().text, "comment 549");
    EXPECT_EQ(comments.comments(), shown.comments);
    EXPECT_EQ(shown.continuation, "C");
}

TEST(ChatComments, AnswersAboveEightMebibytesAreRefused) {
    // Exactly the limit is accepted; one byte more is oversized.
    EXPECT_FALSE(ChatComments::oversized(std::string(ChatComments::maxAnswerBytes, 'x')));
    EXPECT_TRUE(ChatComments::oversized(std::string(ChatComments::maxAnswerBytes + 1, 'x')));
    // Each error's name reads back as its enumerator's name.
    EXPECT_EQ(commentsFetchErrorName(CommentsFetchError::noRequest), "noRequest");
    EXPECT_EQ(commentsFetchErrorName(CommentsFetchError::unparsable), "unparsable");
    EXPECT_EQ(commentsFetchErrorName(CommentsFetchError::oversized), "oversized");
}
