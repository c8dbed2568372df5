#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "TelvaneCore/Catalog/UploadsFeedGate.h"

using namespace telvane;

namespace {

const std::string channel = "UC0123456789abcdefXYZ_-9";
const Date t = fromCivilUTC(2026, 10, 1, 12);

UploadFeedParser::Entry entry(std::string id, Date published, bool isShort = false) {
    return UploadFeedParser::Entry{std::move(id), published, "title", isShort, std::nullopt};
}

UploadFeedParser::Feed feedOf(std::vector<UploadFeedParser::Entry> entries) {
    return UploadFeedParser::Feed{"Channel", std::move(entries)};
}

LiveSnapshot upload(std::optional<std::string> id, std::optional<Date> published) {
    LiveSnapshot s = LiveSnapshot::offline("name", channel);
    s.videoId = std::move(id);
    s.publishedAt = published;
    return s;
}

}  // namespace

TEST(UploadsFeedGate, FeedIsReusedForFifteenMinutes) {
    UploadsFeedGate gate;
    const auto feed = feedOf({entry("video00001", t - 100)});
    EXPECT_FALSE(gate.freshFeed(channel, t));
    gate.storeFeed(feed, channel, t);
    EXPECT_EQ(gate.freshFeed(channel, t), feed);
    EXPECT_EQ(gate.freshFeed(channel, t + 899), feed);
    EXPECT_FALSE(gate.freshFeed(channel, t + 900));
    EXPECT_FALSE(gate.freshFeed(channel, t - 1));
    EXPECT_FALSE(gate.freshFeed("UCother", t));
}

TEST(UploadsFeedGate, EmptyFeedChangesNothing) {
    UploadsFeedGate gate;
    const auto feed = feedOf({entry("video00001", t - 100)});
    gate.storeFeed(feed, channel, t);
    gate.settle({"video00001"}, channel);
    gate.storeFeed(feedOf({}), channel, t + 500);
    EXPECT_EQ(gate.freshFeed(channel, t + 899), feed);  // the old time still counts
    EXPECT_TRUE(gate.reusableAnswer(channel, {}) == std::nullopt);
    gate.storeAnswer(upload("video00000", t - 200), channel);
    EXPECT_TRUE(gate.reusableAnswer(channel, {{"video00001", t - 100}}));  // still settled

    UploadsFeedGate fresh;
    fresh.storeFeed(feedOf({}), channel, t);
    fresh.settle({}, channel);
    EXPECT_FALSE(fresh.freshFeed(channel, t));
}

TEST(UploadsFeedGate, NewFeedPrunesSettledIdsToTheOnesItLists) {
    UploadsFeedGate gate;
    gate.storeAnswer(upload("video00000", t - 1000), channel);
    gate.settle({"video00001", "video00002", "short00003"}, channel);
    gate.storeFeed(feedOf({entry("video00002", t - 10), entry("short00003", t - 5, true)}), channel, t);
    // Kept: the feed lists them (a short too). Dropped: the id it no longer lists.
    EXPECT_TRUE(gate.reusableAnswer(channel, {{"video00002", t - 10}, {"short00003", t - 5}}));
    EXPECT_FALSE(gate.reusableAnswer(channel, {{"video00001", t - 20}}));
}

TEST(UploadsFeedGate, ReusableAnswerNeedsEveryNewerFeedIdSettled) {
    const LiveSnapshot answer = upload("video00000", t - 1000);
    struct Case {
        const char* why;
        LiveSnapshot answer;
        std::vector<std::string> settled;
        std::map<std::string, Date> feedDates;
        bool reused;
    };
    const Case cases[] = {
        {"empty feed dates", answer, {}, {}, true},
        {"only older ids", answer, {}, {{"older00001", t - 2000}, {"video00000", t - 1000}}, true},
        {"a newer id not yet looked at", answer, {}, {{"newer00001", t - 10}}, false},
        {"a newer id settled", answer, {"newer00001"}, {{"newer00001", t - 10}}, true},
        {"the feed's date for the answer wins over its own",
         answer,
         {},
         {{"video00000", t - 5}, {"newer00001", t - 10}},
         true},
        {"unlisted answer without a date needs everything settled",
         upload("video00000", std::nullopt),
         {"a00000001"},
         {{"a00000001", t - 3000}, {"b00000002", t - 4000}},
         false},
        {"unlisted answer without a date, all settled",
         upload("video00000", std::nullopt),
         {"a00000001", "b00000002"},
         {{"a00000001", t - 3000}, {"b00000002", t - 4000}},
         true},
        {"answer without id is looked up under the empty id",
         upload(std::nullopt, std::nullopt),
         {},
         {{"", t}, {"older00001", t - 1}},
         true},
    };
    for (const auto& c : cases) {
        UploadsFeedGate gate;
        gate.storeAnswer(c.answer, channel);
        gate.settle(c.settled, channel);
        EXPECT_EQ(gate.reusableAnswer(channel, c.feedDates), c.reused ? std::optional(c.answer) : std::nullopt)
            << c.why;
    }
    EXPECT_FALSE(UploadsFeedGate().reusableAnswer(channel, {}));
}

TEST(UploadsFeedGate, ReusableEpisodesMeasureFromTheNewest) {
    const std::vector<LiveSnapshot> episodes{upload("ep0000001", t - 3000), upload("ep0000002", t - 1000),
                                             upload("ep0000003", std::nullopt)};
    UploadsFeedGate gate;
    EXPECT_FALSE(gate.reusableEpisodes(channel, {}));
    gate.storeEpisodes(episodes, channel);
    EXPECT_EQ(gate.reusableEpisodes(channel, {}), episodes);
    // Between the oldest and the newest episode: does not matter.
    EXPECT_EQ(gate.reusableEpisodes(channel, {{"between01", t - 2000}}), episodes);
    EXPECT_FALSE(gate.reusableEpisodes(channel, {{"after0001", t - 500}}));
    // The feed's date for a listed episode raises the bar.
    EXPECT_EQ(gate.reusableEpisodes(channel, {{"ep0000001", t - 100}, {"after0001", t - 500}}), episodes);
    gate.settle({"after0001"}, channel);
    EXPECT_EQ(gate.reusableEpisodes(channel, {{"after0001", t - 500}}), episodes);

    UploadsFeedGate empty;
    empty.storeEpisodes({}, channel);
    EXPECT_EQ(empty.reusableEpisodes(channel, {}), std::vector<LiveSnapshot>{});
    EXPECT_FALSE(empty.reusableEpisodes(channel, {{"any000001", Date::distantPast() + 1}}));
}

TEST(UploadsFeedGate, StoresKeepTheOtherFields) {
    UploadsFeedGate gate;
    const auto feed = feedOf({entry("video00001", t)});
    gate.storeFeed(feed, channel, t);
    gate.storeAnswer(upload("video00001", t), channel);
    gate.storeEpisodes({upload("ep0000001", t)}, channel);
    EXPECT_EQ(gate.freshFeed(channel, t + 1), feed);
    EXPECT_TRUE(gate.reusableAnswer(channel, {}));
    gate.storeFeed(feedOf({entry("video00002", t + 5)}), channel, t + 5);
    EXPECT_TRUE(gate.reusableAnswer(channel, {}));
    EXPECT_TRUE(gate.reusableEpisodes(channel, {}));
}

TEST(HiddenIdRejections, ExactMembership) {
    HiddenIdRejections rejections;
    rejections.insert("abcDEF123");
    rejections.insert("abcDEF123");
    EXPECT_EQ(rejections.snapshot(), std::set<std::string>{"abcDEF123"});
    EXPECT_TRUE(rejections.contains("abcDEF123"));
    EXPECT_FALSE(rejections.contains("abcdef123"));
}
