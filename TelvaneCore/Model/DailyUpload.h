#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/GroupMode.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Model/SeenRecord.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// Rules for upload rows: snapshots of a posted video rather than a broadcast.
namespace DailyUpload {

// How long after publication an upload is today's upload in a daily-uploads group.
inline constexpr double freshWindow = 86400;
inline constexpr std::string_view membersBadge = "MEMBERS";

bool isUploadRow(const LiveSnapshot& snapshot);

bool isFresh(std::optional<Date> publishedAt, GroupMode mode, Date now);

// Card badge: nothing without a publish date, "MEMBERS" for members-only,
// else the age badge.
[[nodiscard]] std::optional<std::string> badge(const LiveSnapshot& snapshot, GroupMode mode, Date now);
// Hour-based in daily-uploads groups, day-based elsewhere.
[[nodiscard]] std::optional<std::string> badge(std::optional<Date> publishedAt, GroupMode mode, Date now);
std::string showsBadge(Date publishedAt, Date now);

// Toast badge: like the card badge, with "NEW" under an hour.
[[nodiscard]] std::optional<std::string> toastBadge(const LiveSnapshot& snapshot, GroupMode mode, Date now);
[[nodiscard]] std::optional<std::string> toastBadge(std::optional<Date> publishedAt, GroupMode mode, Date now);

std::string bannerTitle(GroupMode mode, std::string_view channelName);

// An upload row is upcoming while it is news to the user, offline otherwise.
StreamPhase phase(std::optional<Date> publishedAt, const std::optional<std::string>& videoId,
                  const std::optional<SeenRecord>& seen, const std::vector<LiveSnapshot>& feed, GroupMode mode,
                  Date now);

// Which upload a channel holds after a fetch; a fetch never replaces a video
// with an older one.
[[nodiscard]] std::optional<LiveSnapshot> keepNewer(const std::optional<LiveSnapshot>& held,
                                                    const std::optional<LiveSnapshot>& fetched);

}  // namespace DailyUpload

}  // namespace telvane
