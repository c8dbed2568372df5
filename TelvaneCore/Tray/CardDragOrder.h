#pragma once

#include <string>
#include <vector>

#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// Turns a card drop into the order to store. Cards are shown re-sorted by
// the live-streams rule, so the dropped order as seen would often make the
// card jump away; the stored order is the one nearest the drop that shows
// the card where it was let go. Orders are channel keys, top first.
namespace CardDragOrder {

// The key a card goes by in an order: its channel's normalised handle.
std::string cardKey(const ChannelStatus& row);

std::vector<std::string> saved(const std::vector<std::string>& dropped, const std::string& dragged,
                               const std::vector<ChannelStatus>& rows, Date now);

// The rows with sortIndex set from the order (1-based; the first occurrence
// of a key wins); rows not in it keep theirs. Not reordered.
std::vector<ChannelStatus> settled(std::vector<ChannelStatus> rows, const std::vector<std::string>& saved);

}  // namespace CardDragOrder

}  // namespace telvane
