#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// Ranks of the stream choice, smaller is better. A stream overdue long
// enough to be a probable no-show yields to any upcoming stream still on time.
namespace StreamRank {
inline constexpr double live = 0;
inline constexpr double upcoming = 1;
inline constexpr double noShow = 1.5;
inline constexpr double ended = 2;
inline constexpr double offline = 3;

double of(const LiveSnapshot& snapshot, Date now);
}  // namespace StreamRank

// The one snapshot a channel's row stands for: live (earliest started), else
// upcoming on time (earliest scheduled), else a no-show, else ended, else
// offline; ties by video id. An empty list gives a blank snapshot.
LiveSnapshot bestSnapshot(const std::vector<LiveSnapshot>& streams, Date now);

// The most streams a channel holds, and so polls in one tick: far more than
// a real channel runs at once (one real streams page shows 17 live and one
// scheduled), few enough that an answer listing thousands cannot flood the
// memory, the state files or the site.
inline constexpr std::size_t maxChannelStreams = 50;

// At most maxChannelStreams of the streams, the best as bestSnapshot ranks
// them (so the best itself stays), in their order.
std::vector<LiveSnapshot> boundedStreams(std::vector<LiveSnapshot> streams, Date now);

// The streams still worth polling: live ones and upcoming ones neither
// expired nor overtaken by another video going live, at most
// maxChannelStreams of them. Never empty for a non-empty list: with nothing
// kept, the displayed best snapshot stands in.
std::vector<LiveSnapshot> compactPollStreams(const std::vector<LiveSnapshot>& streams, Date now);

// A row's first upload (the first stream with a publication date) as a row
// of its own, shown as new: nothing when there is none or it names no video.
[[nodiscard]] std::optional<ChannelStatus> datedStreamRow(const ChannelStatus& row);

}  // namespace telvane
