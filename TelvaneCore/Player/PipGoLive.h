#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// What a window that has not played yet does when its video goes live or the
// channel's live stream moves to another video.
namespace PipGoLive {

inline constexpr int maxReloads = 2;
inline constexpr double secondReloadDelay = 90;
inline constexpr double bootGraceSeconds = 20;

// Reloads issued for one video.
struct Reloads {
    int count = 0;
    Date last;
    bool operator==(const Reloads&) const = default;
};

struct Load {
    std::string videoId;
    bool operator==(const Load&) const = default;
};
struct Stay {
    bool operator==(const Stay&) const = default;
};
struct Reload {
    bool operator==(const Reload&) const = default;
};
using Action = std::variant<Load, Stay, Reload>;

Action action(std::string_view videoId, bool hasPlayed, const std::optional<Reloads>& reloads,
              const std::optional<std::string>& handle, const std::vector<ChannelStatus>& rows, Date now,
              std::optional<double> loadedFor);

bool mayReload(const std::optional<Reloads>& reloads, Date now);

// The row to adopt when the window's upcoming video has gone live.
[[nodiscard]] std::optional<ChannelStatus> liveStatus(const std::optional<ChannelStatus>& replacing,
                                                      std::string_view videoId, const std::vector<ChannelStatus>& rows,
                                                      Date now);

// The snapshots of a row a window may follow.
std::vector<LiveSnapshot> snapshots(const ChannelStatus& row);

}  // namespace PipGoLive

}  // namespace telvane
