/*
 * Runs the Data API client against a loopback HTTP server whose answers each test scripts per
 * path, and checks the requests it sends, the verdicts and errors it returns and what it counts
 * against the quota. DataAPISite serves the channels, search and videos paths from a script map
 * guarded by a mutex, records every request and masks the key when queries are read back. Harness
 * wires one client to that site through a transport, a fresh quota with an 1800-second search
 * interval and a clock fixed at tenAM, so every count lands on one quota day. The last test sends
 * the key to hostile, silent, resetting and truncating servers and checks that no error text,
 * verdict or log line contains it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <mutex>

#include "LoopbackSite.h"
#include "TelvaneCore/Catalog/DataAPIClient.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

using namespace telvane;
using namespace std::chrono_literals;
using telvane::test::LoopbackSite;
using telvane::test::RawLoopbackServer;
using telvane::test::readFile;

namespace {

// 2026-10-01 10:00 Pacific daylight time.
const Date tenAM = fromCivilUTC(2026, 10, 1, 17);
const std::string key = "AIzaSyDistinctiveTestKey_0123456789abc";
const std::string channelId = "UCR-DXc1voovS8nhAvccRZhg";

// Joins the fixtures directory from the TELVANE_FIXTURES macro with the dataapi subfolder and the
// file name, then reads the whole file.
std::string fixture(const std::string& name) { return readFile(std::string(TELVANE_FIXTURES) + "/dataapi/" + name); }

// The defaults are what a path with no script answers: status 200 with an empty JSON object.
struct Answer {
    int status = 200;
    std::string body = "{}";
};

// A Data API on the loopback: each path answers through a script the test can change.
class DataAPISite {
public:
    DataAPISite() {
        for (const char* path : {"/youtube/v3/channels", "/youtube/v3/search", "/youtube/v3/videos"}) {
            // Each handler keeps its own full path as a std::string so it can look up the script
            // registered under that exact key.
            site.server().Get(path, [this, p = std::string(path)](const httplib::Request& req, httplib::Response& res) {
                Answer a;
                {
                    std::lock_guard lock(mutex);
                    // The script runs while the lock is held, so on() cannot replace it mid-call;
                    // with no script the default Answer is sent.
                    if (auto it = scripts.find(p); it != scripts.end()) a = it->second(req);
                }
                res.status = a.status;
                res.set_content(a.body, "application/json");
            });
        }
        // Starts only after all three routes are registered, so no request can arrive at a path
        // that has no handler yet.
        site.start();
    }

    // The server first: its threads read the scripts until it has stopped.
    ~DataAPISite() { site.stop(); }
    // Copying is deleted because the handlers capture this; a copy would leave them pointing at
    // the original's mutex and scripts.
    DataAPISite(const DataAPISite&) = delete;
    DataAPISite& operator=(const DataAPISite&) = delete;

    // Takes the path without the /youtube/v3/ prefix, for example "channels", and replaces any
    // earlier script for it, so a test can change an answer between calls, as HandleLookup does.
    void on(const std::string& path, std::function<Answer(const httplib::Request&)> script) {
        std::lock_guard lock(mutex);
        scripts["/youtube/v3/" + path] = std::move(script);
    }
    // Captures the Answer by value, so the same status and body are returned for every later
    // request on that path.
    void answer(const std::string& path, Answer a) {
        on(path, [a](const httplib::Request&) { return a; });
    }

    // The queries received, with the key shown as "<key>" so no failure prints it.
    std::vector<std::string> queries(const std::string& path) const {
        std::vector<std::string> out;
        // Keeps the requests' arrival order and skips any whose path is not an exact match.
        for (const auto& r : site.requests()) {
            if (r.path != "/youtube/v3/" + path) continue;
            std::string q = r.query;
            // Searches again from the start after each replacement; the mask cannot contain the
            // key, so the loop ends once every occurrence is gone.
            for (auto at = q.find(key); at != std::string::npos; at = q.find(key)) q.replace(at, key.size(), "<key>");
            out.push_back(q);
        }
        return out;
    }

    // Public so tests can read the recorded requests, their headers and the request count.
    LoopbackSite site;

private:
    std::mutex mutex;
    std::map<std::string, std::function<Answer(const httplib::Request&)>> scripts;
};

struct Harness {
    // Passing an empty origin selects the local DataAPISite; passing a key of nullopt builds a
    // client that has no key of its own.
    explicit Harness(std::optional<std::string> apiKey = key, std::string origin = {})
        : quota(std::make_shared<DataAPIQuota>(1800, std::nullopt)),
          client(std::move(apiKey), transportFor(origin.empty() ? api.site.origin() : origin), quota,
                 [] { return tenAM; }) {}

    // Points both the web and the Data API origins at the same server, so every request the client
    // makes lands on one loopback site; the key test reuses it for its own servers.
    static CatalogTransport transportFor(const std::string& origin) {
        SiteOrigins origins;
        origins.web = origin;
        origins.dataAPI = origin;
        return CatalogTransport(origins, std::make_shared<URLSession>(URLSessionConfiguration{0.5, 2, 4}));
    }

    // Reads the per-call count from the ledger of the Pacific day that contains tenAM, which is
    // the day the fixed clock records into.
    std::int64_t calls(DataAPICall call) { return quota->callsToday(call, tenAM); }

    // Declared before quota and client: members are built in declaration order, so the site is
    // already running when the client's initializer reads api.site.origin().
    DataAPISite api;
    std::shared_ptr<DataAPIQuota> quota;
    DataAPIClient client;
};

// The default carries a channel id so a search can run; passing nullopt for the id exercises the
// path where a search is skipped.
FollowedChannel channel(std::string handle = "JeffGeerling", std::optional<std::string> id = channelId) {
    return FollowedChannel(handle, std::move(id), std::string("Jeff"));
}

// Gives each search item only a video id and a title, which is the minimum the client reads here.
std::string searchAnswer(const std::vector<std::string>& ids) {
    Json items = Json::array();
    for (const auto& id : ids) {
        items.push_back({{"id", {{"kind", "youtube#video"}, {"videoId", id}}}, {"snippet", {{"title", "t " + id}}}});
    }
    return Json{{"items", items}}.dump();
}

struct Video {
    std::string id;
    std::string owner;
    std::optional<std::string> actualStart;
    std::optional<std::string> scheduledStart;
    std::optional<std::string> actualEnd;
};

// Sets only the liveStreamingDetails fields that are given, so an upcoming video has no start time
// and an ended one has an end time.
std::string videosAnswer(const std::vector<Video>& videos) {
    Json items = Json::array();
    for (const auto& v : videos) {
        Json details = Json::object();
        if (v.actualStart) details["actualStartTime"] = *v.actualStart;
        if (v.scheduledStart) details["scheduledStartTime"] = *v.scheduledStart;
        if (v.actualEnd) details["actualEndTime"] = *v.actualEnd;
        items.push_back(
            {{"id", v.id}, {"snippet", {{"channelId", v.owner}, {"title", v.id}}}, {"liveStreamingDetails", details}});
    }
    return Json{{"items", items}}.dump();
}

// Both start times are 600 seconds before tenAM, so the caller already knows this stream as live.
LiveSnapshot liveSnapshot(std::string id) {
    LiveSnapshot s;
    s.channelHandle = "JeffGeerling";
    s.videoId = std::move(id);
    s.scheduledStart = tenAM - 600;
    s.actualStart = tenAM - 600;
    return s;
}

// The reason quotaExceeded is what separates this 403 from a 403 that means a forbidden key.
const std::string quotaRefusal =
    R"({"error":{"code":403,"message":"You have exceeded your quota.","errors":[{"reason":"quotaExceeded"}]}})";

}  // namespace

// The item order is kept; commas, hyphens and underscores stay as they are, while &, =, space,
// slash and UTF-8 bytes are percent-encoded, so a value cannot add a second key parameter.
TEST(DataAPIURL, BuildsItemsInOrderAndEncodesValues) {
    EXPECT_EQ(DataAPIURL::make("https://www.googleapis.com", "/youtube/v3/videos",
                               {{"part", "snippet,liveStreamingDetails"}, {"id", "a-b_c,d"}, {"key", "k"}}),
              "https://www.googleapis.com/youtube/v3/videos?part=snippet,liveStreamingDetails&id=a-b_c,d&key=k");
    // The origin's trailing slash is not doubled before the path.
    EXPECT_EQ(DataAPIURL::make("http://127.0.0.1:8080/", "/youtube/v3/channels", {{"forHandle", "a&key=x y/é"}}),
              "http://127.0.0.1:8080/youtube/v3/channels?forHandle=a%26key%3Dx%20y%2F%C3%A9");
    // Text that is not an origin, or a file: scheme, gives no URL at all rather than a malformed
    // one.
    EXPECT_FALSE(DataAPIURL::make("not an origin", "/youtube/v3/videos", {}));
    EXPECT_FALSE(DataAPIURL::make("file:///tmp", "/youtube/v3/videos", {}));
}

// An empty or whitespace-only key is stored as no key, and surrounding spaces and newlines are
// stripped from any other key.
TEST(DataAPIClient, TrimsTheKey) {
    struct Case {
        std::optional<std::string> given;
        std::optional<std::string> stored;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt}, {"", std::nullopt}, {"  \n", std::nullopt}, {"abc\n", "abc"}, {" abc ", "abc"}};
    for (const auto& c : cases) {
        // A default transport is enough here because apiKey() only reads the stored value and
        // sends no request.
        DataAPIClient client(c.given, CatalogTransport(), std::make_shared<DataAPIQuota>(1800, std::nullopt));
        EXPECT_EQ(client.apiKey(), c.stored);
    }
}

// Checks the exact query string of each call and that the key is always the last item.
TEST(DataAPIClient, SendsEachRequestWithItsQuery) {
    Harness h;
    h.api.answer("channels", {200, fixture("sns_channels-list_single.json")});
    h.api.answer("search", {200, searchAnswer({})});
    h.api.answer("videos", {200, videosAnswer({})});

    // The key check probes channels by id; that probe is the first channels query listed below.
    EXPECT_EQ(h.client.verifyKey(), APIKeyVerdict::working());
    ASSERT_TRUE(h.client.resolveViaDataAPI(channel("@googledevelopers"), key));
    ASSERT_TRUE(h.client.searchStreams(channel(), "upcoming", key, 10));
    ASSERT_TRUE(h.client.videoDetails({"aaaaaaaaaaa", "bbbbbbbbbbb"}, {}, key));

    // The handle lookup drops the leading @ before putting the handle into forHandle.
    EXPECT_EQ(h.api.queries("channels"), (std::vector<std::string>{
                                             "part=id&id=UC_x5XG1OV2P6uZZ5FSM9Ttw&key=<key>",
                                             "part=id,snippet&forHandle=googledevelopers&key=<key>",
                                         }));
    EXPECT_EQ(h.api.queries("search"),
              (std::vector<std::string>{"part=snippet&channelId=" + channelId +
                                        "&eventType=upcoming&type=video&maxResults=10&key=<key>"}));
    EXPECT_EQ(h.api.queries("videos"),
              (std::vector<std::string>{"part=snippet,liveStreamingDetails&id=aaaaaaaaaaa,bbbbbbbbbbb&key=<key>"}));
    // Page headers on every Data API call.
    for (const auto& r : h.api.site.requests()) EXPECT_EQ(r.header("cookie"), "CONSENT=YES+; SOCS=CAI");
}

// Maps each channels answer to a verdict and to how many calls are counted: 200, 400 and 500 are
// each counted once, while 403 and 429 refusals are counted as zero.
TEST(DataAPIClient, KeyCheckVerdictsAndCounting) {
    struct Case {
        std::string name;
        Answer answer;
        APIKeyVerdict verdict;
        std::int64_t counted;
    };
    // A 200 is treated as working even when the body is not JSON; "400 message" shows the invalid
    // verdict can come from the message text alone, with no reason field.
    const Case cases[] = {
        {"any 200", {200, "not even JSON"}, APIKeyVerdict::working(), 1},
        {"403 quota", {403, quotaRefusal}, APIKeyVerdict::quotaExceeded(), 0},
        {"403 other",
         {403, R"({"error":{"message":"forbidden","errors":[{"reason":"forbidden"}]}})"},
         APIKeyVerdict::invalid(),
         0},
        {"400 key invalid", {400, fixture("sns_error_400_keyInvalid.json")}, APIKeyVerdict::invalid(), 1},
        {"400 message",
         {400, R"({"error":{"message":"API key not valid. Please pass a valid API key."}})"},
         APIKeyVerdict::invalid(),
         1},
        {"429 rate", {429, ""}, APIKeyVerdict::quotaExceeded(), 0},
        {"500 without JSON", {500, "<html>"}, APIKeyVerdict::failed("HTTP 500"), 1},
    };
    // A fresh Harness for each case starts its quota and request log at zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.api.answer("channels", c.answer);
        EXPECT_EQ(h.client.verifyKey(), c.verdict);
        EXPECT_EQ(h.calls(DataAPICall::channels), c.counted);
        // A channels call costs one unit from the shared pool, so the unit total equals the call
        // count in every case.
        EXPECT_EQ(h.quota->unitsToday(tenAM), c.counted);
    }
}

// Without a key, the check returns invalid before any request is sent and writes no ledger entry.
TEST(DataAPIClient, KeyCheckWithoutKeyOrNetwork) {
    Harness noKey(std::nullopt);
    EXPECT_EQ(noKey.client.verifyKey(), APIKeyVerdict::invalid());
    EXPECT_EQ(noKey.api.site.requestCount(), 0u);
    EXPECT_EQ(noKey.quota->ledger(tenAM).calls.size(), 0u);

    // This server resets every connection, so the request fails at the transport rather than with
    // an HTTP status.
    RawLoopbackServer resets([](RawLoopbackServer&, int fd) { RawLoopbackServer::reset(fd); });
    Harness offline(key, resets.origin());
    // A transport failure is reported as offline and is not counted against the quota.
    EXPECT_EQ(offline.client.verifyKey(), APIKeyVerdict::offline());
    EXPECT_EQ(offline.calls(DataAPICall::channels), 0);

    // A URL that cannot be built gives a failed verdict with a fixed message, and no request is
    // made.
    Harness badOrigin(key, "not an origin");
    EXPECT_EQ(badOrigin.client.verifyKey(), APIKeyVerdict::failed("could not build the request"));
}

// Maps a request error to a verdict: a timeout or a cancel is offline; a quota reason or a 429 is
// quotaExceeded; any other 400 or 403 is invalid; everything else fails with its description cut
// to 120 characters.
TEST(DataAPIClient, VerdictTable) {
    struct Case {
        RequestError error;
        APIKeyVerdict verdict;
    };
    const std::string longParse(200, 'p');
    // The 200-character parse message shows the cut: the verdict holds only the first 120
    // characters of describe().
    const Case cases[] = {
        {URLLoadingError{URLLoadingError::Code::timedOut, "t"}, APIKeyVerdict::offline()},
        {URLLoadingError{URLLoadingError::Code::cancelled, ""}, APIKeyVerdict::offline()},
        {TelvaneError::network("HTTP 403 rateLimitExceeded: slow"), APIKeyVerdict::quotaExceeded()},
        {TelvaneError::network("HTTP 400 quotaExceeded"), APIKeyVerdict::quotaExceeded()},  // the first row wins
        {TelvaneError::network("HTTP 429"), APIKeyVerdict::quotaExceeded()},
        {TelvaneError::network("HTTP 400 badRequest: API_KEY_INVALID"), APIKeyVerdict::invalid()},
        {TelvaneError::network("HTTP 400"), APIKeyVerdict::invalid()},
        {TelvaneError::network("HTTP 403"), APIKeyVerdict::invalid()},
        {TelvaneError::network("HTTP 404 notFound: Gone"), APIKeyVerdict::failed("HTTP 404 notFound: Gone")},
        {TelvaneError::network("response too large (declared)"),
         APIKeyVerdict::failed("response too large (declared)")},
        {TelvaneError::missingVideo(), APIKeyVerdict::failed(describe(TelvaneError::missingVideo()).substr(0, 120))},
        {TelvaneError::parse(longParse),
         APIKeyVerdict::failed(describe(TelvaneError::parse(longParse)).substr(0, 120))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.error));
        EXPECT_EQ(DataAPIClient::verdict(c.error), c.verdict);
    }
}

// The resolved channel takes its handle, id and title from the response but keeps the weight,
// group and sort index of the channel that was asked for.
TEST(DataAPIClient, HandleLookup) {
    Harness h;
    h.api.answer("channels", {200, fixture("sns_channels-list_single.json")});
    // The asked channel has no id and no title, so everything except those three kept fields must
    // come from the response.
    FollowedChannel asked("someone", std::nullopt, std::nullopt, 3, "grp");
    asked.sortIndex = 7;
    auto resolved = h.client.resolveViaDataAPI(asked, key);
    ASSERT_TRUE(resolved && *resolved);
    EXPECT_EQ((*resolved)->handle, "googledevelopers");
    EXPECT_EQ((*resolved)->channelId, "UC_x5XG1OV2P6uZZ5FSM9Ttw");
    EXPECT_EQ((*resolved)->title, "Google Developers");
    EXPECT_EQ((*resolved)->weight, 3);
    EXPECT_EQ((*resolved)->groupId, "grp");
    EXPECT_EQ((*resolved)->sortIndex, 7);
    EXPECT_EQ(h.calls(DataAPICall::channels), 1);

    // No custom address: the old handle; a 23-character id: the old id.
    h.api.answer("channels", {200, R"({"items":[{"id":"UC_x5XG1OV2P6uZZ5FSM9Ttw","snippet":{}}]})"});
    auto noCustom = h.client.resolveViaDataAPI(FollowedChannel("oldhandle", channelId), key);
    ASSERT_TRUE(noCustom && *noCustom);
    EXPECT_EQ((*noCustom)->handle, "oldhandle");
    EXPECT_EQ((*noCustom)->title, "");
    // An id one character longer than the usual form is not taken, and the asked channel's id is
    // kept.
    h.api.answer("channels", {200, R"({"items":[{"id":"UC_x5XG1OV2P6uZZ5FSM9Ttw1","snippet":{"title":"T"}}]})"});
    auto shortId = h.client.resolveViaDataAPI(FollowedChannel("oldhandle", channelId), key);
    ASSERT_TRUE(shortId && *shortId);
    EXPECT_EQ((*shortId)->channelId, channelId);

    // An empty items list is a success that holds no channel, which is different from a failure.
    h.api.answer("channels", {200, R"({"items":[]})"});
    auto none = h.client.resolveViaDataAPI(channel(), key);
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);

    // A 500 with an empty body becomes a network error whose text is only "HTTP 500".
    h.api.answer("channels", {500, ""});
    auto failed = h.client.resolveViaDataAPI(channel(), key);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error(), RequestError(TelvaneError::network("HTTP 500")));
}

// The fixture holds 25 live results; each one is stamped with the asked channel's handle (the @ is
// dropped), id and title.
TEST(DataAPIClient, StreamSearch) {
    Harness h;
    h.api.answer("search", {200, fixture("sns_search-list_eventType-live_2020.json")});
    // The test expects live results to have both start times set to the clock's now, since search
    // items carry no times of their own.
    auto live = h.client.searchStreams(channel("@JeffGeerling"), "live", key, 25);
    ASSERT_TRUE(live);
    ASSERT_EQ(live->size(), 25u);
    const auto& first = live->front();
    EXPECT_EQ(first.channelHandle, "JeffGeerling");
    EXPECT_EQ(first.channelId, channelId);
    EXPECT_EQ(first.channelTitle, "Jeff");
    EXPECT_EQ(first.videoId, "qgylp3Td1Bw");
    EXPECT_EQ(first.scheduledStart, tenAM);
    EXPECT_EQ(first.actualStart, tenAM);
    EXPECT_FALSE(first.actualEnd || first.publishedAt || first.membersOnly || first.upcomingSince);

    // Upcoming results get a scheduled start one hour after now (tenAM + 3600) and no actual
    // start.
    auto upcoming = h.client.searchStreams(channel(), "upcoming", key, 10);
    ASSERT_TRUE(upcoming && !upcoming->empty());
    EXPECT_EQ(upcoming->front().scheduledStart, tenAM + 3600);
    EXPECT_FALSE(upcoming->front().actualStart);
    EXPECT_EQ(h.calls(DataAPICall::search), 2);

    // A channel without an id gives an empty success and sends no request, so the search count
    // stays at two.
    auto noId = h.client.searchStreams(channel("JeffGeerling", std::nullopt), "live", key, 25);
    ASSERT_TRUE(noId);
    EXPECT_TRUE(noId->empty());
    EXPECT_EQ(h.api.queries("search").size(), 2u);
}

// Enumeration searches once, then asks for details of each distinct id in one videos call; it
// keeps only this channel's streams that are live or upcoming, and returns nothing when the result
// would hold no more than the caller already knows.
TEST(DataAPIClient, Enumeration) {
    const std::string other = "UCxxxxxxxxxxxxxxxxxxxxxx";
    struct Case {
        std::string name;
        std::vector<std::string> searchIds;
        std::vector<Video> videos;
        std::vector<LiveSnapshot> known;
        std::optional<std::vector<std::string>> kept;
        std::size_t detailCalls;
    };
    // In the first case the two ids found are no more than the two streams already known, so no
    // details call is made. In the second, a duplicate id is sent only once and another channel's
    // video is dropped.
    const Case cases[] = {
        {"two found, two known live: no details call",
         {"aaaaaaaaaaa", "bbbbbbbbbbb"},
         {},
         {liveSnapshot("zzzzzzzzzzz"), liveSnapshot("yyyyyyyyyyy")},
         std::nullopt,
         0},
        {"another channel's stream is dropped",
         {"aaaaaaaaaaa", "bbbbbbbbbbb", "aaaaaaaaaaa"},
         {{"aaaaaaaaaaa", channelId, "2026-10-01T16:00:00Z", {}, {}},
          {"bbbbbbbbbbb", other, "2026-10-01T16:00:00Z", {}, {}}},
         {},
         std::vector<std::string>{"aaaaaaaaaaa"},
         1},
        {"live and upcoming kept, ended dropped",
         {"aaaaaaaaaaa", "bbbbbbbbbbb", "ccccccccccc"},
         {{"aaaaaaaaaaa", channelId, "2026-10-01T16:00:00Z", {}, {}},
          {"bbbbbbbbbbb", channelId, {}, "2026-10-01T20:00:00Z", {}},
          {"ccccccccccc", channelId, "2026-10-01T12:00:00Z", {}, "2026-10-01T14:00:00Z"}},
         {},
         std::vector<std::string>{"aaaaaaaaaaa", "bbbbbbbbbbb"},
         1},
        {"no more than the caller knows",
         {"aaaaaaaaaaa", "bbbbbbbbbbb"},
         {{"aaaaaaaaaaa", channelId, "2026-10-01T16:00:00Z", {}, {}}},
         {liveSnapshot("aaaaaaaaaaa")},
         std::nullopt,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.api.answer("search", {200, searchAnswer(c.searchIds)});
        h.api.answer("videos", {200, videosAnswer(c.videos)});
        // The known snapshots are what the caller already has; both the found count and the kept
        // count are measured against them.
        const auto found = h.client.enumerateLiveStreams(channel(), c.known);
        // A missing list is expected both when the search alone shows nothing new and when the
        // details leave no more than the known streams.
        EXPECT_EQ(found.has_value(), c.kept.has_value());
        if (found && c.kept) {
            std::vector<std::string> ids;
            for (const auto& s : *found) ids.push_back(s.videoId.value_or(""));
            EXPECT_EQ(ids, *c.kept);
            for (const auto& s : *found) EXPECT_EQ(s.channelHandle, "JeffGeerling");
        }
        EXPECT_EQ(h.api.queries("videos").size(), c.detailCalls);
        if (c.detailCalls == 1) {
            std::string ids;
            // Rebuilds the expected id list in first-seen order with duplicates removed, matching
            // the single videos query.
            for (const auto& id : c.searchIds) {
                if (ids.find(id) == std::string::npos) ids += (ids.empty() ? "" : ",") + id;
            }
            EXPECT_EQ(h.api.queries("videos").front(), "part=snippet,liveStreamingDetails&id=" + ids + "&key=<key>");
        }
    }
}

// Without a key, enumeration fails before any request. Otherwise a quota refusal on either the
// search or the details call marks searching exhausted for the day, while any other failure leaves
// the mark unset.
TEST(DataAPIClient, EnumerationRefusals) {
    Harness noKey(std::nullopt);
    EXPECT_FALSE(noKey.client.enumerateLiveStreams(channel(), {}));
    EXPECT_EQ(noKey.api.site.requestCount(), 0u);

    struct Case {
        std::string name;
        Answer search;
        Answer videos;
        bool exhausted;
    };
    // The videos answer is left at its default in cases where the search fails, because
    // enumeration stops before it reaches that call.
    const Case cases[] = {
        {"search refused with 429", {429, ""}, {}, true},
        {"search refused for quota", {403, quotaRefusal}, {}, true},
        {"search fails otherwise", {500, ""}, {}, false},
        {"details refused for quota", {200, searchAnswer({"aaaaaaaaaaa"})}, {403, quotaRefusal}, true},
        {"details unreadable", {200, searchAnswer({"aaaaaaaaaaa"})}, {200, "<html>"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.api.answer("search", c.search);
        h.api.answer("videos", c.videos);
        // Each case fails the enumeration; only the quota state afterwards tells the cases apart.
        EXPECT_FALSE(h.client.enumerateLiveStreams(channel(), {}));
        EXPECT_EQ(h.quota->isSearchExhausted(tenAM), c.exhausted);
        if (c.exhausted) {
            // Once searching is marked exhausted, an enumeration a minute later is refused too, so
            // no search is sent again that day.
            EXPECT_FALSE(h.quota->beginEnumeration(tenAM + 60));
        }
    }
}

// The key travels in the query string: it must not come back in any error,
// verdict or log line, whatever the server does.
TEST(DataAPIClient, TheKeyNeverLeaves) {
    // Runs with the usual test key and with a second key of a different shape, so that masking the
    // key cannot depend on what it looks like.
    for (const std::string& secret : {key, std::string("plain-secret-key-not-in-the-usual-form")}) {
        LogCapture log;
        std::vector<std::string> texts;
        // Stores only the descriptions of failed results; a call that succeeds adds no text.
        auto collect = [&texts](const auto& result) {
            if (!result) texts.push_back(describe(result.error()));
        };

        // A server that echoes the key back in every refusal.
        LoopbackSite echo;
        // Echoes the key in both the message and the reason, answering 403 on search and 400
        // elsewhere, so both refusal paths carry it back.
        echo.server().Get(R"(/youtube/v3/.*)", [](const httplib::Request& req, httplib::Response& res) {
            const std::string k = req.get_param_value("key");
            res.status = req.path.ends_with("search") ? 403 : 400;
            res.set_content(Json{{"error",
                                  {{"message", "API key " + k + " not valid at /youtube/v3?key=" + k},
                                   {"errors", Json::array({{{"reason", "badRequest " + k}}})}}}}
                                .dump(),
                            "application/json");
        });
        LoopbackSite silent;
        // Holds each request ten seconds before answering, so the client meets a server that does
        // not answer in time.
        silent.server().Get(R"(/youtube/v3/.*)", [&silent](const httplib::Request&, httplib::Response& res) {
            silent.pause(10s);
            res.set_content("{}", "application/json");
        });
        echo.start();
        silent.start();
        RawLoopbackServer resets([](RawLoopbackServer&, int fd) { RawLoopbackServer::reset(fd); });
        // Declares a longer body than it sends, so the client reads a truncated response.
        RawLoopbackServer truncates([](RawLoopbackServer&, int fd) {
            RawLoopbackServer::send(fd, "HTTP/1.1 200 OK\r\nContent-Length: 90\r\n\r\n{\"items\":");
        });

        // Each server gets a fresh quota, so an exhaustion mark set by one server cannot stop
        // calls made against the next.
        for (const auto& origin : {echo.origin(), silent.origin(), resets.origin(), truncates.origin()}) {
            auto quota = std::make_shared<DataAPIQuota>(1800, std::nullopt);
            DataAPIClient client(secret, Harness::transportFor(origin), quota, [] { return tenAM; });
            // A client without a key of its own, handed the key per request.
            DataAPIClient keyless(std::nullopt, Harness::transportFor(origin), quota, [] { return tenAM; });
            collect(keyless.searchStreams(channel(), "upcoming", secret, 10));
            collect(keyless.dataAPIGet(*DataAPIURL::make(origin, "/youtube/v3/channels", {{"key", secret}}),
                                       DataAPICall::channels, 20));
            const auto verdict = client.verifyKey();
            texts.push_back(verdict.message);
            collect(client.resolveViaDataAPI(channel(), secret));
            collect(client.searchStreams(channel(), "live", secret, 25));
            collect(client.videoDetails({"aaaaaaaaaaa"}, {}, secret));
            collect(client.dataAPIGet(*DataAPIURL::make(origin, "/youtube/v3/videos", {{"key", secret}}),
                                      DataAPICall::videos, 20));
            EXPECT_FALSE(client.enumerateLiveStreams(channel(), {}));
        }

        // A floor of 24 texts over the four servers keeps the check from passing when too few
        // calls returned an error.
        EXPECT_GE(texts.size(), 24u);
        bool leaked = false;
        for (const auto& t : texts) leaked = leaked || t.find(secret) != std::string::npos;
        for (const auto& r : log.records()) leaked = leaked || r.message.find(secret) != std::string::npos;
        EXPECT_FALSE(leaked);  // deliberately not printing the texts
        // The errors did come back: the check is not vacuous.
        bool sawMask = false;
        // The phrase "API key " comes only from the echoing server's message, so finding it shows
        // that text reached the errors while the key itself stayed out.
        for (const auto& t : texts) sawMask = sawMask || t.find("API key ") != std::string::npos;
        EXPECT_TRUE(sawMask);
    }
}
