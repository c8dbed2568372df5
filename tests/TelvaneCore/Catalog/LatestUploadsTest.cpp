/*
 * Checks how YouTubeCatalog picks a channel's latest upload, its shorts and its recent episodes,
 * and how channel search reads and logs its answers. The catalog combines the channel's Atom feed
 * with its videos tab from the browse endpoint, and asks the player endpoint only about a feed
 * entry that the tab does not list. Each test scripts a CatalogSite with answers per path, builds
 * a catalog fixed at kNow, and checks the result together with how many requests each path
 * received. Unchanged counts on a second call show that the catalog reused the feed and answer it
 * held. The helpers below build feed, tab and player bodies in the shapes the parsers read.
 */
#include <gtest/gtest.h>

#include "CatalogSiteStub.h"
#include "TelvaneCore/Catalog/YouTubeCatalog.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

using namespace telvane;
using telvane::test::CatalogSite;
using telvane::test::SiteAnswer;

namespace {

// Fixed clock for every catalog here; feed times are read against it, e.g. an upload at 08:00 the
// day before is 28 hours old.
const Date kNow = fromCivilUTC(2026, 1, 25, 12);
// A 24-character id, "UC" plus 22 characters; the tests treat a 23-character id as not valid.
const std::string kChannelId = "UCsXVk37bltHxD1rDPwtNM8Q";
// Request paths the site counts per call; count(kFeedPath) and the like show whether the catalog
// fetched again or reused what it held.
const std::string kFeedPath = "/feeds/videos.xml";
const std::string kBrowsePath = "/youtubei/v1/browse";
const std::string kPlayerPath = "/youtubei/v1/player";

// Builds the followed channel under handle "chan"; std::nullopt for the id exercises the no-id
// paths, and std::nullopt for the title lets the feed's author name fill it.
FollowedChannel latestUploadsChannel(std::optional<std::string> id = kChannelId, std::optional<std::string> title = "Chan") {
    return FollowedChannel("chan", std::move(id), std::move(title));
}

// One feed entry; isShort switches its link to the /shorts/ form, which is what marks the entry as
// a short in the feed.
struct FeedEntry {
    std::string id;
    std::string published;
    bool isShort = false;
    std::string title = "";
};

// Wraps the entries in an Atom feed whose author is "Feed Author"; entries keep the given order,
// and the tests list them newest first.
SiteAnswer feed(const std::vector<FeedEntry>& entries) {
    std::string body =
        R"(<?xml version="1.0" encoding="UTF-8"?><feed xmlns:yt="http://www.youtube.com/xml/schemas/2015" )"
        R"(xmlns:media="http://search.yahoo.com/mrss/" xmlns="http://www.w3.org/2005/Atom">)"
        R"(<author><name>Feed Author</name></author>)";
    for (const auto& e : entries) {
        const std::string link =
            e.isShort ? "https://www.youtube.com/shorts/" + e.id : "https://www.youtube.com/watch?v=" + e.id;
        body += "<entry><yt:videoId>" + e.id + "</yt:videoId><title>" + e.title +
                "</title><link rel=\"alternate\" href=\"" + link + "\"/><published>" + e.published +
                "</published><media:group><media:thumbnail url=\"https://i1.ytimg.com/vi/" + e.id +
                "/hqdefault.jpg\"/></media:group></entry>";
    }
    return {200, body + "</feed>", "application/atom+xml"};
}

// One lockup item of the videos tab with id, thumbnail and duration badge; withTitle false drops
// the title so the feed's title has to be used, and an empty age drops the metadata row, leaving
// the item undated unless the feed lists its id.
std::string lockup(const std::string& id, const std::string& age, bool withTitle = true) {
    const std::string title = withTitle ? R"("title":{"content":"tab )" + id + R"("},)" : "";
    const std::string rows = age.empty() ? "" : R"({"metadataParts":[{"text":{"content":")" + age + R"("}}]})";
    return R"({"richItemRenderer":{"content":{"lockupViewModel":{"contentType":"LOCKUP_CONTENT_TYPE_VIDEO","contentId":")" +
           id + R"(","contentImage":{"thumbnailViewModel":{"image":{"sources":[{"url":"https://i.ytimg.com/vi/)" + id +
           R"(/tab.jpg","width":720}]},"overlays":[{"thumbnailBottomOverlayViewModel":{"badges":[{"thumbnailBadgeViewModel":{"badgeStyle":"THUMBNAIL_OVERLAY_BADGE_STYLE_DEFAULT","text":"12:34"}}]}}]}},"metadata":{"lockupMetadataViewModel":{)" +
           title + R"("metadata":{"contentMetadataViewModel":{"metadataRows":[)" + rows + "]}}}}}}}}";
}

// Comma-joins the items into the rich grid of the selected tab, as the browse endpoint answers; an
// empty list gives an empty grid.
SiteAnswer videosTab(const std::vector<std::string>& items) {
    std::string joined;
    for (const auto& item : items) joined += (joined.empty() ? "" : ",") + item;
    return {
        200,
        R"({"contents":{"twoColumnBrowseResultsRenderer":{"tabs":[{"tabRenderer":{"selected":true,"content":{"richGridRenderer":{"contents":[)" +
            joined + "]}}}}]}}}"};
}

// Player answer for a past broadcast of kChannelId: live content with a start and an end, not live
// now; such a video is screened out of upload answers.
SiteAnswer broadcastPlayer(const std::string& id) {
    return {
        200,
        R"({"playabilityStatus":{"status":"OK"},"videoDetails":{"videoId":")" + id + R"(","channelId":")" + kChannelId +
            R"(","isLiveContent":true},"microformat":{"playerMicroformatRenderer":{"liveBroadcastDetails":{"isLiveNow":false,"startTimestamp":"2026-01-24T10:00:00+00:00","endTimestamp":"2026-01-24T12:00:00+00:00"}}}})"};
}
// Minimal playable answer without video details; it is enough for a hidden feed entry to be
// accepted as the upload.
const SiteAnswer kPlayable{200, R"({"playabilityStatus":{"status":"OK"}})"};
// Unplayable with the members-only reason, which the catalog reports as membersOnly true instead
// of dropping the video.
const SiteAnswer kMembersOnly{
    200,
    R"({"playabilityStatus":{"status":"UNPLAYABLE","reason":"Join this channel to get access to members-only content"}})"};

// ---- Latest upload -------------------------------------------------------------------

TEST(LatestUploadTest, NoValidChannelIdAsksNothing) {
    CatalogSite site;
    auto catalog = site.catalog(kNow);
    EXPECT_EQ(catalog.latestUpload(latestUploadsChannel(std::nullopt)), std::nullopt);
    FollowedChannel odd = latestUploadsChannel();
    // 23 characters, one short of a valid id: refused before any request, like a missing id.
    odd.channelId = "UC" + std::string(21, 'a');
    EXPECT_EQ(catalog.latestUpload(odd), std::nullopt);
    EXPECT_EQ(site.site.requestCount(), 0u);
}

TEST(LatestUploadTest, FirstTabItemWithFeedTimeAndReuse) {
    CatalogSite site;
    // The short is newer than every upload, yet it is skipped.
    site.answer(kFeedPath, feed({{"shortnew001", "2026-01-25T10:00:00+00:00", true},
                                 {"upload00001", "2026-01-24T08:00:00+00:00", false, "Feed title 1"}}));
    // The tab's order decides: its first item upload00001 wins over the older upload00000.
    site.answer(kBrowsePath,
                videosTab({lockup("upload00001", "1 day ago", false), lockup("upload00000", "2 days ago")}));
    auto catalog = site.catalog(kNow);
    const auto first = catalog.latestUpload(latestUploadsChannel(kChannelId, std::nullopt));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->videoId, "upload00001");
    // The feed's exact time, its title for an untitled item, its author for a channel without title.
    EXPECT_EQ(first->publishedAt, fromCivilUTC(2026, 1, 24, 8));
    EXPECT_EQ(first->title, "Feed title 1");
    EXPECT_EQ(first->channelTitle, "Feed Author");
    // The tab's first item matches the feed's newest upload, so no player request is needed.
    EXPECT_EQ(site.count(kPlayerPath), 0u);
    // A second call within the window reuses the feed and the answer.
    EXPECT_EQ(catalog.latestUpload(latestUploadsChannel(kChannelId, std::nullopt)), first);
    EXPECT_EQ(site.count(kFeedPath), 1u);
    EXPECT_EQ(site.count(kBrowsePath), 1u);
    // The browse request names the channel and carries the videos-tab params.
    const auto body = site.bodies(kBrowsePath).at(0);
    EXPECT_EQ(body["params"], "EgZ2aWRlb3PyBgQKAjoA");
    EXPECT_EQ(body["browseId"], kChannelId);
}

TEST(LatestUploadTest, ScreeningOfAnUnlistedNewerEntry) {
    // Per case: what the player says about hiddenvid01, which video comes back, its members-only
    // flag, and whether a second call asks the player again. Members-only and failed answers are
    // asked again; the broadcast and playable verdicts are held.
    struct Case {
        const char* name;
        SiteAnswer player;
        std::string answerId;
        std::optional<bool> membersOnly;
        bool playerAskedAgain;
    };
    const std::vector<Case> cases = {
        {"broadcast", broadcastPlayer("hiddenvid01"), "upload00001", std::nullopt, false},
        {"playable", kPlayable, "hiddenvid01", std::nullopt, false},
        {"members only", kMembersOnly, "hiddenvid01", true, true},
        {"failed request", {500, "{}"}, "upload00001", std::nullopt, true},
    };
    for (const auto& c : cases) {
        CatalogSite site;
        // hiddenvid01 is the feed's newest entry but is absent from the tab, which is what sends
        // the catalog to the player endpoint.
        site.answer(kFeedPath, feed({{"hiddenvid01", "2026-01-25T09:00:00+00:00", false, "Hidden"},
                                     {"upload00001", "2026-01-24T08:00:00+00:00"}}));
        site.answer(kBrowsePath, videosTab({lockup("upload00001", "1 day ago")}));
        site.answer(kPlayerPath, c.player);
        auto catalog = site.catalog(kNow);
        const auto got = catalog.latestUpload(latestUploadsChannel());
        ASSERT_TRUE(got) << c.name;
        EXPECT_EQ(got->videoId, c.answerId) << c.name;
        EXPECT_EQ(got->membersOnly, c.membersOnly) << c.name;
        // When the hidden entry is accepted, its title and exact time come from the feed, since
        // these player answers carry neither.
        if (c.answerId == "hiddenvid01") {
            EXPECT_EQ(got->title, "Hidden") << c.name;
            EXPECT_EQ(got->publishedAt, fromCivilUTC(2026, 1, 25, 9)) << c.name;
        }
        (void)catalog.latestUpload(latestUploadsChannel());
        // The call just above is a second call; the player count shows whether the verdict on
        // hiddenvid01 was kept.
        EXPECT_EQ(site.count(kPlayerPath), c.playerAskedAgain ? 2u : 1u) << c.name;
    }
}

TEST(LatestUploadTest, FailuresGiveNoAnswer) {
    CatalogSite site;
    auto catalog = site.catalog(kNow);
    // Feed missing.
    EXPECT_EQ(catalog.latestUpload(latestUploadsChannel()), std::nullopt);
    // A fetched feed stays held when the tab fails.
    site.answer(kFeedPath, feed({{"upload00001", "2026-01-24T08:00:00+00:00"}}));
    site.answer(kBrowsePath, {500, "{}"});
    EXPECT_EQ(catalog.latestUpload(latestUploadsChannel()), std::nullopt);
    EXPECT_EQ(catalog.latestUpload(latestUploadsChannel()), std::nullopt);
    // Two feed requests over three calls: the first call's request went unanswered, the second
    // fetched the feed, and the third reused it although the tab failed.
    EXPECT_EQ(site.count(kFeedPath), 2u);
    // An undated first item that the feed does not list: no answer.
    CatalogSite other;
    other.answer(kFeedPath, feed({{"upload00001", "2026-01-20T08:00:00+00:00"}}));
    // undated0001 has no age and the feed lists only upload00001, so the tab's first item cannot
    // be given a time.
    other.answer(kBrowsePath, videosTab({lockup("undated0001", "")}));
    EXPECT_EQ(other.catalog(kNow).latestUpload(latestUploadsChannel()), std::nullopt);
}

// ---- Shorts and episodes ----------------------------------------------------------------

TEST(LatestShortsTest, ShortsOfTheFeed) {
    CatalogSite site;
    // short000001 appears twice; the later duplicate titled "again" is dropped, and the regular
    // upload is not a short.
    site.answer(kFeedPath, feed({{"short000001", "2026-01-25T10:00:00+00:00", true, "S"},
                                 {"upload00001", "2026-01-24T08:00:00+00:00"},
                                 {"short000001", "2026-01-23T10:00:00+00:00", true, "again"}}));
    auto catalog = site.catalog(kNow);
    const auto shorts = catalog.latestShorts(latestUploadsChannel());
    ASSERT_TRUE(shorts);
    ASSERT_EQ(shorts->size(), 1u);
    EXPECT_EQ((*shorts)[0].title, "S");
    // The thumbnail comes out in the frame0 form for the short's id, not the feed's hqdefault.jpg.
    EXPECT_TRUE((*shorts)[0].thumbnailURL->ends_with("/vi/short000001/frame0.jpg"));
    // The feed says nothing about membership, so membersOnly stays unknown.
    EXPECT_EQ((*shorts)[0].membersOnly, std::nullopt);

    // Later calls on this catalog see the newly set feed; a feed without shorts gives an empty
    // list, a readable answer, not nullopt.
    site.answer(kFeedPath, feed({{"upload00001", "2026-01-24T08:00:00+00:00"}}));
    const auto none = catalog.latestShorts(latestUploadsChannel());
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());

    // An unreadable feed gives nullopt, and so does a channel without an id.
    site.answer(kFeedPath, {200, "not xml", "text/plain"});
    EXPECT_EQ(catalog.latestShorts(latestUploadsChannel()), std::nullopt);
    EXPECT_EQ(catalog.latestShorts(latestUploadsChannel(std::nullopt)), std::nullopt);
}

TEST(LatestEpisodesTest, WindowSortAndReuse) {
    CatalogSite site;
    std::vector<std::string> items;
    // Twenty tab items, episode00 to episode19, whose ages shrink with the index: episode00 is 20
    // days old, episode14 is 6, episode19 is 1.
    for (int i = 0; i < 20; ++i) {
        const std::string id = "episode" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        items.push_back(lockup(id, std::to_string(20 - i) + " days ago"));
    }
    items.push_back(lockup("episode00", "1 day ago"));  // the same id again
    // The feed knows only episode03, an hour before kNow, which makes it newer than any tab age.
    site.answer(kFeedPath, feed({{"episode03", "2026-01-25T11:00:00+00:00", false, "Feed 3"}}));
    site.answer(kBrowsePath, videosTab(items));
    auto catalog = site.catalog(kNow);
    const auto episodes = catalog.latestEpisodes(latestUploadsChannel());
    ASSERT_TRUE(episodes);
    ASSERT_EQ(episodes->size(), YouTubeCatalog::episodeWindow);
    // The feed's time puts episode03 first; the rest keep newest-first order.
    EXPECT_EQ((*episodes)[0].videoId, "episode03");
    EXPECT_EQ((*episodes)[0].publishedAt, fromCivilUTC(2026, 1, 25, 11));
    // episode14 comes second although episode15 to episode19 are younger, so those later tab items
    // are not in the window.
    EXPECT_EQ((*episodes)[1].videoId, "episode14");
    EXPECT_EQ(episodes->back().videoId, "episode00");
    // Nothing newer in the feed: the held list, no second browse.
    EXPECT_EQ(catalog.latestEpisodes(latestUploadsChannel()), episodes);
    EXPECT_EQ(site.count(kBrowsePath), 1u);
    EXPECT_EQ(site.count(kFeedPath), 1u);
}

TEST(LatestEpisodesTest, BroadcastInTheFeedIsScreenedOnce) {
    CatalogSite site;
    // hiddenvid01 is listed only by the feed; every tab item is undated, and noday00001 is missing
    // from the feed.
    site.answer(kFeedPath, feed({{"hiddenvid01", "2026-01-25T09:00:00+00:00"},
                                 {"upload00001", "2026-01-24T08:00:00+00:00"},
                                 {"undated0001", "2026-01-23T08:00:00+00:00"}}));
    site.answer(kBrowsePath,
                videosTab({lockup("upload00001", ""), lockup("undated0001", ""), lockup("noday00001", "")}));
    // The player marks hiddenvid01 as a past broadcast, so it stays out of the episodes.
    site.answer(kPlayerPath, broadcastPlayer("hiddenvid01"));
    auto catalog = site.catalog(kNow);
    const auto first = catalog.latestEpisodes(latestUploadsChannel());
    ASSERT_TRUE(first);
    // Items without an age take the feed's time; one with neither is left out.
    ASSERT_EQ(first->size(), 2u);
    EXPECT_EQ((*first)[0].videoId, "upload00001");
    EXPECT_EQ((*first)[0].publishedAt, fromCivilUTC(2026, 1, 24, 8));
    EXPECT_EQ((*first)[1].videoId, "undated0001");
    // One player request, for the one feed entry that the tab lacked.
    EXPECT_EQ(site.count(kPlayerPath), 1u);
    // The broadcast is settled: the held list is reused without browse or player.
    EXPECT_EQ(catalog.latestEpisodes(latestUploadsChannel()), first);
    EXPECT_EQ(site.count(kBrowsePath), 1u);
    EXPECT_EQ(site.count(kPlayerPath), 1u);
}

TEST(LatestEpisodesTest, LoggedFailures) {
    // Each case breaks one step and names the expected log line; without a channel id the feed
    // cannot be asked for, so that case logs an unreadable feed.
    struct Case {
        const char* name;
        std::optional<std::string> channelId;
        SiteAnswer feedAnswer;
        SiteAnswer browseAnswer;
        const char* message;
    };
    const SiteAnswer goodFeed = feed({{"upload00001", "2026-01-24T08:00:00+00:00"}});
    const std::vector<Case> cases = {
        {"no channel id", std::nullopt, goodFeed, videosTab({}), "shows: chan feed unreadable — keeping what is held"},
        {"feed fails", kChannelId, {404, "no"}, videosTab({}), "shows: chan feed unreadable — keeping what is held"},
        {"feed not XML",
         kChannelId,
         {200, "not xml"},
         videosTab({}),
         "shows: chan feed had no entries — keeping what is held"},
        {"tab fails", kChannelId, goodFeed, {500, "{}"}, "shows: chan videos tab unreachable — keeping what is held"},
        {"tab is a wall",
         kChannelId,
         goodFeed,
         {200, "<html>wall</html>", "text/html"},
         "shows: chan videos tab gave no rows (wall, drift, premieres) — keeping what is held"},
    };
    for (const auto& c : cases) {
        CatalogSite site;
        site.answer(kFeedPath, c.feedAnswer);
        site.answer(kBrowsePath, c.browseAnswer);
        LogCapture logs;
        // Every failure gives nullopt, so the caller keeps what it holds, as each message says.
        EXPECT_EQ(site.catalog(kNow).latestEpisodes(latestUploadsChannel(c.channelId)), std::nullopt) << c.name;
        EXPECT_TRUE(logs.contains(c.message)) << c.name;
    }
}

// ---- Channel search -----------------------------------------------------------------------

TEST(ChannelSearchRequestTest, AnswersAndFailures) {
    CatalogSite site;
    site.answer("/youtubei/v1/search",
                {200, test::mockBody("search/np_search_channels-filter_test_2026-01.mock.json")});
    auto catalog = site.catalog(kNow);
    // The query has surrounding spaces, quotes and a backslash; the request body must carry it
    // unchanged, neither trimmed nor altered by the JSON encoding.
    const auto picks = catalog.searchChannels("  say \"hi\" \\ ");
    ASSERT_TRUE(picks);
    EXPECT_FALSE(picks->empty());
    const auto body = site.bodies("/youtubei/v1/search").at(0);
    EXPECT_EQ(body["query"], "  say \"hi\" \\ ");
    // The search sends its filter params and the US region in the client context.
    EXPECT_EQ(body["params"], "EgIQAg%3D%3D");
    EXPECT_EQ(body["context"]["client"]["gl"], "US");

    // answered false expects nullopt; a null message expects no catalog log line at all.
    struct Case {
        const char* name;
        SiteAnswer answer;
        bool answered;
        const char* message;
    };
    // Rate limited last: the catalog then sends the site nothing for a while.
    const std::vector<Case> cases = {
        {"HTML page",
         {200, "<html></html>", "text/html"},
         false,
         "channel search: the body was not a results page (wall or drift)"},
        {"no channels", {200, R"({"contents":{}})"}, true, nullptr},
        {"rate limited", {429, "{}"}, false, "channel search: no readable answer — offline, walled or cancelled"},
    };
    for (const auto& c : cases) {
        // One catalog serves every case; only the site's answer changes between them.
        site.answer("/youtubei/v1/search", c.answer);
        LogCapture logs;
        const auto got = catalog.searchChannels("query");
        EXPECT_EQ(got.has_value(), c.answered) << c.name;
        if (got) {
            // A readable answer without channels is an empty list, not a failure.
            EXPECT_TRUE(got->empty()) << c.name;
        }
        if (c.message) {
            EXPECT_TRUE(logs.contains(c.message)) << c.name;
        } else {
            EXPECT_TRUE(logs.messages("catalog").empty()) << c.name;
        }
    }
}

}  // namespace
