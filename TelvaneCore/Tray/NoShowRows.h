#pragma once

#include <vector>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Tray/RowPositions.h"

namespace telvane {

// An upcoming row whose stream is a probable no-show.
bool isNoShowRow(const ChannelStatus& row, Date now);

// Moves no-show rows, in their order, right after the last live or upcoming
// row of the rest (to the front when there is none).
std::vector<ChannelStatus> noShowsBelowRealRows(const std::vector<ChannelStatus>& rows, Date now);

// The same over positions into `rows`: `order` is rearranged, no row is copied.
void noShowsBelowRealRows(RowPositions::Order& order, const std::vector<ChannelStatus>& rows, Date now);

}  // namespace telvane
