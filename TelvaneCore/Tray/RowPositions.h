#pragma once

#include <cstddef>
#include <vector>

#include "TelvaneCore/Model/ChannelStatus.h"

namespace telvane::RowPositions {

// Orders are worked out on positions into the caller's rows: a row is a
// kilobyte or more, and a panel of thousands would otherwise be copied at
// every step.
using Order = std::vector<std::size_t>;

// 0, 1, …, count − 1.
Order all(std::size_t count);
// Copies of the rows at `order`'s positions, in its order.
std::vector<ChannelStatus> copied(const std::vector<ChannelStatus>& rows, const Order& order);

}  // namespace telvane::RowPositions
