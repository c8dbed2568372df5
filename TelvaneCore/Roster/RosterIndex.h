#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "TelvaneCore/Model/FollowedChannel.h"

namespace telvane {

// The channel keys of a roster's entries, worked out when the roster changes
// rather than at every look-up: a tick looks each channel up several times,
// and normalising every handle of the roster each time grows with its square.
class RosterIndex {
public:
    RosterIndex() = default;
    // The look-up table views the keys in place.
    RosterIndex(const RosterIndex&) = delete;
    RosterIndex& operator=(const RosterIndex&) = delete;

    // Makes the index describe `roster`. When no handle changed this only
    // compares them; otherwise the keys are worked out again.
    void refresh(const std::vector<FollowedChannel>& roster);

    // As of the last refresh: the key of entry `entry`, and whether an entry has `key`.
    const std::string& key(std::size_t entry) const { return keys_[entry]; }
    bool contains(std::string_view key) const { return firstEntry_.contains(key); }

    // The first entry of `roster` whose handle has `key`, or none. The index
    // is refreshed first when `roster` no longer matches it where it points.
    std::optional<std::size_t> entryOf(const std::vector<FollowedChannel>& roster, std::string_view key);

private:
    std::optional<std::size_t> indexedEntry(std::string_view key) const;

    std::vector<std::string> handles_;  // what the keys were worked out from
    std::vector<std::string> keys_;
    std::unordered_map<std::string_view, std::size_t> firstEntry_;  // views into keys_
};

}  // namespace telvane
