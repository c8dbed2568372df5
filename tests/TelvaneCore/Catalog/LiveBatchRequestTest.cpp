/*
 * Tests requestLiveStatusBatch, which asks the Data API videos endpoint about the live status of
 * many video ids in chunks of 50 ids per request, and liveBatchQuery, which builds the query for
 * one chunk. The request itself is injected as a LiveBatchGet; here ScriptedGet records each
 * chunk's id list and answers from a per-turn script or with every id live. Each run charges a
 * DataAPIQuota and consults a LiveBatchKeyLatch. A spent daily ledger or a recent key rejection
 * stops the batch before any request, and a failed chunk ends the batch while the answers of
 * earlier chunks are kept.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Catalog/LiveBatchRequest.h"
#include "TelvaneCore/Support/TelLog.h"

using namespace telvane;

namespace {

const Date liveBatchRequestNow = Date::fromUnix(1769882400);  // 2026-01-31T18:00:00Z, 10:00 Pacific
const std::string liveBatchRequestKey = "AIzaKEY";

// Distinct ids whose numbers show the chunk they fell into: of 120 ids, the third chunk starts at
// video1100.
std::vector<std::string> manyIds(int count) {
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) ids.push_back("video" + std::to_string(1000 + i));
    return ids;
}

// The value of the query's "id" item, i.e. the comma-joined ids of one chunk, or empty if the
// query has none.
std::string idsOf(const QueryItems& query) {
    for (const auto& [name, value] : query) {
        if (name == "id") return value;
    }
    return {};
}

// Answers each chunk with every id live, or with the scripted failure or body
// of that request's turn; logs the "id" item of every request.
struct ScriptedGet {
    std::vector<std::string> requested;
    // Scripted outcome by zero-based request number; a request without an entry gets the
    // every-id-live answer.
    std::map<std::size_t, std::expected<std::string, LiveBatchFailure>> turns;

    LiveBatchGet get() {
        return [this](const QueryItems& query) -> std::expected<std::string, LiveBatchFailure> {
            requested.push_back(idsOf(query));
            // requested already holds this request, so size() - 1 is its zero-based turn.
            if (const auto it = turns.find(requested.size() - 1); it != turns.end()) return it->second;
            std::string items;
            // The trailing comma lets the loop take every id, the last one included, as the text
            // before a comma.
            std::string ids = idsOf(query) + ",";
            for (std::size_t start = 0, end; (end = ids.find(',', start)) != std::string::npos; start = end + 1) {
                if (!items.empty()) items += ",";
                items +=
                    R"({"id":")" + ids.substr(start, end - start) + R"(","snippet":{"liveBroadcastContent":"live"}})";
            }
            return R"({"items":[)" + items + "]}";
        };
    }
};

struct Fixture {
    DataAPIQuota quota{0, std::nullopt};
    LiveBatchKeyLatch latch;
    ScriptedGet script;

    std::optional<LiveStatusBatch> run(const std::vector<std::string>& ids,
                                       const std::optional<std::string>& apiKey = liveBatchRequestKey) {
        // The clock is pinned to the same instant as now, so quota days and the latch's hour are
        // measured from liveBatchRequestNow.
        return requestLiveStatusBatch(ids, liveBatchRequestNow, apiKey, quota, latch, script.get(), [] { return liveBatchRequestNow; });
    }
};

}  // namespace

TEST(LiveBatchRequest, TheQueryOfAChunk) {
    // One chunk's query: the parts and fields that LiveStatusBatch reads, the ids joined by
    // commas, and the key.
    EXPECT_EQ(liveBatchQuery({"abcdefg", "hijklmn"}, liveBatchRequestKey), (QueryItems{{"part", "snippet,liveStreamingDetails"},
                                                                       {"id", "abcdefg,hijklmn"},
                                                                       {"fields", std::string(LiveStatusBatch::fields)},
                                                                       {"key", liveBatchRequestKey}}));
}

TEST(LiveBatchRequest, NothingToAskMakesNoRequest) {
    const struct {
        const char* name;
        std::vector<std::string> ids;
        std::optional<std::string> apiKey;
    } cases[] = {{"no key", {"abcdefg"}, std::nullopt},
                 {"no ids", {}, liveBatchRequestKey},
                 {"only malformed ids", {"short", "with space"}, liveBatchRequestKey}};
    // No key, no ids, or only malformed ids: each gives nullopt before any request.
    for (const auto& c : cases) {
        Fixture f;
        EXPECT_FALSE(f.run(c.ids, c.apiKey)) << c.name;
        EXPECT_TRUE(f.script.requested.empty()) << c.name;
    }
}

TEST(LiveBatchRequest, OneRequestPerChunkInOrder) {
    Fixture f;
    // 120 ids go out as 50, 50 and 20; each request is one videos call costing one unit, so three
    // of each are recorded.
    const auto ids = manyIds(120);
    const auto batch = f.run(ids);
    ASSERT_TRUE(batch);
    ASSERT_EQ(f.script.requested.size(), 3u);
    EXPECT_TRUE(f.script.requested[0].starts_with("video1000,"));
    EXPECT_TRUE(f.script.requested[2].starts_with("video1100,"));
    EXPECT_TRUE(f.script.requested[2].ends_with(",video1119"));
    EXPECT_EQ(batch->answers.size(), 120u);
    EXPECT_EQ(f.quota.callsToday(DataAPICall::videos, liveBatchRequestNow), 3);
    EXPECT_EQ(f.quota.unitsToday(liveBatchRequestNow), 3);
}

TEST(LiveBatchRequest, TheCeilingAndTheLatchHoldBatchesBack) {
    {
        // A ledger for this day that already holds 9000 units keeps the batch from sending
        // anything.
        DataAPIQuota full(0, DataAPILedger{"2026-01-31", 9000, {}});
        LiveBatchKeyLatch latch;
        ScriptedGet script;
        EXPECT_FALSE(requestLiveStatusBatch({"abcdefg"}, liveBatchRequestNow, liveBatchRequestKey, full, latch, script.get(), [] { return liveBatchRequestNow; }));
        EXPECT_TRUE(script.requested.empty());
        // The next Pacific day runs again.
        EXPECT_TRUE(requestLiveStatusBatch({"abcdefg"}, liveBatchRequestNow + 86400, liveBatchRequestKey, full, latch, script.get(),
                                           [] { return liveBatchRequestNow + 86400; }));
    }
    Fixture f;
    // A key rejection 3599 seconds ago is still inside the latch's hour, so nothing is sent.
    f.latch.recordRejected(liveBatchRequestNow - 3599);
    EXPECT_FALSE(f.run({"abcdefg"}));
    EXPECT_TRUE(f.script.requested.empty());
}

TEST(LiveBatchRequest, AFailedChunkStopsTheBatch) {
    // The second request fails in each case. The cases differ in whether that failed call is
    // counted, whether the key latch closes, and whether the live-batch pool is marked spent.
    const struct {
        const char* name;
        LiveBatchFailure failure;
        const char* line;
        std::int64_t counted;  // videos calls recorded, the first chunk's included
        bool latched;
        bool poolExhausted;
    } cases[] = {
        {"key refused",
         {TelvaneError::network("HTTP 400 keyInvalid"), false, APIKeyVerdict::invalid()},
         "live batch: key refused — per-video checks for an hour",
         2,
         true,
         false},
        {"quota refused",
         {TelvaneError::network("HTTP 403 quotaExceeded"), false, APIKeyVerdict::quotaExceeded()},
         "live batch: quota refused — per-video checks until Pacific midnight",
         1,
         false,
         true},
        {"transport failure",
         {TelvaneError::network("timed out"), true, APIKeyVerdict::offline()},
         "live batch: could not tell this tick — per-video checks",
         1,
         false,
         false},
        {"other failure",
         {TelvaneError::network("HTTP 500"), false, APIKeyVerdict::failed("HTTP 500")},
         "live batch: could not tell this tick — per-video checks",
         2,
         false,
         false},
    };
    for (const auto& c : cases) {
        Fixture f;
        // Turn 1 is the second request: the first chunk is answered in full and the third chunk is
        // never sent. Key refused and other failure count the failed call (2); quota refusal and
        // transport failure do not (1).
        f.script.turns.emplace(1, std::unexpected(c.failure));
        LogCapture capture;
        const auto batch = f.run(manyIds(120));
        EXPECT_EQ(f.script.requested.size(), 2u) << c.name;
        ASSERT_TRUE(batch) << c.name;
        EXPECT_EQ(batch->answers.size(), 50u) << c.name;  // the chunk answered before the failure
        EXPECT_EQ(capture.messages("catalog"), std::vector<std::string>{c.line}) << c.name;
        EXPECT_EQ(f.quota.callsToday(DataAPICall::videos, liveBatchRequestNow), c.counted) << c.name;
        // One second after now; across the four cases only the key refusal closes the latch, and
        // only the quota refusal spends the pool.
        EXPECT_EQ(!f.latch.allows(liveBatchRequestNow + 1), c.latched) << c.name;
        EXPECT_EQ(!f.quota.allowsLiveBatch(liveBatchRequestNow), c.poolExhausted) << c.name;
    }
    // A failure on the first chunk answers nothing.
    Fixture f;
    // Failing turn 0 leaves no answers, so the result is nullopt rather than an empty batch.
    f.script.turns.emplace(
        0, std::unexpected(LiveBatchFailure{TelvaneError::network("x"), true, APIKeyVerdict::offline()}));
    EXPECT_FALSE(f.run({"abcdefg"}));
}

TEST(LiveBatchRequest, AnUnreadableChunkIsSkippedAndAnAcceptedOneOpensTheLatch) {
    Fixture f;
    // 4000 seconds ago is past the latch's hour, so the batch runs.
    f.latch.recordRejected(liveBatchRequestNow - 4000);
    // The first chunk's body is not JSON: its 50 ids are left to per-video checks, and the second
    // chunk of 10 still runs.
    f.script.turns.emplace(0, std::string("not json"));
    LogCapture capture;
    const auto batch = f.run(manyIds(60));
    EXPECT_EQ(f.script.requested.size(), 2u);
    ASSERT_TRUE(batch);
    // Only the second chunk's 10 ids are answered, yet both calls are counted.
    EXPECT_EQ(batch->answers.size(), 10u);
    EXPECT_EQ(capture.messages("catalog"),
              std::vector<std::string>{"live batch: unreadable answer — per-video checks for those ids"});
    // An accepted chunk clears the recorded rejection.
    EXPECT_FALSE(f.latch.rejectedAt());
    EXPECT_EQ(f.quota.callsToday(DataAPICall::videos, liveBatchRequestNow), 2);
}
