/*
 * Counts the loads of each view. next starts a new view at 0, so its first load is 1, and a cookie
 * completion matches only the view's newest number.
 */
#include "TelvaneCore/Player/PlayerPageLoads.h"

namespace telvane {

std::int64_t PlayerPageLoads::next(View view) { return ++loads_[view]; }

std::optional<std::int64_t> PlayerPageLoads::current(View view) const {
    const auto it = loads_.find(view);
    if (it == loads_.end()) return std::nullopt;
    return it->second;
}

bool PlayerPageLoads::consentCompleted(View view, bool viewExists, std::int64_t number) {
    consentSet_ = true;
    return viewExists && current(view) == number;
}

}  // namespace telvane
