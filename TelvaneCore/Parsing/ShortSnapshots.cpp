/*
 * Turns a channel's parsed uploads feed into snapshots of its shorts, and builds the frame
 * thumbnail address each snapshot shows. fromFeed calls frameThumbnail once for each entry it
 * keeps.
 */
#include "TelvaneCore/Parsing/ShortSnapshots.h"

#include <functional>
#include <set>

#include "TelvaneCore/Site/IdShape.h"

namespace telvane::ShortSnapshots {

std::vector<LiveSnapshot> fromFeed(const UploadFeedParser::Feed& feed, const FollowedChannel& channel,
                                   std::string_view channelId) {
    // Drops one leading '@', so "@name" and "name" give the same handle.
    const std::string handle = channel.handle.starts_with('@') ? channel.handle.substr(1) : channel.handle;
    // The followed channel's own title wins; the feed's title fills in only when the channel has
    // none.
    const std::optional<std::string> channelTitle = channel.title ? channel.title : feed.channelTitle;
    std::set<std::string, std::less<>> taken;
    std::vector<LiveSnapshot> out;
    for (const auto& entry : feed.entries) {
        // Entries that are not shorts are skipped, and insert answers false for an id already
        // taken, so a repeated id keeps only its first entry.
        if (!entry.isShort || !taken.insert(entry.videoId).second) continue;
        LiveSnapshot s{handle};
        s.channelId = std::string(channelId);
        s.channelTitle = channelTitle;
        s.videoId = entry.videoId;
        s.title = entry.title;
        // Left empty when the id is not of video-id shape.
        s.thumbnailURL = frameThumbnail(entry.videoId);
        s.publishedAt = entry.published;
        out.push_back(std::move(s));
    }
    return out;
}

std::optional<std::string> frameThumbnail(std::string_view videoId) {
    // Unescaped, any other id could reshape the path or reach another host.
    if (!hasVideoIdShape(videoId)) return std::nullopt;
    return "https://" + std::string(thumbnailHost) + "/vi/" + std::string(videoId) + "/" + std::string(thumbnailFrame);
}

}  // namespace telvane::ShortSnapshots
