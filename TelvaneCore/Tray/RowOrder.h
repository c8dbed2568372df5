#pragma once

#include <vector>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/GroupMode.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// Placed channels (sortIndex above 0) first, then by stored phase, upcoming
// by scheduled start, raw sortIndex, and handle ignoring case.
std::vector<ChannelStatus> arrangedRows(const std::vector<ChannelStatus>& rows);

// Confirmed live rows take the live positions ahead of unconfirmed ones;
// every other row keeps its place.
std::vector<ChannelStatus> confirmedLiveFirst(const std::vector<ChannelStatus>& rows);

// The rows of one group in display order for the group's mode.
std::vector<ChannelStatus> sortedRows(const std::vector<ChannelStatus>& rows, GroupMode mode, Date now);
// The same, moving the rows instead of copying them.
std::vector<ChannelStatus> sortedRows(std::vector<ChannelStatus>&& rows, GroupMode mode, Date now);

}  // namespace telvane
