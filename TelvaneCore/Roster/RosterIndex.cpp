#include "TelvaneCore/Roster/RosterIndex.h"

#include <algorithm>

#include "TelvaneCore/Site/ChannelKey.h"

namespace telvane {

void RosterIndex::refresh(const std::vector<FollowedChannel>& roster) {
    const bool same =
        roster.size() == handles_.size() &&
        std::equal(roster.begin(), roster.end(), handles_.begin(),
                   [](const FollowedChannel& channel, const std::string& handle) { return channel.handle == handle; });
    if (same) return;
    firstEntry_.clear();
    handles_.clear();
    keys_.clear();
    handles_.reserve(roster.size());
    keys_.reserve(roster.size());
    for (const FollowedChannel& channel : roster) {
        handles_.push_back(channel.handle);
        keys_.push_back(ChannelKey::normalize(channel.handle));
    }
    // Built once the keys stand still: the map holds views of them.
    firstEntry_.reserve(keys_.size());
    for (std::size_t i = 0; i < keys_.size(); ++i) firstEntry_.try_emplace(keys_[i], i);
}

std::optional<std::size_t> RosterIndex::indexedEntry(std::string_view key) const {
    const auto it = firstEntry_.find(key);
    if (it == firstEntry_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::size_t> RosterIndex::entryOf(const std::vector<FollowedChannel>& roster, std::string_view key) {
    // Where the roster still holds the handle the index saw at that place,
    // that entry has the key; anything else is settled on a fresh index.
    const auto entry = indexedEntry(key);
    if (entry && roster.size() == handles_.size() && roster[*entry].handle == handles_[*entry]) return entry;
    refresh(roster);
    return indexedEntry(key);
}

}  // namespace telvane
