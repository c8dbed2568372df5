#pragma once

#include <vector>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/WatchHistory.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Tray/MenuModel.h"

namespace telvane {

// The status icon's phase: live only for a confirmed live row, else upcoming
// for any upcoming row, else offline. Ended and unconfirmed rows count for nothing.
StreamPhase overallPhase(const std::vector<ChannelStatus>& rows);

// The model of one tick. Hidden channels count for neither the icon nor the
// headline; `rows` holds every section's rows but the history section's.
MenuModel makeMenuModel(const std::vector<ChannelStatus>& rows, const std::vector<ChannelGroup>& groups,
                        const WatchHistory& history, Date now);
// The same, moving the rows into the model instead of copying them.
MenuModel makeMenuModel(std::vector<ChannelStatus>&& rows, const std::vector<ChannelGroup>& groups,
                        const WatchHistory& history, Date now);

// For callers without groups or history: the default groups, no history
// section, and `rows` in the live-streams order.
MenuModel makeMenuModel(const std::vector<ChannelStatus>& rows, Date now);

}  // namespace telvane
