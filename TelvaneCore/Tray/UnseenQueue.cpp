/*
 * Orders one channel's unseen uploads into a watch queue, in two forms. One takes a SeenRecord and
 * a chosen order. The other takes the last seen video id and is always oldest first. In both,
 * unseen() filters the feed, next() takes the queue's head, and following() reorders the filtered
 * list into watching order and hands it to after(). The remaining functions wrap ShortSnapshots
 * and build the count badge.
 */
#include "TelvaneCore/Tray/UnseenQueue.h"

#include <algorithm>

namespace telvane::UnseenQueue {

namespace {

// The id after `videoId` in `queue`; `fallback` when it is not queued.
std::optional<std::string> after(std::string_view videoId, const std::vector<LiveSnapshot>& queue,
                                 const std::optional<LiveSnapshot>& fallback) {
    // Snapshots without a video id never match.
    const auto found = std::find_if(queue.begin(), queue.end(),
                                    [&](const LiveSnapshot& s) { return s.videoId && *s.videoId == videoId; });
    // The sought video may have dropped out of the queue, for example by being marked seen. Then
    // the fallback, the queue's head, is returned. An empty queue gives nothing.
    if (found == queue.end()) return fallback ? fallback->videoId : std::nullopt;
    const auto following = std::next(found);
    // The last queued video has no successor, and the queue does not wrap around.
    if (following == queue.end()) return std::nullopt;
    return following->videoId;
}

}  // namespace

std::vector<LiveSnapshot> unseen(const std::vector<LiveSnapshot>& list, const SeenRecord& seen) {
    std::vector<LiveSnapshot> out;
    for (const auto& s : list) {
        // The record judges each snapshot against the whole feed, not just the entries kept so
        // far.
        if (!seen.isSeen(s, list)) out.push_back(s);
    }
    return out;
}

std::optional<LiveSnapshot> next(const std::vector<LiveSnapshot>& list, const SeenRecord& seen, Order order) {
    const auto open = unseen(list, seen);
    if (open.empty()) return std::nullopt;
    // The filtered list keeps feed order, newest first. For open [C,B,A], oldestFirst gives A and
    // newestFirst gives C.
    return order == Order::oldestFirst ? open.back() : open.front();
}

std::optional<std::string> following(std::string_view videoId, const std::vector<LiveSnapshot>& list,
                                     const SeenRecord& seen, Order order) {
    std::vector<LiveSnapshot> queue = unseen(list, seen);
    // Reversing puts the first video to watch at the front. after() then walks in watching order,
    // and the front serves as the fallback.
    if (order == Order::oldestFirst) std::reverse(queue.begin(), queue.end());
    const std::optional<LiveSnapshot> first = queue.empty() ? std::nullopt : std::optional(queue.front());
    return after(videoId, queue, first);
}

std::vector<LiveSnapshot> unseen(const std::vector<LiveSnapshot>& list,
                                 const std::optional<std::string>& lastSeenVideoId) {
    // With no last seen video, everything counts as unseen.
    if (!lastSeenVideoId) return list;
    const auto last =
        std::find_if(list.begin(), list.end(), [&](const LiveSnapshot& s) { return s.videoId == *lastSeenVideoId; });
    if (last == list.end() || !last->publishedAt) return list;
    const Date cutoff = *last->publishedAt;
    std::vector<LiveSnapshot> out;
    for (const auto& s : list) {
        // Undated entries compare as the distant past, so they never pass the cutoff. The
        // comparison is strict: with a cutoff of 10:00, an entry at 10:00 is dropped and one at
        // 10:01 is kept.
        if (s.publishedAt.value_or(Date::distantPast()) > cutoff) out.push_back(s);
    }
    return out;
}

std::optional<LiveSnapshot> next(const std::vector<LiveSnapshot>& list,
                                 const std::optional<std::string>& lastSeenVideoId) {
    const auto open = unseen(list, lastSeenVideoId);
    if (open.empty()) return std::nullopt;
    // Feed order is kept, so the back is the oldest unseen video.
    return open.back();
}

std::optional<std::string> following(std::string_view videoId, const std::vector<LiveSnapshot>& list,
                                     const std::optional<std::string>& lastSeenVideoId) {
    std::vector<LiveSnapshot> queue = unseen(list, lastSeenVideoId);
    // This form is always oldest first, so the list is reversed unconditionally.
    std::reverse(queue.begin(), queue.end());
    const std::optional<LiveSnapshot> oldest = queue.empty() ? std::nullopt : std::optional(queue.front());
    return after(videoId, queue, oldest);
}

std::vector<LiveSnapshot> snapshots(const UploadFeedParser::Feed& feed, const FollowedChannel& channel,
                                    std::string_view channelId) {
    return ShortSnapshots::fromFeed(feed, channel, channelId);
}

std::optional<std::string> cardThumbnail(std::string_view videoId) { return ShortSnapshots::frameThumbnail(videoId); }

std::optional<std::string> unseenBadge(int count) {
    if (count < 1) return std::nullopt;
    // A count of 3 gives "3" followed by badgeSuffix; 0 or less gives nothing.
    return std::to_string(count) + std::string(badgeSuffix);
}

}  // namespace telvane::UnseenQueue
