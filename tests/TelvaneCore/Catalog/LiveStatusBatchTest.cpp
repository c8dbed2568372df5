/*
 * Tests the pure parts of LiveStatusBatch without any network. chunks filters ids down to
 * well-formed, unique ones and cuts them into groups of at most fifty. parse turns a videos
 * response into per-id answers plus a gone set, or gives nothing when the body cannot be read.
 * merging combines two batches, and applied folds one answer onto a held LiveSnapshot unless the
 * channel ids conflict. The LiveBatchKeyLatch one-hour hold and the CatalogClient default are
 * checked alongside, all against the fixed clock liveStatusBatchNow, which fills in any time an
 * answer leaves out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TelvaneCore/Catalog/CatalogClient.h"
#include "TelvaneCore/Catalog/LiveStatusBatch.h"
#include "TelvaneCore/Support/ISO8601.h"

using namespace telvane;
using State = LiveStatusBatch::State;
using BatchAnswer = LiveStatusBatch::Answer;

namespace {

const Date liveStatusBatchNow = Date::fromUnix(1769882400);  // 2026-01-31T18:00:00Z
// Both ids are in channel-id shape, so applied compares them; a string like "notanid" is not
// compared at all.
const std::string own = "UCaaaaaaaaaaaaaaaaaaaaaa";
const std::string other = "UCbbbbbbbbbbbbbbbbbbbbbb";

// The parse result is dereferenced unchecked, so only valid ISO 8601 timestamps may be passed
// here.
Date at(const char* iso) { return *ISO8601::parse(iso); }

// Despite the plural name this makes one id: liveStatusBatchIds(1050) gives "video1050".
std::string liveStatusBatchIds(int count, const char* prefix = "video") { return std::string(prefix) + std::to_string(count); }

// Ids run video1000 up to video(999+count); each is nine characters, inside the accepted length
// range.
std::vector<std::string> liveStatusBatchManyIds(int count) {
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i) list.push_back(liveStatusBatchIds(1000 + i));
    return list;
}

}  // namespace

// "none" is not a State, which is why the API's "none" content has to map onto another state;
// ParseReadsEachItemByTheTable shows it becomes ended.
TEST(LiveStatusBatch, Constants) {
    EXPECT_EQ(LiveStatusBatch::maxIdsPerCall, 50u);
    EXPECT_EQ(LiveStatusBatch::fields,
              "items(id,snippet(channelId,liveBroadcastContent),liveStreamingDetails(actualStartTime,actualEndTime,"
              "scheduledStartTime))");
    EXPECT_EQ(textOf(State::live), "live");
    EXPECT_EQ(textOf(State::upcoming), "upcoming");
    EXPECT_EQ(textOf(State::ended), "ended");
    EXPECT_FALSE(enumFromText<State>("none"));
}

// Zero ids give no chunk at all rather than one empty chunk. For 120 ids the sizes are 50, 50 and
// 20, and the order is kept: the second chunk starts at video1050 and the third ends at video1119.
TEST(LiveStatusBatch, ChunksCutIntoCallsOfFifty) {
    const struct {
        int count;
        std::vector<std::size_t> sizes;
    } cases[] = {{0, {}}, {1, {1}}, {50, {50}}, {51, {50, 1}}, {120, {50, 50, 20}}};
    for (const auto& c : cases) {
        const auto lists = LiveStatusBatch::chunks(liveStatusBatchManyIds(c.count));
        std::vector<std::size_t> sizes;
        for (const auto& list : lists) sizes.push_back(list.size());
        EXPECT_EQ(sizes, c.sizes) << c.count;
    }
    const auto lists = LiveStatusBatch::chunks(liveStatusBatchManyIds(120));
    EXPECT_EQ(lists[1].front(), liveStatusBatchIds(1050));
    EXPECT_EQ(lists[2].back(), liveStatusBatchIds(1119));
}

// Per the cases, lengths 6 and 20 pass while 5 and 21 fail, and a space or a non-ASCII byte
// rejects an id, while - and _ pass. A repeat is dropped and the first position kept. When nothing
// survives, the result is no chunks.
TEST(LiveStatusBatch, ChunksKeepOnlyWellFormedIdsOnce) {
    const struct {
        std::vector<std::string> in;
        std::vector<std::vector<std::string>> out;
    } cases[] = {
        {{"short", "abcdefghijklmnopqrstu", "has space1", "caf\xc3\xa9xyz"}, {}},    // 5, 21 chars, space, non-ASCII
        {{"abcdef", "abcdefghijklmnopqrst"}, {{"abcdef", "abcdefghijklmnopqrst"}}},  // 6 and 20 chars
        {{"vid-_01", "other01", "vid-_01"}, {{"vid-_01", "other01"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(LiveStatusBatch::chunks(c.in), c.out);
}

// Walkthrough of the items: liveone is live with both dates; liveend says live but carries an end,
// so it becomes ended; livenostart is live with start now. upsched drops its fractional seconds;
// upnosched lacks a time, so it gets no answer. nonecontent and completed become ended with end
// now, and nocontent and oddcontent get no answer. notasked is ignored, and the item with a
// numeric id is skipped without failing the parse.
TEST(LiveStatusBatch, ParseReadsEachItemByTheTable) {
    const std::vector<std::string> requested = {"liveone",     "liveend",   "livenostart", "upsched",    "upnosched",
                                                "nonecontent", "completed", "nocontent",   "oddcontent", "gonevid"};
    const std::string bytes = R"({"items":[
      {"id":"liveone","snippet":{"channelId":"UCaaaaaaaaaaaaaaaaaaaaaa","liveBroadcastContent":"live"},
       "liveStreamingDetails":{"actualStartTime":"2026-01-31T17:00:00Z","scheduledStartTime":"2026-01-31T16:55:00Z"}},
      {"id":"liveend","snippet":{"liveBroadcastContent":"live"},
       "liveStreamingDetails":{"actualStartTime":"2026-01-31T15:00:00Z","actualEndTime":"2026-01-31T17:30:00Z"}},
      {"id":"livenostart","snippet":{"liveBroadcastContent":"live"}},
      {"id":"upsched","snippet":{"liveBroadcastContent":"upcoming"},
       "liveStreamingDetails":{"scheduledStartTime":"2026-01-31T20:00:00.000Z"}},
      {"id":"upnosched","snippet":{"liveBroadcastContent":"upcoming"}},
      {"id":"nonecontent","snippet":{"liveBroadcastContent":"none"}},
      {"id":"completed","snippet":{"liveBroadcastContent":"completed"},
       "liveStreamingDetails":{"actualStartTime":"2026-01-31T10:00:00Z"}},
      {"id":"nocontent","snippet":{}},
      {"id":"oddcontent","snippet":{"liveBroadcastContent":"premiere"}},
      {"id":"notasked","snippet":{"liveBroadcastContent":"live"}},
      {"id":42}
    ]})";
    const auto batch = LiveStatusBatch::parse(bytes, requested, liveStatusBatchNow);
    ASSERT_TRUE(batch);
    // Answer fields run in the order state, channelId, scheduledStart, actualStart, actualEnd.
    const std::map<std::string, BatchAnswer> expected = {
        {"liveone", {State::live, own, at("2026-01-31T16:55:00Z"), at("2026-01-31T17:00:00Z"), std::nullopt}},
        {"liveend", {State::ended, std::nullopt, std::nullopt, at("2026-01-31T15:00:00Z"), at("2026-01-31T17:30:00Z")}},
        {"livenostart", {State::live, std::nullopt, std::nullopt, liveStatusBatchNow, std::nullopt}},
        {"upsched", {State::upcoming, std::nullopt, at("2026-01-31T20:00:00Z"), std::nullopt, std::nullopt}},
        {"nonecontent", {State::ended, std::nullopt, std::nullopt, std::nullopt, liveStatusBatchNow}},
        {"completed", {State::ended, std::nullopt, std::nullopt, at("2026-01-31T10:00:00Z"), liveStatusBatchNow}},
    };
    EXPECT_EQ(batch->answers, expected);
    // Listed without an answer is neither answered nor gone; unrequested items change nothing.
    EXPECT_EQ(batch->gone, std::set<std::string>{"gonevid"});
    // covers is true for gone ids as well as answered ones, but false for an id that was listed
    // without an answer and for one never requested.
    EXPECT_TRUE(batch->covers("gonevid"));
    EXPECT_FALSE(batch->covers("upnosched"));
    EXPECT_FALSE(batch->covers("notasked"));
}

// Each body is rejected whole: not JSON, empty, a non-object top level, no items, items not an
// array, or any item that is not an object. An object with a bad id, as in the table test, does
// not fail the parse.
TEST(LiveStatusBatch, ParseOfUnreadableAnswersGivesNothing) {
    const std::vector<std::string> requested = {"abcdefg"};
    for (const char* bytes :
         {"not json", "[]", "{}", R"({"items":{}})", R"({"items":[1]})", R"({"items":[{"id":"abcdefg"},"x"]})", ""}) {
        EXPECT_FALSE(LiveStatusBatch::parse(bytes, requested, liveStatusBatchNow)) << bytes;
    }
}

// An empty items array is still a readable answer, so every requested id counts as gone.
TEST(LiveStatusBatch, ParseOfNoItemsMakesEveryRequestedIdGone) {
    const auto batch = LiveStatusBatch::parse(R"({"items":[]})", {"abcdefg", "hijklmn"}, liveStatusBatchNow);
    ASSERT_TRUE(batch);
    EXPECT_TRUE(batch->answers.empty());
    EXPECT_EQ(batch->gone, (std::set<std::string>{"abcdefg", "hijklmn"}));
}

// The later item wins only when it yields an answer. dupvid2's later item is upcoming without a
// scheduled time, so the earlier live answer stands, and neither id is gone because each appeared.
TEST(LiveStatusBatch, ParseOfADuplicateIdKeepsTheLaterAnswer) {
    const std::string bytes = R"({"items":[
      {"id":"dupvid1","snippet":{"liveBroadcastContent":"upcoming"},
       "liveStreamingDetails":{"scheduledStartTime":"2026-01-31T20:00:00Z"}},
      {"id":"dupvid1","snippet":{"liveBroadcastContent":"live"}},
      {"id":"dupvid2","snippet":{"liveBroadcastContent":"live"}},
      {"id":"dupvid2","snippet":{"liveBroadcastContent":"upcoming"}}
    ]})";
    const auto batch = LiveStatusBatch::parse(bytes, {"dupvid1", "dupvid2"}, liveStatusBatchNow);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->answers.at("dupvid1").state, State::live);
    EXPECT_EQ(batch->answers.at("dupvid2").state, State::live);  // the later item gave no answer
    EXPECT_TRUE(batch->gone.empty());
}

// On a shared id the receiver a keeps its own answer, so "one" stays live. Ids only in b are
// added, and the gone sets are united.
TEST(LiveStatusBatch, MergingKeepsThisBatchsAnswers) {
    const LiveStatusBatch a({{"one", {State::live, own, {}, liveStatusBatchNow, {}}}}, {"gone1"});
    const LiveStatusBatch b({{"one", {State::ended, own, {}, liveStatusBatchNow, liveStatusBatchNow}}, {"two", {State::upcoming, own, liveStatusBatchNow, {}, {}}}},
                            {"gone2"});
    const LiveStatusBatch merged = a.merging(b);
    EXPECT_EQ(merged.answers.at("one").state, State::live);
    EXPECT_EQ(merged.answers.at("two").state, State::upcoming);
    EXPECT_EQ(merged.gone, (std::set<std::string>{"gone1", "gone2"}));
}

// Per state: live keeps held dates unless the answer brings its own; upcoming takes the scheduled
// time and clears the start. Ended fills a missing end with now and keeps a held start when the
// answer lacks one. The scheduled time falls back to the held one whenever the answer has none.
TEST(LiveStatusBatch, AppliedByState) {
    LiveSnapshot held{"chan"};
    held.videoId = "vid";
    held.channelId = own;
    held.title = "Title";
    held.scheduledStart = liveStatusBatchNow - 7200;
    held.actualStart = liveStatusBatchNow - 3600;
    held.upcomingSince = liveStatusBatchNow - 8000;

    const struct {
        const char* name;
        BatchAnswer answer;
        std::optional<Date> scheduled, started, ended;
    } cases[] = {
        {"live keeps held dates", {State::live, own, {}, {}, {}}, liveStatusBatchNow - 7200, liveStatusBatchNow - 3600, {}},
        {"live takes answer dates", {State::live, own, liveStatusBatchNow - 100, liveStatusBatchNow - 50, {}}, liveStatusBatchNow - 100, liveStatusBatchNow - 50, {}},
        {"upcoming clears the start", {State::upcoming, own, liveStatusBatchNow + 600, {}, {}}, liveStatusBatchNow + 600, {}, {}},
        {"ended without end gets now", {State::ended, own, {}, {}, {}}, liveStatusBatchNow - 7200, liveStatusBatchNow - 3600, liveStatusBatchNow},
        {"ended with its dates", {State::ended, own, {}, liveStatusBatchNow - 10, liveStatusBatchNow - 5}, liveStatusBatchNow - 7200, liveStatusBatchNow - 10, liveStatusBatchNow - 5},
    };
    for (const auto& c : cases) {
        const LiveStatusBatch batch({{"vid", c.answer}}, {});
        const auto applied = batch.applied(held, own, liveStatusBatchNow);
        ASSERT_TRUE(applied) << c.name;
        EXPECT_EQ(applied->scheduledStart, c.scheduled) << c.name;
        EXPECT_EQ(applied->actualStart, c.started) << c.name;
        EXPECT_EQ(applied->actualEnd, c.ended) << c.name;
        // upcomingSince is cleared in every case, even for an upcoming answer, while the title
        // always carries over from the held snapshot.
        EXPECT_FALSE(applied->upcomingSince) << c.name;
        EXPECT_EQ(applied->title, held.title) << c.name;
    }

    // A held snapshot without a start takes the answer's end as its start, or now when live.
    LiveSnapshot bare{"chan"};
    bare.videoId = "vid";
    // With no held start, the answer's end (now - 5) becomes the start.
    const auto ended = LiveStatusBatch({{"vid", {State::ended, own, {}, {}, liveStatusBatchNow - 5}}}, {}).applied(bare, own, liveStatusBatchNow);
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->actualStart, liveStatusBatchNow - 5);
    // A live answer with no dates on a bare snapshot starts it at now.
    const auto live = LiveStatusBatch({{"vid", {State::live, own, {}, {}, {}}}}, {}).applied(bare, own, liveStatusBatchNow);
    ASSERT_TRUE(live);
    EXPECT_EQ(live->actualStart, liveStatusBatchNow);
}

// Nothing is applied only when both ids are channel-shaped and differ. An absent or malformed own
// id, or an answer without a channel id, lets the answer through.
TEST(LiveStatusBatch, AppliedOnlyToTheChannelsOwnVideo) {
    LiveSnapshot held{"chan"};
    held.videoId = "vid";
    const LiveStatusBatch batch({{"vid", {State::live, other, {}, liveStatusBatchNow, {}}}}, {"gonevid"});
    EXPECT_FALSE(batch.applied(held, own, liveStatusBatchNow));                    // another channel's video
    EXPECT_TRUE(batch.applied(held, std::nullopt, liveStatusBatchNow));            // no channel id to compare
    EXPECT_TRUE(batch.applied(held, std::string("notanid"), liveStatusBatchNow));  // not in channel-id shape
    EXPECT_TRUE(LiveStatusBatch({{"vid", {State::live, {}, {}, liveStatusBatchNow, {}}}}, {}).applied(held, own, liveStatusBatchNow));

    LiveSnapshot gone = held;
    gone.videoId = "gonevid";
    // Being in gone yields no snapshot; applied reads answers only.
    EXPECT_FALSE(batch.applied(gone, own, liveStatusBatchNow));  // gone plays no part here
    // A snapshot with no videoId matches no answer, so nothing is applied.
    EXPECT_FALSE(batch.applied(LiveSnapshot{"chan"}, own, liveStatusBatchNow));
}

TEST(LiveBatchKeyLatch, HoldsForAnHourAfterARefusal) {
    LiveBatchKeyLatch latch;
    EXPECT_TRUE(latch.allows(liveStatusBatchNow));
    latch.recordRejected(liveStatusBatchNow);
    EXPECT_EQ(latch.rejectedAt(), liveStatusBatchNow);
    const struct {
        double offset;
        bool allowed;
    } cases[] = {{-1, true}, {0, false}, {3599, false}, {3600, true}, {90000, true}};
    for (const auto& c : cases) EXPECT_EQ(latch.allows(liveStatusBatchNow + c.offset), c.allowed) << c.offset;
    // Reopening by itself does not forget the refusal; an accepted answer does.
    EXPECT_EQ(latch.rejectedAt(), liveStatusBatchNow);
    latch.recordAccepted();
    EXPECT_FALSE(latch.rejectedAt());
    EXPECT_TRUE(latch.allows(liveStatusBatchNow + 1));
}

// Minimal overrides only the three required methods. Called through the base reference,
// liveStatusBatch gives no batch.
TEST(LiveStatusBatch, TheInterfaceDefaultOffersNoBatch) {
    struct Minimal final : CatalogClient {
        CatalogResult<FollowedChannel> resolve(const FollowedChannel& c) override { return c; }
        CatalogResult<LiveSnapshot> discover(const FollowedChannel& c) override {
            return LiveSnapshot::offline(c.handle);
        }
        CatalogResult<LiveSnapshot> refresh(const std::string&, const FollowedChannel&) override {
            return std::unexpected(TelvaneError::missingVideo());
        }
    } client;
    EXPECT_FALSE(static_cast<CatalogClient&>(client).liveStatusBatch({"abcdefg"}, liveStatusBatchNow));
}
