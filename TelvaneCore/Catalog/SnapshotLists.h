#pragma once

#include <vector>

#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// Filling and merging the stream lists the catalog gathers from several pages.
namespace SnapshotLists {

// Missing channel ids and titles taken from the followed channel; present
// fields are never overwritten.
std::vector<LiveSnapshot> withChannelFields(std::vector<LiveSnapshot> snapshots, const FollowedChannel& channel);

// One snapshot per video id, in the order the ids first appeared; a later
// reading replaces an earlier one unless that would turn a current stream
// (upcoming or live at `now`) into one that is not. Snapshots without a video
// id follow, in their order.
std::vector<LiveSnapshot> mergedByVideoId(const std::vector<LiveSnapshot>& snapshots, Date now);

// A scheduled start, an actual start or an actual end is known.
bool hasStreamTimes(const LiveSnapshot& snapshot);

}  // namespace SnapshotLists

}  // namespace telvane
