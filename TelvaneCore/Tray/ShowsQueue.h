#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Model/SeenRecord.h"

namespace telvane {

// One unseen episode per channel of the shows groups, newest first, so a
// player can step from one channel's episode to the next channel's.
namespace ShowsQueue {

struct Entry {
    LiveSnapshot snapshot;  // the queued episode
    ChannelStatus status;   // its channel's row, as the menu model has it

    [[nodiscard]] const std::optional<std::string>& videoId() const { return snapshot.videoId; }

    bool operator==(const Entry&) const = default;
};

// Each row of a shows-mode channel gives its first unseen dated stream;
// `seen` is keyed by channel key. Every entry has a video id.
std::vector<Entry> queue(const std::vector<ChannelStatus>& rows, const std::vector<ChannelGroup>& groups,
                         const std::map<std::string, SeenRecord>& seen);

// The entries of one group; none without a group.
std::vector<Entry> scoped(const std::vector<Entry>& entries, const std::optional<std::string>& groupId);

[[nodiscard]] std::optional<std::size_t> position(const std::optional<std::string>& videoId,
                                                  const std::vector<Entry>& entries);

// The entry after `videoId`; the first entry when it is not queued.
[[nodiscard]] std::optional<Entry> following(std::string_view videoId, const std::vector<Entry>& entries);

}  // namespace ShowsQueue

}  // namespace telvane
