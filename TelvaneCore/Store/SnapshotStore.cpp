/*
 * Loads stream sets through the keyed-map loader, then removes repeated video ids from each
 * channel's list.
 */
#include "TelvaneCore/Store/SnapshotStore.h"

#include <unordered_map>

namespace telvane {

StreamSetStore::Map StreamSetStore::load() const {
    Map sets = KeyedMapStore::load();
    for (auto& [key, set] : sets) set = deduped(set);
    return sets;
}

std::vector<LiveSnapshot> StreamSetStore::deduped(const std::vector<LiveSnapshot>& snapshots) {
    std::vector<LiveSnapshot> result;
    result.reserve(snapshots.size());
    std::unordered_map<std::string, size_t> position;
    for (const auto& s : snapshots) {
        if (!s.videoId) {
            result.push_back(s);
            continue;
        }
        // For example, ids A, B, A′ give [A′, B]: A keeps its first slot and takes the later
        // content.
        auto [it, inserted] = position.try_emplace(*s.videoId, result.size());
        if (inserted) {
            result.push_back(s);
        } else {
            result[it->second] = s;
        }
    }
    return result;
}

}  // namespace telvane
