/*
 * Decides when a watched save has expired and merges every channel's seen dates into one map keyed
 * by video id. migratingSeenDates runs each record through datingUnknownTicks on a copy. It
 * returns that copy only when some record came back different, so a caller can skip writing
 * unchanged records.
 */
#include "TelvaneCore/Saves/SaveRetention.h"

namespace telvane {

bool SaveRetention::expired(std::optional<Date> seenAt, Date now, long days) {
    if (days < 1 || !seenAt) return false;
    // With 7 days, a save seen exactly 604800 seconds before now has just expired.
    return now - *seenAt >= static_cast<double>(days) * 86400;
}

std::map<std::string, Date> SaveRetention::seenDates(const std::map<std::string, SeenRecord>& records) {
    std::map<std::string, Date> dates;
    for (const auto& [channel, record] : records) {
        for (const auto& [videoId, date] : record.seenAt) {
            // The first time the user saw it counts, whichever channel noted it.
            auto [it, inserted] = dates.try_emplace(videoId, date);
            if (!inserted && date < it->second) it->second = date;
        }
    }
    return dates;
}

std::optional<std::map<std::string, SeenRecord>> SaveRetention::migratingSeenDates(
    const std::map<std::string, SeenRecord>& records, Date at) {
    std::map<std::string, SeenRecord> out = records;
    bool changed = false;
    for (auto& [channel, record] : out) {
        SeenRecord dated = record.datingUnknownTicks(at);
        if (dated == record) continue;
        record = std::move(dated);
        changed = true;
    }
    if (!changed) return std::nullopt;
    return out;
}

}  // namespace telvane
