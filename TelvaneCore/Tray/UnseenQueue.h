#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Model/SeenRecord.h"
#include "TelvaneCore/Parsing/ShortSnapshots.h"
#include "TelvaneCore/Parsing/UploadFeedParser.h"

namespace telvane {

// The queue of one channel's uploads watched video after video. Every list
// is the channel's feed order, newest first; oldest-first queues therefore
// start at the end of the list. Video ids compare as whole texts.
namespace UnseenQueue {

enum class Order { oldestFirst, newestFirst };

// The thumbnail host and the frame shown on queue cards.
inline constexpr std::string_view thumbnailHost = ShortSnapshots::thumbnailHost;
inline constexpr std::string_view thumbnailFrame = ShortSnapshots::thumbnailFrame;
inline constexpr std::string_view badgeSuffix = " NEW";

// With the channel's seen record (the list is its own feed for the mark).
std::vector<LiveSnapshot> unseen(const std::vector<LiveSnapshot>& list, const SeenRecord& seen);
[[nodiscard]] std::optional<LiveSnapshot> next(const std::vector<LiveSnapshot>& list, const SeenRecord& seen,
                                               Order order);
// The video after `videoId` in the queue; when it is not queued (say, just
// marked seen) the queue's next video.
[[nodiscard]] std::optional<std::string> following(std::string_view videoId, const std::vector<LiveSnapshot>& list,
                                                   const SeenRecord& seen, Order order);

// With the id of the last seen video: everything published strictly after
// it, oldest first. An unknown or undated last video leaves the whole list.
std::vector<LiveSnapshot> unseen(const std::vector<LiveSnapshot>& list,
                                 const std::optional<std::string>& lastSeenVideoId);
[[nodiscard]] std::optional<LiveSnapshot> next(const std::vector<LiveSnapshot>& list,
                                               const std::optional<std::string>& lastSeenVideoId);
[[nodiscard]] std::optional<std::string> following(std::string_view videoId, const std::vector<LiveSnapshot>& list,
                                                   const std::optional<std::string>& lastSeenVideoId);

// The shorts of an uploads feed, one snapshot per video id, in feed order.
std::vector<LiveSnapshot> snapshots(const UploadFeedParser::Feed& feed, const FollowedChannel& channel,
                                    std::string_view channelId);

// "https://i.ytimg.com/vi/<id>/frame0.jpg". The id goes into the path
// unescaped, so only ids of the watch-address shape give an address.
[[nodiscard]] std::optional<std::string> cardThumbnail(std::string_view videoId);

// "3 NEW"; nothing below 1.
[[nodiscard]] std::optional<std::string> unseenBadge(int count);

}  // namespace UnseenQueue

}  // namespace telvane
