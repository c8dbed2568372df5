// The catalog's batched live-status check against a Data API on the loopback.

#include <gtest/gtest.h>

#include <atomic>
#include <set>

#include "CatalogSiteStub.h"
#include "TelvaneCore/Catalog/YouTubeCatalog.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::CatalogSite;
using telvane::test::RawLoopbackServer;
using telvane::test::SiteAnswer;

namespace {

const Date kLiveStatusBatchCatalogNow = fromCivilUTC(2026, 1, 25, 18);  // 10:00 Pacific
const std::string kKey = "AIzaSyDistinctiveBatchKey_0123456789ab";
const std::string kVideos = "/youtube/v3/videos";
const std::string kLiveStatusBatchCatalogChannelId = "UCsXVk37bltHxD1rDPwtNM8Q";

std::vector<std::string> liveStatusBatchCatalogManyIds(int count) {
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) ids.push_back("video" + std::to_string(1000 + i));
    return ids;
}

// Every requested id answered live.
SiteAnswer allLive(const httplib::Request& req) {
    Json items = Json::array();
    std::string ids = req.get_param_value("id") + ",";
    for (std::size_t start = 0, end; (end = ids.find(',', start)) != std::string::npos; start = end + 1) {
        items.push_back({{"id", ids.substr(start, end - start)}, {"snippet", {{"liveBroadcastContent", "live"}}}});
    }
    return {200, Json{{"items", items}}.dump()};
}

SiteAnswer refusal(int status, const std::string& reason, const std::string& message) {
    return {status, Json{{"error",
                          {{"code", status},
                           {"message", message},
                           {"errors", Json::array({{{"reason", reason}, {"message", message}}})}}}}
                        .dump()};
}

struct LiveStatusBatchCatalogHarness {
    CatalogSite site;
    std::shared_ptr<DataAPIQuota> quota = std::make_shared<DataAPIQuota>(1800, std::nullopt);
    YouTubeCatalog catalog = site.catalog(kLiveStatusBatchCatalogNow, true, kKey, quota);

    std::int64_t videosCalls() const { return quota->callsToday(DataAPICall::videos, kLiveStatusBatchCatalogNow); }
};

}  // namespace

TEST(LiveStatusBatchCatalog, AnswersMapToStates) {
    LiveStatusBatchCatalogHarness h;
    h.site.answer(
        kVideos,
        {200, Json{{"items",
                    Json::array({
                        {{"id", "liveNow001"},
                         {"snippet", {{"channelId", kLiveStatusBatchCatalogChannelId}, {"liveBroadcastContent", "live"}}},
                         {"liveStreamingDetails", {{"actualStartTime", "2026-01-25T17:00:00Z"}}}},
                        {{"id", "comingUp01"},
                         {"snippet", {{"liveBroadcastContent", "upcoming"}}},
                         {"liveStreamingDetails", {{"scheduledStartTime", "2026-01-26T17:00:00Z"}}}},
                        {{"id", "overNow001"},
                         {"snippet", {{"liveBroadcastContent", "none"}}},
                         {"liveStreamingDetails",
                          {{"actualStartTime", "2026-01-25T10:00:00Z"}, {"actualEndTime", "2026-01-25T12:00:00Z"}}}},
                    })}}
                  .dump()});
    const auto batch =
        h.catalog.liveStatusBatch({"liveNow001", "comingUp01", "overNow001", "vanished01", "bad id"}, kLiveStatusBatchCatalogNow);
    ASSERT_TRUE(batch);
    const auto& live = batch->answers.at("liveNow001");
    EXPECT_EQ(live.state, LiveStatusBatch::State::live);
    EXPECT_EQ(live.channelId, kLiveStatusBatchCatalogChannelId);
    EXPECT_EQ(live.actualStart, fromCivilUTC(2026, 1, 25, 17));
    const auto& upcoming = batch->answers.at("comingUp01");
    EXPECT_EQ(upcoming.state, LiveStatusBatch::State::upcoming);
    EXPECT_EQ(upcoming.scheduledStart, fromCivilUTC(2026, 1, 26, 17));
    EXPECT_EQ(batch->answers.at("overNow001").state, LiveStatusBatch::State::ended);
    EXPECT_EQ(batch->answers.at("overNow001").actualEnd, fromCivilUTC(2026, 1, 25, 12));
    EXPECT_EQ(batch->gone, std::set<std::string>{"vanished01"});

    // One GET with the query items in order, the malformed id left out.
    const auto requests = h.site.site.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, kVideos);
    EXPECT_EQ(requests[0].query,
              "part=snippet,liveStreamingDetails&id=liveNow001,comingUp01,overNow001,vanished01&"
              "fields=" +
                  DataAPIURL::percentEncodedQueryValue(LiveStatusBatch::fields) + "&key=" + kKey);
    EXPECT_EQ(h.videosCalls(), 1);
    EXPECT_EQ(h.quota->unitsToday(kLiveStatusBatchCatalogNow), 1);
}

TEST(LiveStatusBatchCatalog, EachRequestIsCountedOnce) {
    LiveStatusBatchCatalogHarness h;
    h.site.on(kVideos, allLive);
    const auto batch = h.catalog.liveStatusBatch(liveStatusBatchCatalogManyIds(120), kLiveStatusBatchCatalogNow);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->answers.size(), 120u);
    EXPECT_EQ(h.site.count(kVideos), 3u);
    EXPECT_EQ(h.videosCalls(), 3);
    EXPECT_EQ(h.quota->unitsToday(kLiveStatusBatchCatalogNow), 3);
}

// The second of three chunks fails: what is counted, latched and logged, and
// what the caller still gets.
TEST(LiveStatusBatchCatalog, AFailedChunkEndsTheBatch) {
    const struct {
        const char* name;
        SiteAnswer answer;
        std::int64_t counted;  // the first chunk's call included
        bool latched;
        bool poolExhausted;
        const char* line;
    } cases[] = {
        {"key refused", refusal(400, "badRequest", "API key not valid. Please pass a valid API key."), 2, true, false,
         "live batch: key refused — per-video checks for an hour"},
        {"quota refused",
         refusal(403, "quotaExceeded",
                 "The request cannot be completed because you have exceeded "
                 "your quota."),
         1, false, true, "live batch: quota refused — per-video checks until Pacific midnight"},
        {"rate refused", refusal(429, "rateLimitExceeded", "Too many requests"), 1, false, true,
         "live batch: quota refused — per-video checks until Pacific midnight"},
        {"server error",
         {500, "oops", "text/plain"},
         2,
         false,
         false,
         "live batch: could not tell this tick — per-video checks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LiveStatusBatchCatalogHarness h;
        std::atomic<int> turn{0};
        h.site.on(kVideos, [&](const httplib::Request& req) { return ++turn == 2 ? c.answer : allLive(req); });
        LogCapture log;
        const auto batch = h.catalog.liveStatusBatch(liveStatusBatchCatalogManyIds(120), kLiveStatusBatchCatalogNow);
        EXPECT_EQ(h.site.count(kVideos), 2u);
        ASSERT_TRUE(batch);
        EXPECT_EQ(batch->answers.size(), 50u);
        EXPECT_EQ(h.videosCalls(), c.counted);
        EXPECT_EQ(h.catalog.liveBatchKey()->rejectedAt().has_value(), c.latched);
        EXPECT_EQ(!h.quota->allowsLiveBatch(kLiveStatusBatchCatalogNow), c.poolExhausted);
        EXPECT_EQ(log.messages("catalog"), std::vector<std::string>{c.line});
    }
}

TEST(LiveStatusBatchCatalog, NoAnswerAtAllIsNotCounted) {
    RawLoopbackServer resets([](RawLoopbackServer&, int fd) { RawLoopbackServer::reset(fd); });
    auto quota = std::make_shared<DataAPIQuota>(1800, std::nullopt);
    SiteOrigins origins;
    origins.web = origins.dataAPI = origins.image = resets.origin();
    YouTubeCatalog catalog(kKey, std::make_shared<URLSession>(URLSessionConfiguration{5, 10, 4}), true, quota, nullptr,
                           origins, [] { return kLiveStatusBatchCatalogNow; });
    LogCapture log;
    EXPECT_FALSE(catalog.liveStatusBatch({"abcdefg"}, kLiveStatusBatchCatalogNow));
    EXPECT_EQ(quota->callsToday(DataAPICall::videos, kLiveStatusBatchCatalogNow), 0);
    EXPECT_FALSE(catalog.liveBatchKey()->rejectedAt());
    EXPECT_EQ(log.messages("catalog"),
              std::vector<std::string>{"live batch: could not tell this tick — per-video checks"});
}

TEST(LiveStatusBatchCatalog, AKeyRefusalHoldsEveryCopyBackForAnHour) {
    LiveStatusBatchCatalogHarness h;
    h.site.answer(kVideos,
                  {400, test::readFile(test::fixture("dataapi/sns_error_400_keyInvalid.json")), "application/json"});
    EXPECT_FALSE(h.catalog.liveStatusBatch({"abcdefg"}, kLiveStatusBatchCatalogNow));
    EXPECT_EQ(h.catalog.liveBatchKey()->rejectedAt(), kLiveStatusBatchCatalogNow);
    EXPECT_EQ(h.videosCalls(), 1);

    h.site.on(kVideos, allLive);
    YouTubeCatalog copy = h.catalog;
    EXPECT_FALSE(copy.liveStatusBatch({"abcdefg"}, kLiveStatusBatchCatalogNow + 3599));
    EXPECT_EQ(h.site.count(kVideos), 1u);

    // A catalog built anew starts without the refusal.
    auto rebuilt = h.site.catalog(kLiveStatusBatchCatalogNow, true, kKey, h.quota);
    EXPECT_TRUE(rebuilt.liveStatusBatch({"abcdefg"}, kLiveStatusBatchCatalogNow + 1));
    EXPECT_NE(rebuilt.liveBatchKey(), h.catalog.liveBatchKey());

    // An hour on, the batch runs again and its answer clears the refusal for every copy.
    EXPECT_TRUE(copy.liveStatusBatch({"abcdefg"}, kLiveStatusBatchCatalogNow + 3600));
    EXPECT_FALSE(h.catalog.liveBatchKey()->rejectedAt());
}

TEST(LiveStatusBatchCatalog, NothingToAskSendsNothing) {
    LiveStatusBatchCatalogHarness h;
    h.site.on(kVideos, allLive);
    auto keyless = h.site.catalog(kLiveStatusBatchCatalogNow, true, std::nullopt, h.quota);
    EXPECT_FALSE(keyless.liveStatusBatch({"abcdefg"}, kLiveStatusBatchCatalogNow));
    EXPECT_FALSE(h.catalog.liveStatusBatch({}, kLiveStatusBatchCatalogNow));
    EXPECT_FALSE(h.catalog.liveStatusBatch({"short", "with space"}, kLiveStatusBatchCatalogNow));
    EXPECT_EQ(h.site.count(kVideos), 0u);
    EXPECT_EQ(h.videosCalls(), 0);
}

// The key travels in the query: no log line may carry it, even when the
// server echoes it back in its refusal.
TEST(LiveStatusBatchCatalog, TheKeyIsNeverLogged) {
    for (const int status : {400, 403, 429, 500}) {
        SCOPED_TRACE(status);
        LiveStatusBatchCatalogHarness h;
        h.site.on(kVideos, [status](const httplib::Request& req) {
            const std::string k = req.get_param_value("key");
            return refusal(status, "badRequest " + k, "API key " + k + " not valid at /youtube/v3?key=" + k);
        });
        LogCapture log;
        EXPECT_FALSE(h.catalog.liveStatusBatch({"abcdefg"}, kLiveStatusBatchCatalogNow));
        ASSERT_EQ(log.messages("catalog").size(), 1u);
        for (const auto& message : log.messages()) {
            EXPECT_EQ(message.find(kKey.substr(4, 20)), std::string::npos) << message;
        }
    }
}
