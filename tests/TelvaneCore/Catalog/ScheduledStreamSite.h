#pragma once

// A followed channel with one stream scheduled, as real streams tabs of 2026
// mark one: only a bottom-overlay "Upcoming" badge and a "Scheduled for …"
// text, no start time, no byline. Its fixture is the channel's recorded
// streams tab with its first item's badge and metadata changed so. Only the
// player could tell when it starts, and here the player cannot answer.

#include <string>
#include <vector>

#include "CatalogSiteStub.h"
#include "TelvaneCore/Support/PageText.h"
#include "TestSupport.h"

namespace telvane::test {

struct ScheduledStream {
    static constexpr const char* handle = "JeffGeerling";
    static constexpr const char* channelId = "UCR-DXc1voovS8nhAvccRZhg";
    static constexpr const char* videoId = "27J-wwgZydE";
    static constexpr const char* title = "The 1 Million Subscriber 'It was DNS' Livestream";

    static std::string channelsJSON() {
        return std::string(R"([{"handle":")") + handle + R"(","channelId":")" + channelId +
               R"(","title":"Jeff Geerling","weight":3,"groupId":"live","hidden":false,"compact":false,"sortIndex":1}])";
    }
    static std::string streamsTab() {
        return readFile(fixture("browse/streams-tab_scheduled-lockup_JeffGeerling_2026-05.json"));
    }
    static std::string streamsPage() {
        return "<!DOCTYPE html><html><body><script>var ytInitialData = " + streamsTab() + ";</script></body></html>";
    }
};

// How the player's answer fails: its endpoint answers 503 on every try, and
// the watch page it falls back on fails too, or comes without a player object.
struct PlayerFailure {
    std::string name;
    SiteAnswer watchPage;
};

inline std::string watchPageWithoutPlayer() {
    std::string page = readFile(fixture("html/pt_watch-page_video_WXxV9g7lsFE_2021-08.html"));
    constexpr std::string_view marker = "var ytInitialPlayerResponse = ";
    const auto object = PageText::jsonObject(marker, page);
    const auto at = page.find(marker);
    if (!object || at == std::string::npos) return page;
    page.erase(at, page.find(*object, at) + object->size() - at);
    return page;
}

inline std::vector<PlayerFailure> playerFailures() {
    return {
        {"the watch page failing too", {503, "Service Unavailable", "text/plain"}},
        {"a watch page without a player object", {200, watchPageWithoutPlayer(), "text/html"}},
    };
}

// Where the program can meet the scheduled item: the channel's streams page,
// its streams tab (the internal browse answer), or both; one left out fails.
struct ScheduleSources {
    bool page = true;
    bool tab = true;
};

// The channel's live page resolves to the channel itself, as for a channel
// with nothing live; the player and the watch page fail as `failure` says.
inline void serveUnconfirmedSchedule(CatalogSite& site, const PlayerFailure& failure, ScheduleSources sources = {}) {
    const SiteAnswer unavailable{503, "Service Unavailable", "text/plain"};
    site.answer(
        "/youtubei/v1/navigation/resolve_url",
        {200, std::string(R"({"endpoint":{"browseEndpoint":{"browseId":")") + ScheduledStream::channelId + R"("}}})"});
    site.answer("/youtubei/v1/player", unavailable);
    site.answer("/watch", failure.watchPage);
    site.answer("/youtubei/v1/browse", sources.tab ? SiteAnswer{200, ScheduledStream::streamsTab()} : unavailable);
    const SiteAnswer page = sources.page ? SiteAnswer{200, ScheduledStream::streamsPage(), "text/html"} : unavailable;
    site.answer(std::string("/@") + ScheduledStream::handle + "/streams", page);
    site.answer(std::string("/channel/") + ScheduledStream::channelId + "/streams", page);
}

}  // namespace telvane::test
