#pragma once

#include <optional>
#include <vector>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Model/StreamChoice.h"
#include "TelvaneCore/Model/WatchHistory.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Tray/MenuModel.h"

namespace telvane {

// One ended row per history entry (newest first) in the "_today" group;
// entries without a video id give none.
std::vector<ChannelStatus> historyRows(const WatchHistory& history);

// The upcoming row a channel's newest upload adds to its episodes group;
// none without a dated stream that has a video id.
[[nodiscard]] std::optional<ChannelStatus> scheduledStreamRow(const ChannelStatus& row);

// The panel's sections: "Last 24h" first when the history gives rows, one
// section per group in group order, and the idle bucket last.
// The rows are taken by value: hand them over with std::move when done with them.
std::vector<MenuSection> makeSections(std::vector<ChannelStatus> rows, const std::vector<ChannelGroup>& groups,
                                      const WatchHistory& history, Date now);

}  // namespace telvane
