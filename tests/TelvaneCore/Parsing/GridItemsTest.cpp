// Channel grids as the site has sent them: real pages and tabs of both
// layouts, and one streams tab rebuilt in every layout.
#include "TelvaneCore/Parsing/InnertubeParser.h"

#include <gtest/gtest.h>

#include "ParsingTestSupport.h"

namespace telvane {
namespace {

using test::fixtureBody;
using test::JsonLiteral;
using test::utc;
using State = InnertubeParser::GridItem::State;

// The two /streams pages were captured on 2025-10-20 around 19:31 UTC.
const Date kGridNow = utc(2025, 10, 20, 19, 32);

// What a test compares of a stream reading: its id, and "live", "upcoming"
// or "upcoming@<start>" when the item gave its start.
std::vector<std::string> readings(const std::vector<LiveSnapshot>& list) {
    // The order of checks sets the reading. An actual start makes "live" even where a scheduled
    // start is also set, and upcomingSince is checked before scheduledStart. A snapshot with none
    // of the three is just its id, and "?" marks a missing id.
    std::vector<std::string> out;
    for (const auto& s : list) {
        std::string r = s.videoId.value_or("?");
        if (s.actualStart) {
            r += " live";
        } else if (s.upcomingSince) {
            r += " upcoming";
        } else if (s.scheduledStart) {
            // The double is cast so to_string prints whole seconds, "1760943000" rather than
            // "1760943000.000000".
            r += " upcoming@" + std::to_string(static_cast<long long>(s.scheduledStart->unixSeconds()));
        }
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<std::string> videoIds(const std::vector<LiveSnapshot>& list) {
    std::vector<std::string> out;
    // Ids only, in list order, for comparing two reads that differ in other fields.
    for (const auto& s : list) out.push_back(s.videoId.value_or("?"));
    return out;
}

// Every object of a document that stands under `key`, in document order.
std::vector<sitejson::Object> objectsUnder(const sitejson::Document& doc, std::string_view key) {
    std::vector<sitejson::Object> out;
    // forEachObject hands over each object with the key it stands under; only those under the
    // given key are kept.
    InnertubeParser::forEachObject(doc.root(), [&](const sitejson::Object& object, std::string_view at) {
        if (at == key) out.push_back(object);
    });
    return out;
}

TEST(GridItemsTest, RealStreamsPagesListTheChannelsOwnStreamsInPageOrder) {
    struct Case {
        const char* fixture;
        const char* owner;
        std::vector<std::string> expected;
    } cases[] = {
        {"html/ylc_channel-page_streams_single-live_TheSilentWatcher_2025-10.html",
         "UCCkmgsl8W18oR6c_W7UZ1lQ",
         {"Q7zImoEl0YQ live"}},
        {"html/ylc_channel-page_streams_live-and-scheduled_Firstpost_2025-10.html",
         "UCz8QaiQxApLq8sLNcszYyJw",
         {"s8fnTMVKtxk upcoming@1760943000", "Kq_tocerdMw live", "Q5DLX854XVw live", "HlZZXwFqjeY live",
          "i5ZIayjRcw4 live", "KmK8Nok7z20 live", "A6-QQGWFQsg live"}},
    };
    for (const auto& c : cases) {
        const std::string page = fixtureBody(c.fixture);
        // The owner id read out of the page must match the expected channel before any stream is
        // checked.
        EXPECT_EQ(InnertubeParser::pageOwnerChannelId(page), c.owner) << c.fixture;
        // With the followed channel's id, as the page road reads it, and with
        // the owner the page names.
        for (const std::optional<std::string_view> owner :
             {std::optional<std::string_view>(c.owner), std::optional<std::string_view>()}) {
            // A fixed time is passed as now, so readings that depend on it do not vary with the
            // clock.
            const auto read = InnertubeParser::readLivePage(page, "h", owner, kGridNow);
            ASSERT_TRUE(read) << c.fixture;
            EXPECT_EQ(readings(*read), c.expected) << c.fixture;
            for (const auto& s : *read) {
                // Under both owner arguments, every returned stream must belong to the page's
                // owner and carry a title.
                EXPECT_TRUE(InnertubeParser::belongs(s, c.owner)) << c.fixture << " " << *s.videoId;
                EXPECT_TRUE(s.title.has_value()) << c.fixture << " " << *s.videoId;
            }
        }
    }
}

TEST(GridItemsTest, BothVideosTabLayoutsGiveTheSameUploads) {
    const std::string older =
        fixtureBody("browse/np_browse_videos-tab_videoRenderer_CaptainDisillusion_2026-01.mock.json");
    const std::string lockups = fixtureBody("browse/np_browse_videos-tab_lockup_CaptainDisillusion_2026-07.mock.json");
    constexpr const char* channel = "UCEOXxzW2vU0P-0THehuIIeg";
    const Date now = utc(2026, 7, 2);
    // The same uploads in two layouts, read with the same handle, channel and time.
    const auto a = InnertubeParser::parseChannelVideosTab(older, "CaptainDisillusion", channel, now);
    const auto b = InnertubeParser::parseChannelVideosTab(lockups, "CaptainDisillusion", channel, now);
    ASSERT_EQ(a.size(), 30u);
    // The ids must match in the same order, and the two ends are pinned so that a shift or a
    // cut-short list shows.
    EXPECT_EQ(videoIds(a), videoIds(b));
    EXPECT_EQ(a.front().videoId, "xDLxFGXuPEc");
    EXPECT_EQ(a.back().videoId, "1qSTcxt2t74");
    // The loop stops at the shorter list, so a length mismatch, already reported above, cannot
    // index past either end.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        EXPECT_EQ(a[i].title, b[i].title) << i;
        EXPECT_TRUE(a[i].publishedAt && b[i].publishedAt) << i;
        // Each item has a publication time and a thumbnail URL that contains its own video id.
        EXPECT_TRUE(a[i].thumbnailURL && a[i].thumbnailURL->find(*a[i].videoId) != std::string::npos) << i;
        EXPECT_EQ(a[i].channelId, channel);
    }
    // Uploads only: nothing live on either, and both are readable.
    for (const std::string* tab : {&older, &lockups}) {
        // The live reader gives a list here, not nullopt. An empty list means the tab was read and
        // nothing is live, which differs from an unreadable tab.
        const auto live = InnertubeParser::parseChannelLiveTab(*tab, "CaptainDisillusion", channel, now);
        ASSERT_TRUE(live);
        EXPECT_TRUE(live->empty());
    }
}

TEST(GridItemsTest, LiveLockupsOfAWatchPageReadAsLive) {
    const auto doc = sitejson::Document::open(fixtureBody("next/np_next_live_with-live-lockups_2026-07.mock.json"));
    ASSERT_TRUE(doc);
    std::vector<std::string> live;
    std::optional<std::string> firstByline;
    // Every lockupViewModel in the watch response must read as an item, and none may be upcoming;
    // the live ones are collected in document order.
    for (const auto& lockup : objectsUnder(*doc, "lockupViewModel")) {
        const auto item = InnertubeParser::readLockupItem(lockup, kGridNow);
        ASSERT_TRUE(item);
        // Items with no byline leave firstByline empty, so the byline kept is that of the first
        // item that names one.
        if (!firstByline) firstByline = item->bylineChannelId;
        if (item->state == State::live) live.push_back(item->videoId);
        EXPECT_NE(item->state, State::upcoming) << item->videoId;
    }
    EXPECT_EQ(live,
              (std::vector<std::string>{"4xDzrJKXOOY", "yf5NOyy1SXU", "7n9Dqsy3aj4", "1Tl2FtV06qo", "bOPie_LopEU"}));
    // Related items name their channel: Lofi Girl's first.
    EXPECT_EQ(firstByline, "UCSJ4gkVC6NrvII8umztf0Ow");
}

TEST(GridItemsTest, The2024GridsReadThroughTheSameReading) {
    struct Case {
        const char* fixture;
        std::size_t items;
        std::vector<std::string> live;
        std::vector<std::pair<std::string, double>> upcoming;
    } cases[] = {
        {"browse/np_browse_channel_with-LIVE_NOW-badges_UCQvWX73GQygcwXOTSf_VDVg_2024-11.mock.json",
         60,
         {"4gPEDsZ2RFI", "l0kKprfpQGM", "CTqbNQA7WI0", "UlmKGetifLc", "jTtxxLorcGA", "qNem6pJGE-E", "YqcblRqxrwI",
          "QloKaFONUdg", "_qJNPNf0ESI", "MRVXEOTw568", "noMGFcra4w4", "YqWn7LX7kXk"},
         {}},
        {"browse/np_browse_videos-tab_with-upcoming_UC-9-kyTW8ZkZNDHQJ6FgpwQ_2024-07.mock.json",
         24,
         {},
         {{"B_dkwPx9J9Y", 1721399400}, {"HIWtxPlRSag", 1721403000}}},
    };
    for (const auto& c : cases) {
        const auto doc = sitejson::Document::open(fixtureBody(c.fixture));
        ASSERT_TRUE(doc);
        // The items are every gridVideoRenderer object anywhere in the response, and their count
        // guards against the search missing or adding some.
        const auto renderers = objectsUnder(*doc, "gridVideoRenderer");
        ASSERT_EQ(renderers.size(), c.items) << c.fixture;
        std::vector<std::string> live;
        std::vector<std::pair<std::string, double>> upcoming;
        for (const auto& renderer : renderers) {
            const auto item = InnertubeParser::readRendererItem(renderer, kGridNow);
            ASSERT_TRUE(item) << c.fixture;
            // Every item of these grids names its channel.
            EXPECT_TRUE(item->bylineChannelId.has_value()) << item->videoId;
            if (item->state == State::live) live.push_back(item->videoId);
            // The start time is dereferenced, so every upcoming item of these grids is expected to
            // give one; it is compared as Unix seconds.
            if (item->state == State::upcoming) upcoming.emplace_back(item->videoId, item->startTime->unixSeconds());
            if (item->state == State::past) {
                // Past items must give their length text.
                EXPECT_TRUE(item->durationText.has_value()) << item->videoId;
            }
        }
        EXPECT_EQ(live, c.live) << c.fixture;
        EXPECT_EQ(upcoming, c.upcoming) << c.fixture;
    }
}

// ---- One streams tab in every layout ----------------------------------------------

struct TabItem {
    std::string id;
    State state;
    double start = 0;  // an upcoming item's start, where the layout gives one
};

// Upcoming first, then two live items, then a past one, then a live one after it. The live tab
// reader stops at the past item, so live0000003 appears only in the page road's reading.
const std::vector<TabItem> kTabItems = {
    {"upcoming001", State::upcoming, 1760943000},
    {"live0000001", State::live},
    {"live0000002", State::live},
    {"past0000001", State::past},
    {"live0000003", State::live},  // past streams end the read
};

// Builds the members of a renderer without its braces, so the caller can wrap them as
// videoRenderer or gridVideoRenderer. Each title is "t-" plus the id, which the tests check. Live
// items carry a LIVE overlay and upcoming ones an upcomingEventData start with an UPCOMING
// overlay. Anything else gets a length, a "Streamed" time and a DEFAULT overlay.
std::string rendererBody(const TabItem& item) {
    std::string body = R"("videoId":")" + item.id + R"(","title":{"runs":[{"text":"t-)" + item.id + R"("}]},)";
    switch (item.state) {
        case State::live:
            return body +
                   R"("thumbnailOverlays":[{"thumbnailOverlayTimeStatusRenderer":{"text":{"runs":[{"text":"LIVE"}]},"style":"LIVE"}}])";
        case State::upcoming:
            // The start is written as whole seconds, so 1760943000 becomes the string
            // "1760943000".
            return body + R"("upcomingEventData":{"startTime":")" + std::to_string(static_cast<long long>(item.start)) +
                   R"("},"thumbnailOverlays":[{"thumbnailOverlayTimeStatusRenderer":{"text":{"simpleText":"Upcoming"},"style":"UPCOMING"}}])";
        default:
            return body +
                   R"("lengthText":{"simpleText":"1:02:03"},"publishedTimeText":{"simpleText":"Streamed 5 hours ago"},)" +
                   R"("thumbnailOverlays":[{"thumbnailOverlayTimeStatusRenderer":{"text":{"simpleText":"1:02:03"},"style":"DEFAULT"}}])";
    }
}

// The badge is a lockup's only sign of state. Upcoming and past share the default style and differ
// only by text. A lockup carries no start time, which is why lockup layouts read without "@".
std::string lockupBadge(const TabItem& item) {
    switch (item.state) {
        case State::live:
            return R"({"thumbnailBadgeViewModel":{"text":"LIVE","badgeStyle":"THUMBNAIL_OVERLAY_BADGE_STYLE_LIVE"}})";
        case State::upcoming:
            return R"({"thumbnailBadgeViewModel":{"text":"Upcoming","badgeStyle":"THUMBNAIL_OVERLAY_BADGE_STYLE_DEFAULT"}})";
        default:
            return R"({"thumbnailBadgeViewModel":{"text":"1:02:03","badgeStyle":"THUMBNAIL_OVERLAY_BADGE_STYLE_DEFAULT"}})";
    }
}

std::string gridLockup(const TabItem& item, bool olderBadges) {
    // The older layout puts the badges in thumbnailBadges of a thumbnailOverlayBadgeViewModel, the
    // newer in badges of a thumbnailBottomOverlayViewModel.
    const std::string overlay =
        olderBadges ? R"({"thumbnailOverlayBadgeViewModel":{"thumbnailBadges":[)" + lockupBadge(item) + "]}}"
                    : R"({"thumbnailBottomOverlayViewModel":{"badges":[)" + lockupBadge(item) + "]}}";
    return R"({"lockupViewModel":{"contentType":"LOCKUP_CONTENT_TYPE_VIDEO","contentId":")" + item.id +
           R"(","contentImage":{"thumbnailViewModel":{"overlays":[)" + overlay +
           R"(]}},"metadata":{"lockupMetadataViewModel":{"title":{"content":"t-)" + item.id + R"("}}}}})";
}

enum class Layout { richVideoRenderer, gridRenderer, lockupBottomBadges, lockupOverlayBadges };

// The tab's answer, as the browse endpoint or a page's initial data has it.
std::string streamsTab(Layout layout, const std::vector<TabItem>& items) {
    std::string joined;
    for (const auto& item : items) {
        std::string element;
        switch (layout) {
            case Layout::richVideoRenderer:
                element = R"({"richItemRenderer":{"content":{"videoRenderer":{)" + rendererBody(item) + "}}}}";
                break;
            case Layout::gridRenderer: element = R"({"gridVideoRenderer":{)" + rendererBody(item) + "}}"; break;
            case Layout::lockupBottomBadges:
            case Layout::lockupOverlayBadges:
                element = R"({"richItemRenderer":{"content":)" +
                          gridLockup(item, layout == Layout::lockupOverlayBadges) + "}}";
                break;
        }
        // Commas go only between elements.
        joined += (joined.empty() ? "" : ",") + element;
    }
    // A continuation item always closes the list, even with no items, so the readers have to pass
    // over it.
    joined += (joined.empty() ? "" : ",") +
              std::string(R"({"continuationItemRenderer":{"trigger":"CONTINUATION_TRIGGER_ON_ITEM_SHOWN"}})");
    // The grid renderer sits inside a section list and an item section; every other layout is the
    // contents of a rich grid.
    const std::string content =
        layout == Layout::gridRenderer
            ? R"({"sectionListRenderer":{"contents":[{"itemSectionRenderer":{"contents":[{"gridRenderer":{"items":[)" +
                  joined + "]}}]}}]}}"
            : R"({"richGridRenderer":{"contents":[)" + joined + "]}}";
    // An unselected tab comes first, so the selected Live tab is not the first one in the list.
    return R"({"contents":{"twoColumnBrowseResultsRenderer":{"tabs":[{"tabRenderer":{"title":"Home"}},)"
           R"({"tabRenderer":{"selected":true,"title":"Live","content":)" +
           content + "}}]}}}";
}

TEST(GridItemsTest, AStreamsTabReadsTheSameInEveryLayout) {
    constexpr const char* channel = "UCaaaaaaaaaaaaaaaaaaaaaa";
    // Renderer layouts carry the upcoming start; lockup layouts do not, so their upcoming item
    // reads as "upcoming" with no time.
    const std::vector<std::string> withStart = {"upcoming001 upcoming@1760943000", "live0000001 live",
                                                "live0000002 live"};
    const std::vector<std::string> withoutStart = {"upcoming001 upcoming", "live0000001 live", "live0000002 live"};
    struct Case {
        const char* name;
        Layout layout;
        const std::vector<std::string>& tab;   // the live tab's reading
        const std::vector<std::string>& page;  // the page road's
    } cases[] = {
        {"rich grid of video renderers", Layout::richVideoRenderer, withStart, withStart},
        {"grid of grid video renderers", Layout::gridRenderer, withStart, withStart},
        {"lockups, badges at the bottom", Layout::lockupBottomBadges, withoutStart, withoutStart},
        {"lockups, badges in the older place", Layout::lockupOverlayBadges, withoutStart, withoutStart},
    };
    for (const auto& c : cases) {
        const std::string tab = streamsTab(c.layout, kTabItems);
        const auto live = InnertubeParser::parseChannelLiveTab(tab, "h", channel, kGridNow);
        ASSERT_TRUE(live) << c.name;
        EXPECT_EQ(readings(*live), c.tab) << c.name;
        // Each title must be the one rendererBody or gridLockup wrote.
        for (const auto& s : *live) EXPECT_EQ(s.title, "t-" + *s.videoId) << c.name;

        // The page road reads every item; the past one is neither live nor upcoming.
        const std::string page = "<script>var ytInitialData = " + tab + ";</script>";
        const auto streams = InnertubeParser::readLivePage(page, "h", channel, kGridNow);
        ASSERT_TRUE(streams) << c.name;
        auto expected = c.page;
        // The past item is read but not returned, while the live item after it is returned, so the
        // page reading has one more live stream than the tab reading.
        expected.push_back("live0000003 live");
        EXPECT_EQ(readings(*streams), expected) << c.name;
    }
}

// Items of a channel's own tab carry no byline; one that names another
// channel is not the channel's, on the tab or on its page.
TEST(GridItemsTest, ABylineNamingAnotherChannelIsRefused) {
    constexpr const char* channel = "UCaaaaaaaaaaaaaaaaaaaaaa";
    // own has no byline. other has a short byline naming a different channel. named has an owner
    // text naming the followed channel itself.
    const std::string own = rendererBody({"live0000001", State::live});
    const std::string other =
        rendererBody({"live0000002", State::live}) +
        R"(,"shortBylineText":{"runs":[{"text":"Other","navigationEndpoint":{"browseEndpoint":{"browseId":"UCxxxxxxxxxxxxxxxxxxxxxx"}}}]})";
    const std::string named =
        rendererBody({"live0000003", State::live}) +
        R"(,"ownerText":{"runs":[{"navigationEndpoint":{"browseEndpoint":{"browseId":"UCaaaaaaaaaaaaaaaaaaaaaa"}}}]})";
    // An empty tab is built and the three items are spliced in before its continuation item; their
    // string ends in a comma, so the list stays valid JSON.
    std::string tab = streamsTab(Layout::richVideoRenderer, {});
    const std::string items = R"({"richItemRenderer":{"content":{"videoRenderer":{)" + own +
                              R"(}}}},{"richItemRenderer":{"content":{"videoRenderer":{)" + other +
                              R"(}}}},{"richItemRenderer":{"content":{"videoRenderer":{)" + named + "}}}},";
    tab.insert(tab.find(R"({"continuationItemRenderer")"), items);
    // Only the item naming another channel is dropped; naming the followed channel counts the same
    // as naming none.
    const std::vector<std::string> expected = {"live0000001 live", "live0000003 live"};
    EXPECT_EQ(readings(*InnertubeParser::parseChannelLiveTab(tab, "h", channel, kGridNow)), expected);
    const auto page =
        InnertubeParser::readLivePage("<script>var ytInitialData = " + tab + ";</script>", "h", channel, kGridNow);
    ASSERT_TRUE(page);
    EXPECT_EQ(readings(*page), expected);
}

TEST(GridItemsTest, GridsOfUnreadableItemsTellNothing) {
    constexpr const char* channel = "UCaaaaaaaaaaaaaaaaaaaaaa";
    const std::string unknownLayout =
        R"({"richItemRenderer":{"content":{"videoViewModel":{"videoId":"live0000001"}}}})";
    const std::string unknownElement = R"({"gridVideoViewModel":{"videoId":"live0000001"}})";
    const std::string noBadge =
        R"({"richItemRenderer":{"content":{"lockupViewModel":{"contentType":"LOCKUP_CONTENT_TYPE_VIDEO","contentId":"live0000001"}}}})";
    const std::string badId =
        R"({"richItemRenderer":{"content":{"lockupViewModel":{"contentType":"LOCKUP_CONTENT_TYPE_VIDEO","contentId":"abc"}}}})";
    const std::string playlist =
        R"({"richItemRenderer":{"content":{"lockupViewModel":{"contentType":"LOCKUP_CONTENT_TYPE_PLAYLIST","contentId":"PLxxxxxxxx"}}}})";
    const std::string past =
        R"({"richItemRenderer":{"content":)" + gridLockup({"past0000001", State::past}, false) + "}}";
    const std::string live =
        R"({"richItemRenderer":{"content":)" + gridLockup({"live0000009", State::live}, true) + "}}";
    using Readings = std::optional<std::vector<std::string>>;
    // nothing stands for an unreadable grid, empty for a grid that was read with nothing live;
    // each case says which one it must give.
    const Readings nothing;
    const Readings empty = std::vector<std::string>{};
    // Past streams only, or a playlist, read as empty. Unknown items, unknown elements and lockups
    // whose state cannot be read make the grid unreadable unless a live item is found among them.
    // An unknown container is unreadable even when it holds a live item.
    struct Case {
        const char* name;
        std::vector<std::string> elements;
        Readings tab;
        Readings page;
        // The default is the container the readers know; the last two cases swap in one they do
        // not.
        const char* container = "richGridRenderer";  // what holds the selected tab's grid
    } cases[] = {
        {"an empty grid", {}, empty, empty},
        {"past streams only", {past}, empty, empty},
        {"a playlist is no item", {playlist}, empty, empty},
        {"items of a layout the readers do not know", {unknownLayout, unknownLayout}, nothing, nothing},
        {"elements of a layout the readers do not know", {unknownElement}, nothing, nothing},
        {"items whose state cannot be read", {noBadge, badId}, nothing, nothing},
        {"an unreadable item before a live one is passed over",
         {noBadge, unknownLayout, live},
         std::vector<std::string>{"live0000009 live"},
         std::vector<std::string>{"live0000009 live"}},
        {"past streams in a container the readers do not know", {past}, nothing, nothing, "tabGridViewModel"},
        {"a live stream in a container the readers do not know", {live}, nothing, nothing, "tabGridViewModel"},
    };
    for (const auto& c : cases) {
        std::string joined;
        // Every element is followed by a comma, since an empty continuation item always ends the
        // list.
        for (const auto& e : c.elements) joined += e + ",";
        // A single selected tab, whose grid is held by the case's container.
        const std::string tab =
            R"({"contents":{"twoColumnBrowseResultsRenderer":{"tabs":[{"tabRenderer":{"selected":true,"content":{")" +
            std::string(c.container) + R"(":{"contents":[)" + joined + R"({"continuationItemRenderer":{}}]}}}}]}}})";
        const auto read = InnertubeParser::parseChannelLiveTab(tab, "h", channel, kGridNow);
        // Both results are mapped to Readings, so "unreadable" and "read" compare in one check.
        EXPECT_EQ(read ? Readings(readings(*read)) : nothing, c.tab) << c.name;
        const auto page =
            InnertubeParser::readLivePage("<script>var ytInitialData = " + tab + ";</script>", "h", channel, kGridNow);
        EXPECT_EQ(page ? Readings(readings(*page)) : nothing, c.page) << c.name;
        // The list readers say nothing is live where they cannot tell.
        EXPECT_TRUE(InnertubeParser::parseAllLivePage("<script>var ytInitialData = " + tab + ";</script>", "h", channel,
                                                      kGridNow)
                        .size() == (page ? page->size() : 0u))
            << c.name;
    }
}

}  // namespace
}  // namespace telvane
