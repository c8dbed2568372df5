/*
 * Decides whether the app shows as a regular application or as a tray accessory, and in what order
 * the player windows are raised.
 */
#include "TelvaneCore/Shell/ActivationPolicy.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace telvane::ActivationPolicy {

ActivationRole role(int openPips, bool updaterShowing, int appWindows) {
    // Any open player, a showing updater or any app window makes it regular; all zero or false
    // gives accessory.
    return openPips > 0 || updaterShowing || appWindows > 0 ? ActivationRole::regular : ActivationRole::accessory;
}

std::vector<std::size_t> raiseOrder(const std::vector<std::optional<std::size_t>>& positions) {
    std::vector<std::size_t> order(positions.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Unlisted windows get the largest key, so the descending stable sort puts them first:
    // positions {2, none, 0} give order 1, 0, 2.
    const auto key = [&](std::size_t i) { return positions[i].value_or(std::numeric_limits<std::size_t>::max()); };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) > key(b); });
    return order;
}

}  // namespace telvane::ActivationPolicy
