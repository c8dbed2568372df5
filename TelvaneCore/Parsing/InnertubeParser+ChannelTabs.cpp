#include "TelvaneCore/Parsing/InnertubeParser.h"

namespace telvane {

using namespace sitejson;

namespace {

constexpr std::string_view kVideoContentType = "LOCKUP_CONTENT_TYPE_VIDEO";

struct VideoItem {
    Object lockup;
    std::string videoId;
};

// The lockup of a grid item that is a video, with its id.
std::optional<VideoItem> videoItem(const Element& item) {
    const auto lockup = objectPath(asObject(item), {"richItemRenderer", "content", "lockupViewModel"});
    if (!lockup || stringAt(lockup, "contentType") != kVideoContentType) return std::nullopt;
    const auto id = stringAt(lockup, "contentId");
    if (!id || !hasVideoIdShape(*id)) return std::nullopt;
    return VideoItem{*lockup, std::string(*id)};
}

LiveSnapshot baseSnapshot(const VideoItem& item, std::string_view handle, std::string_view channelId) {
    LiveSnapshot s;
    s.channelHandle = std::string(handle);
    s.channelId = std::string(channelId);
    s.videoId = item.videoId;
    s.title = InnertubeParser::lockupTitle(item.lockup);
    s.thumbnailURL = InnertubeParser::lockupThumbnailURL(item.lockup);
    return s;
}

}  // namespace

std::optional<Array> InnertubeParser::selectedTabItems(const Document& answer) {
    const auto tabs =
        objectArrayAt(objectPath(answer.rootObject(), {"contents", "twoColumnBrowseResultsRenderer"}), "tabs");
    if (!tabs) return std::nullopt;
    for (const Element tab : *tabs) {
        const auto renderer = objectAt(asObject(tab), "tabRenderer");
        const auto grid = objectArrayAt(objectPath(renderer, {"content", "richGridRenderer"}), "contents");
        if (grid && flagAt(renderer, "selected")) return grid;
    }
    return std::nullopt;
}

std::optional<std::vector<LiveSnapshot>> InnertubeParser::parseChannelLiveTab(Text data, std::string_view handle,
                                                                              std::string_view channelId, Date now) {
    const auto doc = Document::open(data);
    if (!doc) return std::nullopt;
    const auto items = selectedTabItems(*doc);
    if (!items) return std::nullopt;
    std::vector<LiveSnapshot> result;
    for (const Element element : *items) {
        const auto item = videoItem(element);
        if (!item) continue;
        const LockupBadge badge = lockupLiveBadge(item->lockup);
        if (badge == LockupBadge::none) break;  // past streams follow the live and upcoming ones
        LiveSnapshot s = baseSnapshot(*item, handle, channelId);
        s.scheduledStart = now;
        if (badge == LockupBadge::live) {
            s.actualStart = now;
        } else {
            s.upcomingSince = now;
        }
        result.push_back(std::move(s));
    }
    return result;
}

std::vector<LiveSnapshot> InnertubeParser::parseChannelVideosTab(Text data, std::string_view handle,
                                                                 std::string_view channelId, Date now) {
    const auto doc = Document::open(data);
    if (!doc) return {};
    const auto items = selectedTabItems(*doc);
    if (!items) return {};
    std::vector<LiveSnapshot> result;
    for (const Element element : *items) {
        const auto item = videoItem(element);
        if (!item || !lockupDurationText(item->lockup)) continue;
        LiveSnapshot s = baseSnapshot(*item, handle, channelId);
        s.publishedAt = lockupPublishedDate(item->lockup, now);
        if (lockupIsMembersOnly(item->lockup)) s.membersOnly = true;
        result.push_back(std::move(s));
    }
    return result;
}

}  // namespace telvane
