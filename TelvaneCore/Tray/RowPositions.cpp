/*
 * Builds the identity order and copies rows out along an order. Positions must lie below
 * rows.size(), since copied indexes without checking.
 */
#include "TelvaneCore/Tray/RowPositions.h"

#include <numeric>

namespace telvane::RowPositions {

Order all(std::size_t count) {
    Order order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    return order;
}

std::vector<ChannelStatus> copied(const std::vector<ChannelStatus>& rows, const Order& order) {
    std::vector<ChannelStatus> out;
    out.reserve(order.size());
    for (const std::size_t i : order) out.push_back(rows[i]);
    return out;
}

}  // namespace telvane::RowPositions
