/*
 * Queries over the contributors: whether any of them needs statistics or the chat column, and
 * their plugin IDs in contributor order. With no contributors, both checks return false.
 */
#include "TelvaneUI/Plugins/PipPluginState.h"

#include <algorithm>

namespace telvane {

bool PipPluginState::needsStats() const {
    return std::ranges::any_of(contributors, [](const auto& c) { return c->needsStats(); });
}

bool PipPluginState::wantsChatColumn() const {
    return std::ranges::any_of(contributors, [](const auto& c) { return c->wantsChatColumn(); });
}

std::vector<PluginID> PipPluginState::plugins() const {
    std::vector<PluginID> out;
    // One ID per contributor, so duplicates are kept.
    for (const auto& contributor : contributors) out.push_back(contributor->plugin());
    return out;
}

}  // namespace telvane
