/*
 * Remembers, for each normalised channel key, the video ids seen on that channel and the date each
 * was first seen. Lists of schedule outcomes are kept in the same map under derived keys. Every
 * write trims the map it touches by age and count, and a load decodes the stored file and ages out
 * all maps. Readers trim ids and normalise channels the same way writers do, so lookups match what
 * record stored.
 */
#include "TelvaneCore/Polling/LiveStreamIdMemory.h"

#include <algorithm>
#include <vector>

#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Store/StateDirectory.h"
#include "TelvaneCore/Store/TolerantDecode.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

LiveStreamIdMemory::IdDates LiveStreamIdMemory::trimmed(const IdDates& map, Date now) {
    // Entries dated before now minus maxAge are dropped; an entry exactly at the cutoff stays.
    const Date cutoff = now - maxAge;
    std::vector<std::pair<std::string, Date>> kept;
    for (const auto& [id, date] : map) {
        if (date >= cutoff) kept.emplace_back(id, date);
    }
    if (kept.size() > maxIdsPerChannel) {
        // Over the cap, the newest dates are kept, with ties broken by the larger id so the cut is
        // deterministic.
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
        // Channels left with no ids are erased rather than kept empty.
        it = it->second.empty() ? ids.erase(it) : std::next(it);
    }
}

std::string LiveStreamIdMemory::channelKey(std::string_view channel) { return ChannelKey::normalize(channel); }

std::string LiveStreamIdMemory::scheduleKey(ScheduleOutcome outcome, std::string_view key) {
    // Schedule lists share the map with channel entries under keys of the form
    // schedule-<outcome>:<key>.
    return "schedule-" + std::string(textOf(outcome)) + ":" + std::string(key);
}

namespace {

// Stores the map back under `key`, or drops the key when nothing is left.
void storeTrimmed(std::map<std::string, LiveStreamIdMemory::IdDates>& ids, const std::string& key,
                  const LiveStreamIdMemory::IdDates& map, Date now) {
    auto kept = LiveStreamIdMemory::trimmed(map, now);
    if (kept.empty()) {
        ids.erase(key);
    } else {
        ids.insert_or_assign(key, std::move(kept));
    }
}

}  // namespace

void LiveStreamIdMemory::record(const std::vector<std::string>& videoIds, std::string_view channel, Date now) {
    const std::string key = channelKey(channel);
    // A channel that normalises to an empty key records nothing.
    if (key.empty()) return;
    IdDates map;
    if (const auto it = ids.find(key); it != ids.end()) map = it->second;
    for (const std::string& raw : videoIds) {
        std::string id = text::trimmed(raw);
        // Blank ids are skipped, and try_emplace keeps the first-seen date of an id already
        // stored.
        if (!id.empty()) map.try_emplace(std::move(id), now);
    }
    // The merged map is trimmed, so recording can also evict old or excess ids.
    storeTrimmed(ids, key, map, now);
}

bool LiveStreamIdMemory::isKnownStream(std::string_view videoId, std::string_view channel) const {
    return firstSeen(videoId, channel).has_value();
}

std::optional<Date> LiveStreamIdMemory::firstSeen(std::string_view videoId, std::string_view channel) const {
    const std::string id = text::trimmed(videoId);
    const std::string key = channelKey(channel);
    // Blank ids or channels never match.
    if (id.empty() || key.empty()) return std::nullopt;
    const auto map = ids.find(key);
    if (map == ids.end()) return std::nullopt;
    const auto it = map->second.find(id);
    if (it == map->second.end()) return std::nullopt;
    return it->second;
}

std::vector<Date> LiveStreamIdMemory::firstSeenDates(std::string_view channel) const {
    std::vector<Date> dates;
    const std::string key = channelKey(channel);
    if (key.empty()) return dates;
    if (const auto map = ids.find(key); map != ids.end()) {
        // Dates come in the map's id order, not in date order.
        for (const auto& [id, date] : map->second) dates.push_back(date);
    }
    return dates;
}

void LiveStreamIdMemory::recordScheduleOutcome(ScheduleOutcome outcome, std::string_view videoId,
                                               std::string_view channel, Date now) {
    const std::string id = text::trimmed(videoId);
    const std::string key = channelKey(channel);
    if (id.empty() || key.empty()) return;
    // An id already filed under either outcome is not recorded again, so the first outcome
    // recorded wins.
    for (const ScheduleOutcome any : {ScheduleOutcome::started, ScheduleOutcome::noShow}) {
        const auto list = ids.find(scheduleKey(any, key));
        if (list != ids.end() && list->second.contains(id)) return;
    }
    // operator[] creates the outcome list when it is missing.
    ids[scheduleKey(outcome, key)].try_emplace(id, now);
    // Both outcome lists are trimmed again after the insert.
    for (const ScheduleOutcome any : {ScheduleOutcome::started, ScheduleOutcome::noShow}) {
        const std::string listKey = scheduleKey(any, key);
        if (const auto list = ids.find(listKey); list != ids.end()) {
            // The map is copied first because storeTrimmed may erase or replace the entry it would
            // otherwise refer to.
            const IdDates map = list->second;
            storeTrimmed(ids, listKey, map, now);
        }
    }
}

std::vector<ScheduleOutcome> LiveStreamIdMemory::scheduleOutcomes(std::string_view channel, Date now) const {
    struct Entry {
        Date date;
        std::string videoId;
        ScheduleOutcome outcome;
    };
    const std::string key = channelKey(channel);
    if (key.empty()) return {};
    // Reading filters by age only; it neither trims the stored lists nor applies the count cap.
    const Date cutoff = now - maxAge;
    std::vector<Entry> entries;
    for (const ScheduleOutcome outcome : {ScheduleOutcome::started, ScheduleOutcome::noShow}) {
        const auto list = ids.find(scheduleKey(outcome, key));
        if (list == ids.end()) continue;
        for (const auto& [id, date] : list->second) {
            if (date >= cutoff) entries.push_back({date, id, outcome});
        }
    }
    // Newest first, with ties broken by the larger id, the same order that trimmed uses.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.date != b.date) return a.date > b.date;
        return a.videoId > b.videoId;
    });
    std::vector<ScheduleOutcome> outcomes;
    outcomes.reserve(entries.size());
    for (const Entry& entry : entries) outcomes.push_back(entry.outcome);
    return outcomes;
}

LiveStreamIdMemory LiveStreamIdStore::load(Date now) const {
    using IdDates = LiveStreamIdMemory::IdDates;
    // The log lines name the state file, wherever this store's file lies.
    auto bytes = readCacheFile(fileURL());
    // When the read or its contents is absent, the memory starts empty.
    if (!bytes || !*bytes) return {};
    LiveStreamIdMemory memory(TolerantDecode::map<IdDates>(**bytes, DateForm::iso8601, std::string(filename)));
    // Ageing on load applies maxAge and the per-channel cap to every decoded map.
    memory.ageOut(now);
    return memory;
}

}  // namespace telvane
