/*
 * Tests the queue of uploads not yet watched, over a feed list kept newest first. A seen record
 * ticks single ids or sets a mark that covers the marked video, anything at or before its date,
 * and undated videos. A last-seen id instead leaves only strictly later dated videos. unseen
 * filters the list, next picks the oldest or newest unseen, and following gives what comes after a
 * video in the queue, or the queue's start when that video is not queued. unseenBadge turns a
 * count into a label.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Tray/UnseenQueue.h"

using namespace telvane;
using UnseenQueue::Order;

namespace {

const Date unseenQueueNow{700000000};

// A snapshot on channel chan with the given id, published age seconds before unseenQueueNow; with
// no age it is undated.
LiveSnapshot unseenUpload(std::optional<std::string> id, std::optional<double> age) {
    LiveSnapshot s{"chan"};
    s.videoId = std::move(id);
    if (age) s.publishedAt = unseenQueueNow - *age;
    return s;
}

// Newest first, as the feed has them.
const LiveSnapshot A = unseenUpload("AAAAAA", 100);
const LiveSnapshot B = unseenUpload("BBBBBB", 200);
const LiveSnapshot C = unseenUpload("CCCCCC", 300);
const std::vector<LiveSnapshot> abc{A, B, C};

using Ids = std::vector<std::string>;

// Ids in list order, with - for a snapshot that has none.
Ids unseenQueueIds(const std::vector<LiveSnapshot>& list) {
    Ids out;
    for (const auto& s : list) out.push_back(s.videoId.value_or("-"));
    return out;
}

// Seen records holding only ticked ids, or only a mark.
SeenRecord ticked(std::vector<std::string> list) { return SeenRecord{std::move(list), std::nullopt, {}}; }
SeenRecord marked(std::string mark) { return SeenRecord{{}, std::move(mark), {}}; }

}  // namespace

TEST(UnseenQueue, WithSeenRecord) {
    const LiveSnapshot sameInstantAsB = unseenUpload("SSSSSS", 200);
    const LiveSnapshot undated = unseenUpload("UUUUUU", std::nullopt);
    struct Case {
        std::vector<LiveSnapshot> list;
        SeenRecord seen;
        Ids unseen;
        std::optional<std::string> oldest, newest;
        const char* what;
    };
    // With nothing excluded, oldest first picks the last of the list (C) and newest first the
    // first (A). A mark that is not in the list excludes nothing.
    const Case cases[] = {
        {abc, SeenRecord{}, {"AAAAAA", "BBBBBB", "CCCCCC"}, "CCCCCC", "AAAAAA", "nothing seen"},
        {abc, ticked({"BBBBBB"}), {"AAAAAA", "CCCCCC"}, "CCCCCC", "AAAAAA", "a ticked id"},
        {{A, sameInstantAsB, B, undated, C},
         marked("BBBBBB"),
         {"AAAAAA"},
         "AAAAAA",
         "AAAAAA",
         "the mark covers itself, the same instant, earlier and undated videos"},
        {abc, marked("ZZZZZZ"), {"AAAAAA", "BBBBBB", "CCCCCC"}, "CCCCCC", "AAAAAA", "a mark not in the list"},
        {abc, ticked({"AAAAAA", "BBBBBB", "CCCCCC"}), {}, std::nullopt, std::nullopt, "all seen"},
        {{}, SeenRecord{}, {}, std::nullopt, std::nullopt, "empty list"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(unseenQueueIds(UnseenQueue::unseen(c.list, c.seen)), c.unseen) << c.what;
        const auto oldest = UnseenQueue::next(c.list, c.seen, Order::oldestFirst);
        const auto newest = UnseenQueue::next(c.list, c.seen, Order::newestFirst);
        EXPECT_EQ(oldest ? oldest->videoId : std::nullopt, c.oldest) << c.what;
        EXPECT_EQ(newest ? newest->videoId : std::nullopt, c.newest) << c.what;
    }
}

TEST(UnseenQueue, FollowingWithSeenRecord) {
    const SeenRecord seenB = ticked({"BBBBBB"});
    // The id-less upload is newer than A, so oldest first it comes right after A.
    const std::vector<LiveSnapshot> idless{unseenUpload(std::nullopt, 50), A};
    struct Case {
        const char* videoId;
        std::vector<LiveSnapshot> list;
        SeenRecord seen;
        Order order;
        std::optional<std::string> expected;
        const char* what;
    };
    // Oldest first queues unseen videos from the end of the list, so with B seen the queue is C
    // then A. A video that is not queued, like the seen B, gets the first of the queue, and the
    // last of the queue gets nothing.
    const Case cases[] = {
        {"CCCCCC", abc, seenB, Order::oldestFirst, "AAAAAA", "queue (C, A): after C comes A"},
        {"AAAAAA", abc, seenB, Order::oldestFirst, std::nullopt, "the last of the queue"},
        {"BBBBBB", abc, seenB, Order::oldestFirst, "CCCCCC", "a seen video: the next of the queue"},
        {"AAAAAA", abc, seenB, Order::newestFirst, "CCCCCC", "queue (A, C)"},
        {"BBBBBB", abc, seenB, Order::newestFirst, "AAAAAA", "a seen video, newest first"},
        {"AAAAAA", idless, SeenRecord{}, Order::oldestFirst, std::nullopt, "the video after has no id"},
        {"AAAAAA", abc, ticked({"AAAAAA", "BBBBBB", "CCCCCC"}), Order::oldestFirst, std::nullopt, "nothing queued"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnseenQueue::following(c.videoId, c.list, c.seen, c.order), c.expected) << c.what;
    }
}

TEST(UnseenQueue, WithLastSeenVideo) {
    const LiveSnapshot undated = unseenUpload("UUUUUU", std::nullopt);
    const LiveSnapshot sameInstantAsB = unseenUpload("SSSSSS", 200);
    const std::vector<LiveSnapshot> mixed{A, undated, sameInstantAsB, B, C};
    struct Case {
        std::vector<LiveSnapshot> list;
        std::optional<std::string> lastSeen;
        Ids unseen;
        const char* what;
    };
    // An undated last-seen id excludes nothing, itself included. A dated one drops anything at the
    // same instant, earlier or undated.
    const Case cases[] = {
        {abc, std::nullopt, {"AAAAAA", "BBBBBB", "CCCCCC"}, "no last video"},
        {abc, "ZZZZZZ", {"AAAAAA", "BBBBBB", "CCCCCC"}, "last video not in the list"},
        {mixed, "UUUUUU", {"AAAAAA", "UUUUUU", "SSSSSS", "BBBBBB", "CCCCCC"}, "last video undated"},
        {mixed, "BBBBBB", {"AAAAAA"}, "strictly later only: same instant and undated left out"},
        {abc, "CCCCCC", {"AAAAAA", "BBBBBB"}, "the oldest seen"},
        {abc, "AAAAAA", {}, "the newest seen"},
    };
    for (const auto& c : cases) EXPECT_EQ(unseenQueueIds(UnseenQueue::unseen(c.list, c.lastSeen)), c.unseen) << c.what;

    // Without an order, next takes the oldest unseen: B after C, C when nothing is seen, and
    // nothing after the newest.
    EXPECT_EQ(UnseenQueue::next(abc, std::optional<std::string>("CCCCCC"))->videoId, "BBBBBB");
    EXPECT_EQ(UnseenQueue::next(abc, std::optional<std::string>{})->videoId, "CCCCCC");
    EXPECT_FALSE(UnseenQueue::next(abc, std::optional<std::string>("AAAAAA")));

    // Queue after C: (B, A).
    const std::optional<std::string> lastC = "CCCCCC";
    EXPECT_EQ(UnseenQueue::following("BBBBBB", abc, lastC), "AAAAAA");
    EXPECT_EQ(UnseenQueue::following("AAAAAA", abc, lastC), std::nullopt);
    EXPECT_EQ(UnseenQueue::following("CCCCCC", abc, lastC), "BBBBBB") << "not queued: the oldest unseen";
    EXPECT_EQ(UnseenQueue::following("CCCCCC", abc, std::optional<std::string>("AAAAAA")), std::nullopt);
}

TEST(UnseenQueue, UnseenBadge) {
    struct Case {
        int count;
        std::optional<std::string> expected;
    };
    // Zero and negative counts show no badge, and any positive count is shown in full before NEW.
    const Case cases[] = {{0, std::nullopt}, {-2, std::nullopt}, {1, "1 NEW"}, {3, "3 NEW"}, {120, "120 NEW"}};
    for (const auto& c : cases) EXPECT_EQ(UnseenQueue::unseenBadge(c.count), c.expected) << c.count;
}
