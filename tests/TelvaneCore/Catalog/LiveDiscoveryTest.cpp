/*
 * Tests YouTubeCatalog's live discovery, step by step. The steps are: merging snapshot lists;
 * reading live and streams pages; probing a channel through resolve_url and the player endpoint;
 * refreshing one video from the player, the watch page or the Data API; enumerating the live tab;
 * resolving handles to channel ids; the discoverAll and discover flows; and settling candidates in
 * parallel. The tests keep "could not tell" apart from "nothing is on": nullopt or
 * probeUnavailable is the first, an empty list the second. Several tests check that a channel
 * without a valid id gets no stream from pages, refresh or settling. Each test scripts a
 * CatalogSite and checks results together with the requests each path received.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "CatalogSiteStub.h"
#include "TelvaneCore/Catalog/SnapshotLists.h"
#include "TelvaneCore/Catalog/YouTubeCatalog.h"
#include "TelvaneCore/Parsing/InnertubeParser.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::CatalogSite;
using telvane::test::SiteAnswer;

namespace {

// The recorded live player answer is from April 2024.
const Date kLiveDiscoveryNow = fromCivilUTC(2024, 4, 10, 17);
const std::string kLofiId = "UCSJ4gkVC6NrvII8umztf0Ow";
// A well-shaped id of another owner, used to check that foreign streams are dropped.
const std::string kOtherId = "UCxxxxxxxxxxxxxxxxxxxxxx";

SiteAnswer recorded(const std::string& name) { return {200, test::mockBody(name)}; }

// Player answer for a stream live now, owned by owner and titled "Live <id>", with a start time
// but no end.
std::string liveJSON(const std::string& id, const std::string& owner) {
    return R"({"playabilityStatus":{"status":"OK"},"videoDetails":{"videoId":")" + id + R"(","channelId":")" + owner +
           R"(","isLive":true,"isLiveContent":true,"title":"Live )" + id +
           R"("},"microformat":{"playerMicroformatRenderer":{"liveBroadcastDetails":{"isLiveNow":true,"startTimestamp":"2024-04-10T10:00:00+00:00"}}}})";
}

// resolve_url answers: a watch endpoint means the handle's live URL leads to a video, and a browse
// endpoint means it leads back to a channel page.
SiteAnswer resolvesToVideo(const std::string& id) {
    return {200, R"({"endpoint":{"watchEndpoint":{"videoId":")" + id + R"("}}})"};
}
SiteAnswer resolvesToChannel(const std::string& id) {
    return {200, R"({"endpoint":{"browseEndpoint":{"browseId":")" + id + R"("}}})"};
}

// Embeds a player answer as ytInitialPlayerResponse, the form that a watch or live page carries.
std::string page(const std::string& player) {
    return "<html><script>var ytInitialPlayerResponse = " + player + ";</script></html>";
}

// The recorded 2021 live watch page of the channel, as a page.
std::string recordedLivePage() {
    // The recorded mock is an array of parts; the player response and the page data are picked out
    // and embedded as the page's two script variables.
    const auto parts = nlohmann::json::parse(test::mockBody("html/np_watch-pbj_live_5qap5aO4i9A_2021-05.mock.json"));
    std::string player, data;
    for (const auto& part : parts) {
        if (part.contains("playerResponse")) player = part["playerResponse"].dump();
        if (part.contains("response")) data = part["response"].dump();
    }
    return "<html><script>var ytInitialPlayerResponse = " + player + ";</script><script>var ytInitialData = " + data +
           ";</script></html>";
}

// A real /streams page, captured on 2025-10-20 at 19:31 UTC.
const std::string kFirstpostStreams = "html/ylc_channel-page_streams_live-and-scheduled_Firstpost_2025-10.html";
const Date kFirstpostNow = fromCivilUTC(2025, 10, 20, 19, 32);
const std::string kFirstpostId = "UCz8QaiQxApLq8sLNcszYyJw";

FollowedChannel firstpost() { return FollowedChannel("@Firstpost", kFirstpostId, std::string("Firstpost")); }

// Channel under handle lofigirl; std::nullopt for the id exercises the refusals that depend on a
// valid id.
FollowedChannel lofi(std::optional<std::string> id = kLofiId) {
    return FollowedChannel("lofigirl", std::move(id), std::string("Lofi Girl"));
}

// Video ids in list order, so results compare as plain vectors.
std::vector<std::optional<std::string>> ids(const std::vector<LiveSnapshot>& list) {
    std::vector<std::optional<std::string>> out;
    for (const auto& s : list) out.push_back(s.videoId);
    return out;
}

// A live snapshot takes start as its actual start and any other takes it as its scheduled start;
// with no start and live false it serves as the offline reading below.
LiveSnapshot snap(std::string id, std::optional<std::string> owner, std::optional<Date> start, bool live) {
    LiveSnapshot s{"lofigirl"};
    s.videoId = std::move(id);
    s.channelId = std::move(owner);
    if (live) {
        s.actualStart = start;
    } else {
        s.scheduledStart = start;
    }
    return s;
}

// ---- Snapshot lists --------------------------------------------------------------

TEST(SnapshotListsTest, MergedByVideoId) {
    const LiveSnapshot liveA = snap("aaaaaa", kLofiId, kLiveDiscoveryNow - 60, true);
    LiveSnapshot liveA2 = liveA;
    liveA2.title = "second reading";
    const LiveSnapshot upcomingB = snap("bbbbbb", kLofiId, kLiveDiscoveryNow + 3600, false);
    const LiveSnapshot offlineB = snap("bbbbbb", kLofiId, std::nullopt, false);
    LiveSnapshot endedA = liveA;
    // endedA is liveA with an end ten seconds ago; the merge must not let it replace the live
    // reading.
    endedA.actualEnd = kLiveDiscoveryNow - 10;
    const LiveSnapshot noId{"lofigirl"};
    // Each case gives input and merged output: one snapshot per video id at the place where the id
    // first appeared, the later reading winning except where it would turn upcoming into offline
    // or live into ended, and snapshots without an id moved to the end.
    struct Case {
        const char* name;
        std::vector<LiveSnapshot> in;
        std::vector<LiveSnapshot> out;
    };
    const std::vector<Case> cases = {
        {"later reading replaces, first place kept", {liveA, upcomingB, liveA2}, {liveA2, upcomingB}},
        {"upcoming not replaced by offline", {upcomingB, offlineB}, {upcomingB}},
        {"offline replaced by live",
         {offlineB, snap("bbbbbb", kLofiId, kLiveDiscoveryNow - 5, true)},
         {snap("bbbbbb", kLofiId, kLiveDiscoveryNow - 5, true)}},
        {"live not replaced by ended", {liveA, endedA}, {liveA}},
        {"snapshots without ids last", {noId, liveA, noId}, {liveA, noId, noId}},
    };
    for (const auto& c : cases) EXPECT_EQ(SnapshotLists::mergedByVideoId(c.in, kLiveDiscoveryNow), c.out) << c.name;
}

TEST(SnapshotListsTest, WithChannelFieldsNeverOverwrites) {
    // own already has an owner and a title; bare has neither and takes the followed channel's.
    LiveSnapshot own = snap("aaaaaa", kOtherId, std::nullopt, false);
    own.channelTitle = "Own title";
    const LiveSnapshot bare = snap("bbbbbb", std::nullopt, std::nullopt, false);
    const auto filled = SnapshotLists::withChannelFields({own, bare}, lofi());
    EXPECT_EQ(filled[0].channelId, kOtherId);
    EXPECT_EQ(filled[0].channelTitle, "Own title");
    EXPECT_EQ(filled[1].channelId, kLofiId);
    EXPECT_EQ(filled[1].channelTitle, "Lofi Girl");
}

TEST(SnapshotListsTest, HasStreamTimes) {
    LiveSnapshot s{"x"};
    EXPECT_FALSE(SnapshotLists::hasStreamTimes(s));
    // A publish time alone is no stream time; an actual end is.
    s.publishedAt = kLiveDiscoveryNow;
    EXPECT_FALSE(SnapshotLists::hasStreamTimes(s));
    s.actualEnd = kLiveDiscoveryNow;
    EXPECT_TRUE(SnapshotLists::hasStreamTimes(s));
}

// ---- Live pages ------------------------------------------------------------------

TEST(LivePagesTest, NothingVersusEmpty) {
    CatalogSite site;
    const std::string ownLive = page(liveJSON("liveone01", kLofiId));
    const std::string otherLive = page(liveJSON("liveother", kOtherId));
    // Readable site data with nothing in it: a definite empty answer.
    const std::string empty = "<html><script>var ytInitialData = {};</script></html>";
    site.answer("/ok-own", {200, ownLive, "text/html"});
    site.answer("/ok-other", {200, otherLive, "text/html"});
    site.answer("/ok-empty", {200, empty, "text/html"});
    // A page without the site's data says nothing, not that nothing is on.
    site.answer("/not-the-site", {200, "<html>no data</html>", "text/html"});
    site.answer("/broken", {500, "no", "text/plain"});
    // A channel grid whose items are all of a kind the readers do not know.
    site.answer("/unknown-grid",
                {200,
                 R"(<script>var ytInitialData = {"contents":{"twoColumnBrowseResultsRenderer":{"tabs":[{"tabRenderer":
                 {"selected":true,"content":{"richGridRenderer":{"contents":[{"richItemRenderer":{"content":
                 {"videoViewModel":{"videoId":"liveone01"}}}}]}}}}]}}};</script>)",
                 "text/html"});
    auto catalog = site.catalog(kLiveDiscoveryNow);
    const auto url = [&](const char* path) { return site.site.origin() + path; };
    using Ids = std::optional<std::vector<std::optional<std::string>>>;
    // expected nullopt means nothing could be told; an empty vector means the pages were read and
    // nothing is on.
    struct Case {
        const char* name;
        std::vector<std::string> urls;
        Ids expected;
    };
    // One readable page is enough for an answer: failing or foreign pages beside it are passed
    // over, and another channel's live stream is left out.
    const std::vector<Case> cases = {
        {"no url", {}, std::nullopt},
        {"one failing", {url("/broken")}, std::nullopt},
        {"first fails, second lists one", {url("/broken"), url("/ok-own")}, Ids{{"liveone01"}}},
        {"both fail", {url("/broken"), url("/broken")}, std::nullopt},
        {"readable but empty", {url("/ok-empty"), url("/ok-empty")}, Ids{std::vector<std::optional<std::string>>{}}},
        {"not the site's", {url("/not-the-site"), url("/not-the-site")}, std::nullopt},
        {"not the site's, then empty",
         {url("/not-the-site"), url("/ok-empty")},
         Ids{std::vector<std::optional<std::string>>{}}},
        {"other channel left out", {url("/ok-other"), url("/ok-own")}, Ids{{"liveone01"}}},
        {"a grid the readers do not know", {url("/unknown-grid")}, std::nullopt},
        {"that grid beside a readable page", {url("/unknown-grid"), url("/ok-own")}, Ids{{"liveone01"}}},
    };
    for (const auto& c : cases) {
        const auto got = catalog.livePageStreams(c.urls, lofi());
        EXPECT_EQ(got ? Ids(ids(*got)) : Ids(), c.expected) << c.name;
    }
    // Without a valid channel id even the channel's own stream is refused.
    const auto unowned = catalog.livePageStreams(std::vector<std::string>{url("/ok-own")}, lofi(std::nullopt));
    ASSERT_TRUE(unowned);
    EXPECT_TRUE(unowned->empty());
}

TEST(LivePagesTest, LiveVideoIdOfAChannelPageIsNothing) {
    CatalogSite site;
    // The recorded answer resolves the handle to a channel page, not a video, so there is no live
    // video id.
    site.answer("/youtubei/v1/navigation/resolve_url",
                recorded("resolve_url/np_resolve_url_handle_@TheDailyShow_2026-01.mock.json"));
    EXPECT_EQ(site.catalog(kLiveDiscoveryNow).liveVideoId(lofi()), std::nullopt);
    site.answer("/youtubei/v1/navigation/resolve_url", resolvesToVideo("jfKfPfyJRdk"));
    EXPECT_EQ(site.catalog(kLiveDiscoveryNow).liveVideoId(lofi()), "jfKfPfyJRdk");
    // Both catalogs asked the same path; the request resolves the handle's /live URL with the WEB
    // client.
    const auto bodies = site.bodies("/youtubei/v1/navigation/resolve_url");
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0]["url"], site.site.origin() + "/@lofigirl/live");
    EXPECT_EQ(bodies[0]["context"]["client"]["clientName"], "WEB");
}

// ---- Player probe ------------------------------------------------------------------

TEST(PlayerProbeTest, ChannelAnswerIsOfflineWithoutPlayer) {
    CatalogSite site;
    // The handle's live URL resolves to a channel page, here kOtherId's. The probe reports the
    // channel offline without a player request, and the offline snapshot keeps the followed
    // channel's own id and title.
    site.answer("/youtubei/v1/navigation/resolve_url", resolvesToChannel(kOtherId));
    auto catalog = site.catalog(kLiveDiscoveryNow);
    const auto outcome = catalog.probe(FollowedChannel("@lofigirl", kLofiId, std::string("Lofi Girl")));
    EXPECT_EQ(outcome, YouTubeCatalog::ProbeOutcome::offline(LiveSnapshot::offline("lofigirl", kLofiId, "Lofi Girl")));
    EXPECT_EQ(site.count("/youtubei/v1/player"), 0u);
    // Without an id of its own the channel takes the answer's.
    const auto bare = catalog.probe(lofi(std::nullopt));
    ASSERT_EQ(bare.streams.size(), 1u);
    EXPECT_EQ(bare.streams[0].channelId, kOtherId);
}

TEST(PlayerProbeTest, PlayerAnswers) {
    using Kind = YouTubeCatalog::ProbeOutcome::Kind;
    struct Case {
        const char* name;
        SiteAnswer player;
        std::optional<std::string> channelId;
        Kind kind;
    };
    // Only the recorded live stream of the channel's own id is current. A foreign owner, a channel
    // without id, a failed request or a non-JSON body is unusable, and the recorded ended stream
    // is offline.
    const std::vector<Case> cases = {
        {"recorded live stream", recorded("player/np_player_live_WEB-full_jfKfPfyJRdk_2024-04.mock.json"), kLofiId,
         Kind::current},
        {"another channel's stream", {200, liveJSON("jfKfPfyJRdk", kOtherId)}, kLofiId, Kind::unusable},
        {"channel without id", recorded("player/np_player_live_WEB-full_jfKfPfyJRdk_2024-04.mock.json"), std::nullopt,
         Kind::unusable},
        {"recorded ended stream",
         recorded("player/np_player_ended-stream-processing_WEB_5qap5aO4i9A_2022-08.mock.json"), kLofiId,
         Kind::offline},
        {"failed request", {500, "{}"}, kLofiId, Kind::unusable},
        {"not JSON", {200, "<html>", "text/html"}, kLofiId, Kind::unusable},
    };
    for (const auto& c : cases) {
        CatalogSite site;
        site.answer("/youtubei/v1/navigation/resolve_url", resolvesToVideo("jfKfPfyJRdk"));
        site.answer("/youtubei/v1/player", c.player);
        auto catalog = site.catalog(kLiveDiscoveryNow);
        FollowedChannel channel("lofigirl", c.channelId, std::string("Lofi Girl"));
        const auto outcome = catalog.probe(channel);
        EXPECT_EQ(outcome.kind, c.kind) << c.name;
        if (outcome.kind == Kind::current) {
            ASSERT_EQ(outcome.streams.size(), 1u);
            EXPECT_EQ(outcome.streams[0].videoId, "jfKfPfyJRdk");
            EXPECT_EQ(outcome.streams[0].channelId, kLofiId);
        }
        if (outcome.kind == Kind::offline) {
            EXPECT_EQ(outcome.streams, std::vector{LiveSnapshot::offline("lofigirl", kLofiId, "Lofi Girl")}) << c.name;
        }
    }
}

TEST(PlayerProbeTest, MembersOnlyAndTitleFilled) {
    CatalogSite site;
    site.answer("/youtubei/v1/navigation/resolve_url", resolvesToVideo("membersv1"));
    // The live answer turns unplayable with the members-only reason; askPlayer reports both, and
    // the probe still counts the stream as current.
    auto json = nlohmann::json::parse(liveJSON("membersv1", kLofiId));
    json["playabilityStatus"] = {{"status", "UNPLAYABLE"},
                                 {"reason", "Join this channel to get access to members-only content"}};
    site.answer("/youtubei/v1/player", {200, json.dump()});
    const auto answer = site.catalog(kLiveDiscoveryNow).askPlayer("membersv1", "lofigirl");
    EXPECT_TRUE(answer.membersOnly);
    EXPECT_EQ(answer.status, "UNPLAYABLE");
    const auto outcome = site.catalog(kLiveDiscoveryNow).probe(lofi());
    ASSERT_EQ(outcome.kind, YouTubeCatalog::ProbeOutcome::Kind::current);
    // liveJSON carries no channel title, so the probe fills it from the followed channel.
    EXPECT_EQ(outcome.streams[0].channelTitle, "Lofi Girl");
    EXPECT_EQ(outcome.streams[0].membersOnly, true);
}

TEST(PlayerProbeTest, BotWallLatchFollowsPlayerAnswers) {
    CatalogSite site;
    site.player({{"walledvid", {200, R"({"playabilityStatus":{"status":"LOGIN_REQUIRED"}})"}},
                 {"liveone01", {200, liveJSON("liveone01", kLofiId)}},
                 {"plainok01", {200, R"({"playabilityStatus":{"status":"OK"}})"}}});
    auto catalog = site.catalog(kLiveDiscoveryNow);
    // A plain OK without video details yields no snapshot and leaves the latch open.
    EXPECT_FALSE(catalog.askPlayer("plainok01", "lofigirl").snapshot);
    EXPECT_FALSE(catalog.refreshFanOutIsWalled(kLiveDiscoveryNow));
    // LOGIN_REQUIRED marks the answer walled and closes the latch from then on.
    EXPECT_TRUE(catalog.askPlayer("walledvid", "lofigirl").walled);
    EXPECT_TRUE(catalog.refreshFanOutIsWalled(kLiveDiscoveryNow + 1));
    (void)catalog.askPlayer("plainok01", "lofigirl");  // neither wall nor answer
    EXPECT_TRUE(catalog.refreshFanOutIsWalled(kLiveDiscoveryNow + 2));
    // Copies share the latch; a newly built catalog does not.
    YouTubeCatalog copy = catalog;
    EXPECT_TRUE(copy.refreshFanOutIsWalled(kLiveDiscoveryNow + 3));
    EXPECT_FALSE(site.catalog(kLiveDiscoveryNow).refreshFanOutIsWalled(kLiveDiscoveryNow + 3));
    // A player answer that yields a snapshot reopens the latch, and the copy sees that too.
    EXPECT_TRUE(catalog.askPlayer("liveone01", "lofigirl").snapshot);
    EXPECT_FALSE(copy.refreshFanOutIsWalled(kLiveDiscoveryNow + 4));
    // An id of the wrong shape asks nothing.
    const auto before = site.count("/youtubei/v1/player");
    // "short" is not a video id of the accepted shape: the result is an empty PlayerAnswer and no
    // request is sent.
    EXPECT_EQ(catalog.askPlayer("short", "lofigirl"), YouTubeCatalog::PlayerAnswer{});
    EXPECT_EQ(site.count("/youtubei/v1/player"), before);
}

TEST(PlayerProbeTest, WalledProbeWithoutChannelIdCannotConfirm) {
    CatalogSite site;
    site.answer("/youtubei/v1/navigation/resolve_url", resolvesToVideo("walledvid"));
    site.answer("/youtubei/v1/player", {200, R"({"playabilityStatus":{"status":"LOGIN_REQUIRED"}})"});
    LogCapture logs;
    const auto outcome = site.catalog(kLiveDiscoveryNow).probe(lofi(std::nullopt));
    // Without a channel id the live tab cannot be browsed, so the walled probe stays unconfirmed
    // and unusable; both log lines name the video and the handle.
    EXPECT_EQ(outcome.kind, YouTubeCatalog::ProbeOutcome::Kind::unusable);
    EXPECT_TRUE(logs.contains("bot wall: probe of walledvid got LOGIN_REQUIRED; the live tab decides"));
    EXPECT_TRUE(logs.contains("live tab: could not confirm walledvid for lofigirl after a walled probe"));
    EXPECT_EQ(site.count("/youtubei/v1/browse"), 0u);
}

// A live tab whose one lockup is id with the given badge style and text, in the shape the tab
// reader takes.
std::string liveTab(const std::string& id, const std::string& badgeStyle, const std::string& badgeText) {
    return R"({"contents":{"twoColumnBrowseResultsRenderer":{"tabs":[{"tabRenderer":{"selected":true,"content":{"richGridRenderer":{"contents":[)"
           R"({"richItemRenderer":{"content":{"lockupViewModel":{"contentType":"LOCKUP_CONTENT_TYPE_VIDEO","contentId":")" +
           id +
           R"(","contentImage":{"thumbnailViewModel":{"image":{"sources":[{"url":"https://i.ytimg.com/vi/x/a.jpg","width":720}]},"overlays":[{"thumbnailBottomOverlayViewModel":{"badges":[{"thumbnailBadgeViewModel":{"badgeStyle":")" +
           badgeStyle + R"(","text":")" + badgeText +
           R"("}}]}}]}},"metadata":{"lockupMetadataViewModel":{"title":{"content":"t"}}}}}}}]}}}}]}}})";
}

TEST(PlayerProbeTest, WalledProbeConfirmedByTheLiveTab) {
    struct Case {
        const char* name;
        std::string tabId;
        std::string style;
        std::string text;
        YouTubeCatalog::ProbeOutcome::Kind kind;
        const char* message;
    };
    // The tab confirms the walled video only when that same video is listed live; another live
    // video does not count.
    const std::vector<Case> cases = {
        {"listed live", "walledvid", "THUMBNAIL_OVERLAY_BADGE_STYLE_LIVE", "LIVE",
         YouTubeCatalog::ProbeOutcome::Kind::current,
         "live tab: confirmed walledvid for lofigirl after a walled probe"},
        {"another video live", "othervid1", "THUMBNAIL_OVERLAY_BADGE_STYLE_LIVE", "LIVE",
         YouTubeCatalog::ProbeOutcome::Kind::unusable,
         "live tab: could not confirm walledvid for lofigirl after a walled probe"},
    };
    for (const auto& c : cases) {
        CatalogSite site;
        site.answer("/youtubei/v1/navigation/resolve_url", resolvesToVideo("walledvid"));
        site.answer("/youtubei/v1/player", {200, R"({"playabilityStatus":{"status":"LOGIN_REQUIRED"}})"});
        site.answer("/youtubei/v1/browse", {200, liveTab(c.tabId, c.style, c.text)});
        LogCapture logs;
        auto catalog = site.catalog(kLiveDiscoveryNow);
        const auto outcome = catalog.probe(lofi());
        EXPECT_EQ(outcome.kind, c.kind) << c.name;
        if (outcome.kind == YouTubeCatalog::ProbeOutcome::Kind::current) {
            EXPECT_EQ(outcome.streams.at(0).videoId, "walledvid");
        }
        EXPECT_TRUE(logs.contains(c.message)) << c.name;
        // Either way the latch stays closed after the walled probe.
        EXPECT_TRUE(catalog.refreshFanOutIsWalled(kLiveDiscoveryNow + 1)) << c.name;
    }
}

TEST(LiveDiscoveryTest, UnusableHandleWithoutIdCannotTell) {
    CatalogSite site;
    FollowedChannel channel = lofi(std::nullopt);
    // Handle "a" with no id can be neither resolved nor probed, so discoverAll gives
    // probeUnavailable before any request.
    channel.handle = "a";
    EXPECT_EQ(site.catalog(kLiveDiscoveryNow).discoverAll(channel, true).error(), TelvaneError::probeUnavailable());
    EXPECT_EQ(site.site.requestCount(), 0u);
}

// ---- Per-video refresh ----------------------------------------------------------------

TEST(RefreshTest, PageDiscoveryPaths) {
    CatalogSite site;
    LiveSnapshot upload;
    // Player answers: liveone01 live, walledvid behind the bot wall, uploadvid playable with an
    // owner but no stream times.
    site.player({{"liveone01", {200, liveJSON("liveone01", kLofiId)}},
                 {"walledvid", {200, R"({"playabilityStatus":{"status":"LOGIN_REQUIRED"}})"}},
                 {"uploadvid",
                  {200, R"({"playabilityStatus":{"status":"OK"},"videoDetails":{"videoId":"uploadvid","channelId":")" +
                            kLofiId + R"("}})"}}});
    // The watch page is the next source for uploadvid, and it shows the video live.
    site.answer("/watch", {200, page(liveJSON("uploadvid", kLofiId)), "text/html"});
    auto catalog = site.catalog(kLiveDiscoveryNow);

    const auto live = catalog.refresh("liveone01", lofi());
    ASSERT_TRUE(live);
    EXPECT_EQ(live->videoId, "liveone01");
    // A live player reading is enough; the watch page is not asked.
    EXPECT_EQ(site.count("/watch"), 0u);

    // A player reading without stream times falls through to the watch page.
    const auto fromPage = catalog.refresh("uploadvid", lofi());
    ASSERT_TRUE(fromPage);
    EXPECT_EQ(fromPage->videoId, "uploadvid");
    EXPECT_EQ(site.count("/watch"), 1u);

    // A walled reading gives missingVideo without trying the watch page.
    const auto walled = catalog.refresh("walledvid", lofi());
    ASSERT_FALSE(walled);
    EXPECT_EQ(walled.error(), TelvaneError::missingVideo());
    EXPECT_EQ(site.count("/watch"), 1u);

    // Without a valid channel id nothing is trusted.
    EXPECT_EQ(catalog.refresh("liveone01", lofi(std::nullopt)).error(), TelvaneError::missingVideo());
    EXPECT_EQ(catalog.refresh("uploadvid", lofi(std::nullopt)).error(), TelvaneError::missingVideo());

    // "abcde" is not a video id of the accepted shape: refused with no request.
    const auto requests = site.site.requestCount();
    EXPECT_EQ(catalog.refresh("abcde", lofi()).error(), TelvaneError::missingVideo());
    EXPECT_EQ(site.site.requestCount(), requests);
}

TEST(RefreshTest, WithoutPageDiscoveryOrKeyIsMissing) {
    CatalogSite site;
    // With page discovery off and no key, refresh has no source and asks nothing.
    EXPECT_EQ(site.catalog(kLiveDiscoveryNow, false).refresh("liveone01", lofi()).error(),
              TelvaneError::missingVideo());
    EXPECT_EQ(site.site.requestCount(), 0u);
}

TEST(RefreshTest, DataAPIPath) {
    // Data API answers: endedvid1 has an actual start and end; overdue01 has only a scheduled
    // start, an hour before kLiveDiscoveryNow.
    const std::string ended =
        R"({"items":[{"id":"endedvid1","snippet":{"channelId":")" + kLofiId +
        R"(","title":"t"},"liveStreamingDetails":{"actualStartTime":"2024-04-10T10:00:00Z","actualEndTime":"2024-04-10T12:00:00Z"}}]})";
    const std::string overdue =
        R"({"items":[{"id":"overdue01","snippet":{"channelId":")" + kLofiId +
        R"(","title":"t"},"liveStreamingDetails":{"scheduledStartTime":"2024-04-10T16:00:00Z"}}]})";
    CatalogSite site;  // after the answers it reads, so it stops before they go
    // Any other id gets a 403 error body.
    site.on("/youtube/v3/videos", [&](const httplib::Request& req) -> SiteAnswer {
        const auto id = req.get_param_value("id");
        if (id == "endedvid1") return {200, ended};
        if (id == "overdue01") return {200, overdue};
        return {403, R"({"error":{"code":403,"message":"forbidden","errors":[{"reason":"forbidden"}]}})"};
    });
    auto catalog = site.catalog(kLiveDiscoveryNow, false, std::string("AIzaTestKey"));
    const auto got = catalog.refresh("endedvid1", lofi());
    ASSERT_TRUE(got) << describe(got.error());
    EXPECT_TRUE(got->actualEnd);
    // A scheduled start an hour past, with no actual start, counts as no video.
    EXPECT_EQ(catalog.refresh("overdue01", lofi()).error(), TelvaneError::missingVideo());
    const auto refused = catalog.refresh("refused01", lofi());
    ASSERT_FALSE(refused);
    // The refusal comes back as a network error whose text carries the status 403.
    EXPECT_EQ(refused.error().kind, TelvaneError::Kind::network);
    EXPECT_NE(refused.error().text.find("403"), std::string::npos);
}

TEST(FreeEnumerationTest, NeedsAValidChannelId) {
    CatalogSite site;
    auto catalog = site.catalog(kLiveDiscoveryNow);
    // A missing id or a malformed one ("UCshort") gives nullopt without a request.
    EXPECT_EQ(catalog.enumerateLiveStreamsFree(lofi(std::nullopt)), std::nullopt);
    FollowedChannel odd = lofi();
    odd.channelId = "UCshort";
    EXPECT_EQ(catalog.enumerateLiveStreamsFree(odd), std::nullopt);
    EXPECT_EQ(site.site.requestCount(), 0u);
}

TEST(FreeEnumerationTest, ReadsTheLiveTab) {
    CatalogSite site;
    site.answer("/youtubei/v1/browse", recorded("browse/np_browse_streams-tab_JeffGeerling_2026-05.mock.json"));
    auto catalog = site.catalog(fromCivilUTC(2026, 5, 20, 12));
    const auto streams =
        catalog.enumerateLiveStreamsFree(FollowedChannel("JeffGeerling", std::string("UCR-DXc1voovS8nhAvccRZhg")));
    // The tab was read and lists only past streams: a definite empty answer.
    ASSERT_TRUE(streams);
    EXPECT_TRUE(streams->empty());
    const auto bodies = site.bodies("/youtubei/v1/browse");
    ASSERT_EQ(bodies.size(), 1u);
    // The browse request carries the streams-tab params, the channel id and the US region.
    EXPECT_EQ(bodies[0]["params"], "EgdzdHJlYW1z8gYECgJ6AA==");
    EXPECT_EQ(bodies[0]["browseId"], "UCR-DXc1voovS8nhAvccRZhg");
    EXPECT_EQ(bodies[0]["context"]["client"]["gl"], "US");
    // Without an avatar store no picture is fetched.
    EXPECT_EQ(site.site.requestCount(), 1u);

    // A 400 from the browse endpoint gives nullopt, not an empty list.
    site.answer("/youtubei/v1/browse",
                {400, test::mockBody("browse/np_browse_invalid-browseId_400_2026-01.mock.json")});
    EXPECT_EQ(
        catalog.enumerateLiveStreamsFree(FollowedChannel("JeffGeerling", std::string("UCR-DXc1voovS8nhAvccRZhg"))),
        std::nullopt);
}

// A channel's streams tab in the layout before lockups, as its /streams page
// has it: every live and scheduled stream of the channel is listed.
TEST(FreeEnumerationTest, ReadsAnOlderLayoutTab) {
    CatalogSite site;
    // The page's ytInitialData object is cut out and served as the browse answer.
    const auto data = embeddedJSONObject("var ytInitialData = ", test::readFile(test::fixture(kFirstpostStreams)));
    ASSERT_TRUE(data);
    site.answer("/youtubei/v1/browse", {200, *data});
    const auto streams = site.catalog(kFirstpostNow).enumerateLiveStreamsFree(firstpost());
    ASSERT_TRUE(streams);
    // Seven items: six live and one scheduled, the scheduled one first.
    EXPECT_EQ(ids(*streams),
              (std::vector<std::optional<std::string>>{"s8fnTMVKtxk", "Kq_tocerdMw", "Q5DLX854XVw", "HlZZXwFqjeY",
                                                       "i5ZIayjRcw4", "KmK8Nok7z20", "A6-QQGWFQsg"}));
    // The scheduled stream keeps the start its item gives; the rest are live.
    EXPECT_EQ(streams->front().scheduledStart, Date::fromUnix(1760943000));
    EXPECT_EQ(streams->front().actualStart, std::nullopt);
    // Each live item's actual start is the catalog's now.
    for (std::size_t i = 1; i < streams->size(); ++i) EXPECT_EQ((*streams)[i].actualStart, kFirstpostNow);
    for (const auto& s : *streams) EXPECT_EQ(s.channelId, kFirstpostId);
}

// ---- Resolution ------------------------------------------------------------------------

TEST(ResolveTest, PageLookup) {
    CatalogSite site;
    const std::string mlb = test::readFile(test::fixture("html/pt_channel-page_streams-tab_@MLB_2023-03.html"));
    site.answer("/@MLB", {200, mlb, "text/html"});
    site.answer("/@abc", {200, R"(x "externalId":"UCabcde" y)", "text/html"});
    site.answer("/@broken", {500, "no", "text/plain"});
    site.answer("/@portal", {200, "<html><form action=\"/login\"></form></html>", "text/html"});
    auto catalog = site.catalog(kLiveDiscoveryNow);
    // Builds a titled channel, setting handle and id after construction, so an empty handle or any
    // id string is tested as given.
    const auto withId = [](std::string handle, std::optional<std::string> id) {
        FollowedChannel c(handle, std::nullopt, std::string("Title"));
        c.handle = handle;
        c.channelId = std::move(id);
        return c;
    };

    // With no id and no key, the handle's page is fetched and the channel id read from it; handle
    // and title are kept.
    const auto mlbResolved = catalog.resolve(withId("MLB", std::nullopt));
    ASSERT_TRUE(mlbResolved);
    EXPECT_EQ(mlbResolved->channelId, "UCoLrcjPV5PbUrUyXq5mjc_A");
    EXPECT_EQ(mlbResolved->handle, "MLB");
    EXPECT_EQ(mlbResolved->title, "Title");

    // Two leading "@" are both dropped; three keep one and are not looked up.
    EXPECT_EQ(catalog.resolve(withId("@@MLB", std::nullopt))->channelId, "UCoLrcjPV5PbUrUyXq5mjc_A");
    // From here, neither the three-@ handle, nor "@ab", nor an already resolved channel causes a
    // request.
    const auto before = site.site.requestCount();
    EXPECT_EQ(catalog.resolve(withId("@@@MLB", std::nullopt))->channelId, std::nullopt);
    EXPECT_EQ(catalog.resolve(withId("@ab", std::nullopt))->channelId, std::nullopt);
    // Already resolved, even with an empty handle.
    EXPECT_EQ(*catalog.resolve(withId("", "UC" + std::string(22, 'a'))), withId("", "UC" + std::string(22, 'a')));
    EXPECT_EQ(site.site.requestCount(), before);

    // A 23-character id is looked up again; an owner id of the wrong shape leaves it unchanged.
    const auto shortId = withId("abc", "UC" + std::string(21, 'a'));
    EXPECT_EQ(*catalog.resolve(shortId), shortId);
    EXPECT_EQ(site.count("/@abc"), 1u);

    const auto broken = catalog.resolve(withId("broken", std::nullopt));
    ASSERT_FALSE(broken);
    // A 500 page is a network error.
    EXPECT_EQ(broken.error().kind, TelvaneError::Kind::network);
    // A page that is not the site's is no answer either.
    const auto portal = catalog.resolve(withId("portal", std::nullopt));
    ASSERT_FALSE(portal);
    EXPECT_EQ(describe(portal.error()), "an HTML page without the site's data");

    // Without a key and page discovery nothing is asked.
    const auto quiet = site.site.requestCount();
    EXPECT_EQ(*site.catalog(kLiveDiscoveryNow, false).resolve(withId("MLB", std::nullopt)),
              withId("MLB", std::nullopt));
    EXPECT_EQ(site.site.requestCount(), quiet);
}

TEST(ResolveTest, DataAPIFirst) {
    CatalogSite site;
    const std::string mlb = test::readFile(test::fixture("html/pt_channel-page_streams-tab_@MLB_2023-03.html"));
    site.answer("/@MLB", {200, mlb, "text/html"});
    // With a key, the channels endpoint is asked first; an empty item list falls back to the page.
    site.answer("/youtube/v3/channels", {200, R"({"items":[]})"});
    auto catalog = site.catalog(kLiveDiscoveryNow, true, std::string("AIzaTestKey"));
    EXPECT_EQ(catalog.resolve(FollowedChannel("MLB"))->channelId, "UCoLrcjPV5PbUrUyXq5mjc_A");
    // A keyInvalid refusal is returned as the error, and the page is not tried.
    site.answer("/youtube/v3/channels", {400, test::readFile(test::fixture("dataapi/sns_error_400_keyInvalid.json"))});
    const auto pagesBefore = site.count("/@MLB");
    EXPECT_FALSE(catalog.resolve(FollowedChannel("MLB")));
    EXPECT_EQ(site.count("/@MLB"), pagesBefore);
}

// ---- Discovery --------------------------------------------------------------------------

struct LofiSite {
    CatalogSite site;
    // The handle's live URL resolves to jfKfPfyJRdk, which the recorded player shows live. The
    // recorded live page shows 5qap5aO4i9A, whose recorded player answer shows it ended. The
    // streams page holds nothing the readers know.
    LofiSite() {
        site.answer("/youtubei/v1/navigation/resolve_url", resolvesToVideo("jfKfPfyJRdk"));
        site.player(
            {{"jfKfPfyJRdk", recorded("player/np_player_live_WEB-full_jfKfPfyJRdk_2024-04.mock.json")},
             {"5qap5aO4i9A", recorded("player/np_player_ended-stream-processing_WEB_5qap5aO4i9A_2022-08.mock.json")}});
        site.answer("/@lofigirl/live", {200, recordedLivePage(), "text/html"});
        site.answer("/@lofigirl/streams", {200, "<html>nothing</html>", "text/html"});
    }
};

TEST(LiveDiscoveryTest, EndToEndFromRecordedAnswers) {
    LofiSite lofiSite;
    auto catalog = lofiSite.site.catalog(kLiveDiscoveryNow);
    // The live page still shows the 2021 stream; its refresh shows it ended, so
    // the probe's live stream is the answer.
    const auto all = catalog.discoverAll(lofi(), true);
    ASSERT_TRUE(all) << describe(all.error());
    ASSERT_EQ(ids(*all), (std::vector<std::optional<std::string>>{"jfKfPfyJRdk"}));
    EXPECT_EQ((*all)[0].channelId, kLofiId);
    EXPECT_EQ((*all)[0].channelTitle, "Lofi Girl");
    EXPECT_EQ(lofiSite.site.count("/@lofigirl/live"), 1u);
    EXPECT_EQ(lofiSite.site.count("/@lofigirl/streams"), 1u);
    const auto players = lofiSite.site.bodies("/youtubei/v1/player");
    // The second player request refreshes the page's stream after the probe read jfKfPfyJRdk.
    ASSERT_EQ(players.size(), 2u);
    EXPECT_EQ(players[1]["videoId"], "5qap5aO4i9A");

    // discover picks the one best stream from the same discovery.
    const auto best = catalog.discover(lofi());
    ASSERT_TRUE(best);
    EXPECT_EQ(best->videoId, "jfKfPfyJRdk");
}

TEST(LiveDiscoveryTest, PageStreamConfirmedByItsRefresh) {
    LofiSite lofiSite;
    // New player answers: the probe's video has ended and the page's stream is live, so the page's
    // stream is the answer.
    lofiSite.site.player(
        {{"jfKfPfyJRdk", recorded("player/np_player_ended-stream-processing_WEB_5qap5aO4i9A_2022-08.mock.json")},
         {"5qap5aO4i9A", {200, liveJSON("5qap5aO4i9A", kLofiId)}}});
    const auto all = lofiSite.site.catalog(kLiveDiscoveryNow).discoverAll(lofi(), true);
    ASSERT_TRUE(all);
    EXPECT_EQ(ids(*all), (std::vector<std::optional<std::string>>{"5qap5aO4i9A"}));
}

TEST(LiveDiscoveryTest, ProbeAloneWithoutPageScrape) {
    CatalogSite site;
    site.answer("/youtubei/v1/navigation/resolve_url", resolvesToChannel(kLofiId));
    const auto all = site.catalog(kLiveDiscoveryNow).discoverAll(lofi(), false);
    ASSERT_TRUE(all);
    EXPECT_EQ(*all, std::vector{LiveSnapshot::offline("lofigirl", kLofiId, "Lofi Girl")});
    // Without page scraping only resolve_url is asked, and its channel answer becomes the
    // channel's offline snapshot.
    EXPECT_EQ(site.paths(), std::vector<std::string>{"/youtubei/v1/navigation/resolve_url"});
}

TEST(LiveDiscoveryTest, UnusableProbeWithoutPageScrapeThrows) {
    CatalogSite site;
    LogCapture logs;
    // Nothing is answered, so the probe cannot tell: discoverAll returns probeUnavailable and logs
    // it, and discover gives the same error.
    const auto all = site.catalog(kLiveDiscoveryNow).discoverAll(FollowedChannel("@lofigirl", kLofiId), false);
    ASSERT_FALSE(all);
    EXPECT_EQ(all.error(), TelvaneError::probeUnavailable());
    EXPECT_TRUE(logs.contains("probe: lofigirl could not tell — keeping what is held"));
    EXPECT_EQ(site.catalog(kLiveDiscoveryNow).discover(lofi()).error(), TelvaneError::probeUnavailable());
}

TEST(LiveDiscoveryTest, OfflineProbeWithPagesPassesPageFindingsOrChannelOnly) {
    CatalogSite site;
    site.answer("/youtubei/v1/navigation/resolve_url", resolvesToChannel(kLofiId));
    // A past stream endedvid1, started and ended a day before kLiveDiscoveryNow, shown on the live
    // page.
    auto ended = nlohmann::json::parse(liveJSON("endedvid1", kLofiId));
    ended["videoDetails"]["isLive"] = false;
    ended["microformat"]["playerMicroformatRenderer"]["liveBroadcastDetails"] = {
        {"isLiveNow", false},
        {"startTimestamp", "2024-04-09T10:00:00+00:00"},
        {"endTimestamp", "2024-04-09T12:00:00+00:00"}};
    site.answer("/@lofigirl/live", {200, page(ended.dump()), "text/html"});
    site.answer("/@lofigirl/streams", {200, "<html></html>", "text/html"});
    const auto all = site.catalog(kLiveDiscoveryNow).discoverAll(lofi(), true);
    ASSERT_TRUE(all);
    // The probe is offline, yet the page's finding is passed on.
    EXPECT_EQ(ids(*all), (std::vector<std::optional<std::string>>{"endedvid1"}));

    // With no page finding, the result is the channel's offline snapshot.
    site.answer("/@lofigirl/live", {200, "<html></html>", "text/html"});
    const auto none = site.catalog(kLiveDiscoveryNow).discoverAll(lofi(), true);
    ASSERT_TRUE(none);
    EXPECT_EQ(*none, std::vector{LiveSnapshot::offline("lofigirl", kLofiId, "Lofi Girl")});
}

TEST(LiveDiscoveryTest, UnreadablePagesFallBackToTheProbe) {
    CatalogSite site;
    site.answer("/youtubei/v1/navigation/resolve_url", resolvesToVideo("jfKfPfyJRdk"));
    site.answer("/youtubei/v1/player", recorded("player/np_player_live_WEB-full_jfKfPfyJRdk_2024-04.mock.json"));
    // Every page fails, the id pages too: the probe's current stream stands.
    const auto all = site.catalog(kLiveDiscoveryNow).discoverAll(lofi(), true);
    ASSERT_TRUE(all);
    EXPECT_EQ(ids(*all), (std::vector<std::optional<std::string>>{"jfKfPfyJRdk"}));
    // After the handle pages fail, the channel-id form of the live page is tried once.
    EXPECT_EQ(site.count("/channel/" + kLofiId + "/live"), 1u);
    // With an unusable probe as well, discovery cannot tell.
    site.answer("/youtubei/v1/navigation/resolve_url", {500, "{}"});
    EXPECT_EQ(site.catalog(kLiveDiscoveryNow).discoverAll(lofi(), true).error(), TelvaneError::probeUnavailable());
}

// The real /streams page of a channel running six streams and scheduling a
// seventh: discovery reports the six. The stand-in site knows none of them
// otherwise, so each is kept on the page's word as the channel's live stream;
// the scheduled one, hours overdue and not confirmed, is left out.
TEST(LiveDiscoveryTest, TheChannelsStreamsPageGivesEveryLiveStream) {
    CatalogSite site;
    site.answer("/@Firstpost/streams", {200, test::readFile(test::fixture(kFirstpostStreams)), "text/html"});
    const auto all = site.catalog(kFirstpostNow).discoverAll(firstpost(), true);
    ASSERT_TRUE(all) << describe(all.error());
    EXPECT_EQ(ids(*all), (std::vector<std::optional<std::string>>{"Kq_tocerdMw", "Q5DLX854XVw", "HlZZXwFqjeY",
                                                                  "i5ZIayjRcw4", "KmK8Nok7z20", "A6-QQGWFQsg"}));
    for (const auto& s : *all) {
        EXPECT_EQ(s.channelId, kFirstpostId);
        EXPECT_EQ(s.channelTitle, "Firstpost");
        EXPECT_EQ(s.actualStart, kFirstpostNow);
    }
    EXPECT_EQ(site.count("/@Firstpost/streams"), 1u);
}

TEST(LiveDiscoveryTest, ResolutionErrorsAreThrown) {
    CatalogSite site;
    // Without an id the handle page must be read first; its 503 is returned as a network error.
    site.answer("/@lofigirl", {503, "busy", "text/plain"});
    const auto all = site.catalog(kLiveDiscoveryNow).discoverAll(lofi(std::nullopt), true);
    ASSERT_FALSE(all);
    EXPECT_EQ(all.error().kind, TelvaneError::Kind::network);
}

TEST(LiveDiscoveryTest, SearchBranch) {
    CatalogSite site;
    // Only the live search answers with an item; any other search gets an empty list.
    site.on("/youtube/v3/search", [](const httplib::Request& req) -> SiteAnswer {
        if (req.get_param_value("eventType") == "live") {
            return {
                200,
                R"({"items":[{"id":{"kind":"youtube#video","videoId":"liveone01"},"snippet":{"title":"x","liveBroadcastContent":"live"}}]})"};
        }
        return {200, R"({"items":[]})"};
    });
    site.player({{"liveone01", {200, liveJSON("liveone01", kLofiId)}}});
    // The Data API refresh confirms that liveone01 has started and has no end.
    site.on("/youtube/v3/videos", [](const httplib::Request&) -> SiteAnswer {
        return {
            200,
            R"({"items":[{"id":"liveone01","snippet":{"channelId":"UCSJ4gkVC6NrvII8umztf0Ow","title":"t"},"liveStreamingDetails":{"actualStartTime":"2024-04-10T10:00:00Z"}}]})"};
    });
    // One quota shared by both catalogs, so the test can read what the second catalog records.
    auto quota = std::make_shared<DataAPIQuota>(0, std::nullopt);
    auto catalog = site.catalog(kLiveDiscoveryNow, false, std::string("AIzaTestKey"), quota);
    const auto all = catalog.discoverAll(lofi(), true);
    ASSERT_TRUE(all);
    EXPECT_EQ(ids(*all), (std::vector<std::optional<std::string>>{"liveone01"}));
    // A current search hit asks for no upcoming search and is refreshed (by the Data API) first.
    EXPECT_EQ(site.count("/youtube/v3/search"), 1u) << testing::PrintToString(site.paths());
    EXPECT_EQ(site.count("/youtube/v3/videos"), 1u);

    // A quota refusal marks searches exhausted and falls back to the probe.
    site.answer("/youtube/v3/search",
                {403, R"({"error":{"code":403,"message":"quotaExceeded","errors":[{"reason":"quotaExceeded"}]}})"});
    site.answer("/youtubei/v1/navigation/resolve_url", resolvesToChannel(kLofiId));
    LogCapture logs;
    const auto refused =
        site.catalog(kLiveDiscoveryNow, false, std::string("AIzaTestKey"), quota).discoverAll(lofi(), true);
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, std::vector{LiveSnapshot::offline("lofigirl", kLofiId, "Lofi Girl")});
    EXPECT_TRUE(logs.contains("search: lofigirl could not tell — keeping what is held"));
    EXPECT_TRUE(quota->isSearchExhausted(kLiveDiscoveryNow));
}

// ---- Candidate settling ------------------------------------------------------------------

TEST(SettleCandidatesTest, AtMostFourRefreshesAndCandidateOrder) {
    CatalogSite site;
    const std::vector<std::string> videos = {"video01", "video02", "video03", "video04", "video05"};
    // Every answer waits until four requests have arrived, so four must run
    // together; the first is held back until the fifth has arrived, so it
    // finishes last.
    std::mutex mutex;
    std::condition_variable arrived;
    int arrivals = 0;
    site.on("/youtubei/v1/player", [&](const httplib::Request& req) -> SiteAnswer {
        const auto id = nlohmann::json::parse(req.body).value("videoId", "");
        std::unique_lock lock(mutex);
        ++arrivals;
        arrived.notify_all();
        const int needed = id == "video01" ? 5 : 4;
        // The wait is bounded at four seconds, so a wrong concurrency limit makes the test fail
        // instead of hang.
        arrived.wait_for(lock, std::chrono::seconds(4), [&] { return arrivals >= needed; });
        return {200, liveJSON(id, kLofiId)};
    });
    std::vector<LiveSnapshot> candidates;
    // Five live candidates of the channel, started ten minutes ago.
    for (const auto& v : videos) candidates.push_back(snap(v, kLofiId, kLiveDiscoveryNow - 600, true));
    auto catalog = site.catalog(kLiveDiscoveryNow);
    const auto settled = catalog.settleCandidates(candidates, lofi(), kLiveDiscoveryNow, false);
    EXPECT_EQ(ids(settled), (std::vector<std::optional<std::string>>(videos.begin(), videos.end())));
    // Exactly four player requests ran at once.
    EXPECT_EQ(site.maxPlayersInFlight(), 4) << testing::PrintToString(site.playerEvents());
    const auto events = site.playerEvents();
    const auto startFifth = std::find(events.begin(), events.end(), "start video05");
    const auto firstEnd =
        std::find_if(events.begin(), events.end(), [](const std::string& e) { return e.starts_with("end"); });
    // A refresh ended before video05 started, so the fifth waited for a free slot.
    EXPECT_LT(firstEnd, startFifth);
    // The first candidate's refresh finished after others, yet it leads the answer.
    EXPECT_LT(firstEnd, std::find(events.begin(), events.end(), "end video01"));
}

TEST(SettleCandidatesTest, CandidatesWithoutFreshReading) {
    CatalogSite site;  // every player request fails
    auto catalog = site.catalog(kLiveDiscoveryNow);
    const LiveSnapshot ownLive = snap("ownlive01", kLofiId, kLiveDiscoveryNow - 600, true);
    const LiveSnapshot futureUpcoming = snap("future001", kLofiId, kLiveDiscoveryNow + 3600, false);
    // overdue01 was due ten minutes ago and gets no fresh reading.
    const LiveSnapshot overdueUpcoming = snap("overdue01", kLofiId, kLiveDiscoveryNow - 600, false);
    // With every refresh failing, the channel's own live stream is kept on its reading, the future
    // upcoming one is kept, and the overdue one is dropped.
    EXPECT_EQ(
        ids(catalog.settleCandidates({ownLive, futureUpcoming, overdueUpcoming}, lofi(), kLiveDiscoveryNow, false)),
        (std::vector<std::optional<std::string>>{"ownlive01", "future001"}));
    // The future upcoming one was not refreshed.
    const auto players = site.bodies("/youtubei/v1/player");
    EXPECT_EQ(std::count_if(players.begin(), players.end(), [](const auto& b) { return b["videoId"] == "future001"; }),
              0);
    // Without a valid channel id the live one is dropped too.
    EXPECT_EQ(ids(catalog.settleCandidates({ownLive}, lofi(std::nullopt), kLiveDiscoveryNow, false)),
              (std::vector<std::optional<std::string>>{}));
}

}  // namespace
