#include "TelvaneCore/Polling/LiveStreamIdMemory.h"

#include <algorithm>
#include <vector>

namespace telvane {

LiveStreamIdMemory::IdDates LiveStreamIdMemory::trimmed(const IdDates& map, Date now) {
    const Date cutoff = now - maxAge;
    std::vector<std::pair<std::string, Date>> kept;
    for (const auto& [id, date] : map) {
        if (date >= cutoff) kept.emplace_back(id, date);
    }
    if (kept.size() > maxIdsPerChannel) {
        std::sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) {
            if (a.second != b.second) return a.second > b.second;
            return a.first > b.first;
        });
        kept.resize(maxIdsPerChannel);
    }
    return IdDates(kept.begin(), kept.end());
}

void LiveStreamIdMemory::ageOut(Date now) {
    for (auto it = ids.begin(); it != ids.end();) {
        it->second = trimmed(it->second, now);
        it = it->second.empty() ? ids.erase(it) : std::next(it);
    }
}

LiveStreamIdMemory LiveStreamIdStore::load(Date now) const {
    LiveStreamIdMemory memory(store_.load());
    memory.ageOut(now);
    return memory;
}

}  // namespace telvane
