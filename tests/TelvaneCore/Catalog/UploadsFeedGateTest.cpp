#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TelvaneCore/Catalog/UploadsFeedGate.h"

using namespace telvane;

namespace {

const std::string uploadsFeedGateChannel = "UC0123456789abcdefXYZ_-9";
const Date uploadsFeedGateT = fromCivilUTC(2026, 10, 1, 12);

UploadFeedParser::Entry entry(std::string id, Date published, bool isShort = false) {
    return UploadFeedParser::Entry{std::move(id), published, "title", isShort, std::nullopt};
}

UploadFeedParser::Feed feedOf(std::vector<UploadFeedParser::Entry> entries) {
    return UploadFeedParser::Feed{"Channel", std::move(entries)};
}

LiveSnapshot upload(std::optional<std::string> id, std::optional<Date> published) {
    LiveSnapshot s = LiveSnapshot::offline("name", uploadsFeedGateChannel);
    s.videoId = std::move(id);
    s.publishedAt = published;
    return s;
}

}  // namespace

TEST(UploadsFeedGate, FeedIsReusedForFifteenMinutes) {
    UploadsFeedGate gate;
    const auto feed = feedOf({entry("video00001", uploadsFeedGateT - 100)});
    EXPECT_FALSE(gate.freshFeed(uploadsFeedGateChannel, uploadsFeedGateT));
    gate.storeFeed(feed, uploadsFeedGateChannel, uploadsFeedGateT);
    EXPECT_EQ(gate.freshFeed(uploadsFeedGateChannel, uploadsFeedGateT), feed);
    EXPECT_EQ(gate.freshFeed(uploadsFeedGateChannel, uploadsFeedGateT + 899), feed);
    EXPECT_FALSE(gate.freshFeed(uploadsFeedGateChannel, uploadsFeedGateT + 900));
    EXPECT_FALSE(gate.freshFeed(uploadsFeedGateChannel, uploadsFeedGateT - 1));
    EXPECT_FALSE(gate.freshFeed("UCother", uploadsFeedGateT));
}

TEST(UploadsFeedGate, EmptyFeedChangesNothing) {
    UploadsFeedGate gate;
    const auto feed = feedOf({entry("video00001", uploadsFeedGateT - 100)});
    gate.storeFeed(feed, uploadsFeedGateChannel, uploadsFeedGateT);
    gate.settle({"video00001"}, uploadsFeedGateChannel);
    gate.storeFeed(feedOf({}), uploadsFeedGateChannel, uploadsFeedGateT + 500);
    EXPECT_EQ(gate.freshFeed(uploadsFeedGateChannel, uploadsFeedGateT + 899), feed);  // the old time still counts
    EXPECT_TRUE(gate.reusableAnswer(uploadsFeedGateChannel, {}) == std::nullopt);
    gate.storeAnswer(upload("video00000", uploadsFeedGateT - 200), uploadsFeedGateChannel);
    EXPECT_TRUE(gate.reusableAnswer(uploadsFeedGateChannel, {{"video00001", uploadsFeedGateT - 100}}));  // still settled

    UploadsFeedGate fresh;
    fresh.storeFeed(feedOf({}), uploadsFeedGateChannel, uploadsFeedGateT);
    fresh.settle({}, uploadsFeedGateChannel);
    EXPECT_FALSE(fresh.freshFeed(uploadsFeedGateChannel, uploadsFeedGateT));
}

TEST(UploadsFeedGate, NewFeedPrunesSettledIdsToTheOnesItLists) {
    UploadsFeedGate gate;
    gate.storeAnswer(upload("video00000", uploadsFeedGateT - 1000), uploadsFeedGateChannel);
    gate.settle({"video00001", "video00002", "short00003"}, uploadsFeedGateChannel);
    gate.storeFeed(feedOf({entry("video00002", uploadsFeedGateT - 10), entry("short00003", uploadsFeedGateT - 5, true)}), uploadsFeedGateChannel, uploadsFeedGateT);
    // Kept: the feed lists them (a short too). Dropped: the id it no longer lists.
    EXPECT_TRUE(gate.reusableAnswer(uploadsFeedGateChannel, {{"video00002", uploadsFeedGateT - 10}, {"short00003", uploadsFeedGateT - 5}}));
    EXPECT_FALSE(gate.reusableAnswer(uploadsFeedGateChannel, {{"video00001", uploadsFeedGateT - 20}}));
}

TEST(UploadsFeedGate, ReusableAnswerNeedsEveryNewerFeedIdSettled) {
    const LiveSnapshot answer = upload("video00000", uploadsFeedGateT - 1000);
    struct Case {
        const char* why;
        LiveSnapshot answer;
        std::vector<std::string> settled;
        std::map<std::string, Date> feedDates;
        bool reused;
    };
    const Case cases[] = {
        {"empty feed dates", answer, {}, {}, true},
        {"only older ids", answer, {}, {{"older00001", uploadsFeedGateT - 2000}, {"video00000", uploadsFeedGateT - 1000}}, true},
        {"a newer id not yet looked at", answer, {}, {{"newer00001", uploadsFeedGateT - 10}}, false},
        {"a newer id settled", answer, {"newer00001"}, {{"newer00001", uploadsFeedGateT - 10}}, true},
        {"the feed's date for the answer wins over its own",
         answer,
         {},
         {{"video00000", uploadsFeedGateT - 5}, {"newer00001", uploadsFeedGateT - 10}},
         true},
        {"unlisted answer without a date needs everything settled",
         upload("video00000", std::nullopt),
         {"a00000001"},
         {{"a00000001", uploadsFeedGateT - 3000}, {"b00000002", uploadsFeedGateT - 4000}},
         false},
        {"unlisted answer without a date, all settled",
         upload("video00000", std::nullopt),
         {"a00000001", "b00000002"},
         {{"a00000001", uploadsFeedGateT - 3000}, {"b00000002", uploadsFeedGateT - 4000}},
         true},
        {"answer without id is looked up under the empty id",
         upload(std::nullopt, std::nullopt),
         {},
         {{"", uploadsFeedGateT}, {"older00001", uploadsFeedGateT - 1}},
         true},
    };
    for (const auto& c : cases) {
        UploadsFeedGate gate;
        gate.storeAnswer(c.answer, uploadsFeedGateChannel);
        gate.settle(c.settled, uploadsFeedGateChannel);
        EXPECT_EQ(gate.reusableAnswer(uploadsFeedGateChannel, c.feedDates), c.reused ? std::optional(c.answer) : std::nullopt)
            << c.why;
    }
    EXPECT_FALSE(UploadsFeedGate().reusableAnswer(uploadsFeedGateChannel, {}));
}

TEST(UploadsFeedGate, ReusableEpisodesMeasureFromTheNewest) {
    const std::vector<LiveSnapshot> episodes{upload("ep0000001", uploadsFeedGateT - 3000), upload("ep0000002", uploadsFeedGateT - 1000),
                                             upload("ep0000003", std::nullopt)};
    UploadsFeedGate gate;
    EXPECT_FALSE(gate.reusableEpisodes(uploadsFeedGateChannel, {}));
    gate.storeEpisodes(episodes, uploadsFeedGateChannel);
    EXPECT_EQ(gate.reusableEpisodes(uploadsFeedGateChannel, {}), episodes);
    // Between the oldest and the newest episode: does not matter.
    EXPECT_EQ(gate.reusableEpisodes(uploadsFeedGateChannel, {{"between01", uploadsFeedGateT - 2000}}), episodes);
    EXPECT_FALSE(gate.reusableEpisodes(uploadsFeedGateChannel, {{"after0001", uploadsFeedGateT - 500}}));
    // The feed's date for a listed episode raises the bar.
    EXPECT_EQ(gate.reusableEpisodes(uploadsFeedGateChannel, {{"ep0000001", uploadsFeedGateT - 100}, {"after0001", uploadsFeedGateT - 500}}), episodes);
    gate.settle({"after0001"}, uploadsFeedGateChannel);
    EXPECT_EQ(gate.reusableEpisodes(uploadsFeedGateChannel, {{"after0001", uploadsFeedGateT - 500}}), episodes);

    UploadsFeedGate empty;
    empty.storeEpisodes({}, uploadsFeedGateChannel);
    EXPECT_EQ(empty.reusableEpisodes(uploadsFeedGateChannel, {}), std::vector<LiveSnapshot>{});
    EXPECT_FALSE(empty.reusableEpisodes(uploadsFeedGateChannel, {{"any000001", Date::distantPast() + 1}}));
}

TEST(UploadsFeedGate, StoresKeepTheOtherFields) {
    UploadsFeedGate gate;
    const auto feed = feedOf({entry("video00001", uploadsFeedGateT)});
    gate.storeFeed(feed, uploadsFeedGateChannel, uploadsFeedGateT);
    gate.storeAnswer(upload("video00001", uploadsFeedGateT), uploadsFeedGateChannel);
    gate.storeEpisodes({upload("ep0000001", uploadsFeedGateT)}, uploadsFeedGateChannel);
    EXPECT_EQ(gate.freshFeed(uploadsFeedGateChannel, uploadsFeedGateT + 1), feed);
    EXPECT_TRUE(gate.reusableAnswer(uploadsFeedGateChannel, {}));
    gate.storeFeed(feedOf({entry("video00002", uploadsFeedGateT + 5)}), uploadsFeedGateChannel, uploadsFeedGateT + 5);
    EXPECT_TRUE(gate.reusableAnswer(uploadsFeedGateChannel, {}));
    EXPECT_TRUE(gate.reusableEpisodes(uploadsFeedGateChannel, {}));
}

TEST(HiddenIdRejections, ExactMembership) {
    HiddenIdRejections rejections;
    rejections.insert("abcDEF123");
    rejections.insert("abcDEF123");
    EXPECT_EQ(rejections.snapshot(), std::set<std::string>{"abcDEF123"});
    EXPECT_TRUE(rejections.contains("abcDEF123"));
    EXPECT_FALSE(rejections.contains("abcdef123"));
}
