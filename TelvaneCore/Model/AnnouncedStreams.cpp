/*
 * Keeps, for each key made of a channel and a video, the alert kinds already announced and a
 * last-seen date, and reads and writes each entry as JSON. note records an announcement and prunes
 * only when a new key pushes the map over maxEntries. saw renews the date of a stream still in
 * view. prune and keepChannels drop entries by age, by count, or because their channel is no
 * longer followed.
 */
#include "TelvaneCore/Model/AnnouncedStreams.h"

#include <algorithm>
#include <vector>

namespace telvane {

Decoded<AnnouncedStreams::Entry> AnnouncedStreams::Entry::fromJSON(const Json& j, DateForm form) {
    JsonFields f(j, form);
    Entry entry;
    entry.seen = f.required<Date>("seen");
    const auto names = f.value<std::vector<Json>>("kinds", {});
    // A missing or unreadable date fails the whole entry, but a missing kinds list reads as empty.
    if (!f) return f.failure();
    for (const Json& name : names) {
        // A kind name that does not decode is dropped without failing the entry.
        if (auto kind = decodeJSON<WatchEvent::Kind>(name, form)) entry.kinds.insert(*kind);
    }
    return entry;
}

Json AnnouncedStreams::Entry::toJSON(DateForm form) const {
    // Kinds are written in set order, so the same set always writes the same list.
    return JsonObjectWriter(form)
        .set("kinds", std::vector<WatchEvent::Kind>(kinds.begin(), kinds.end()))
        .set("seen", seen)
        .take();
}

std::string AnnouncedStreams::key(std::string_view channelKey, std::string_view videoId) {
    std::string out;
    out.reserve(channelKey.size() + 1 + videoId.size());
    // For example, channel key "abc" and video "x1" give "abc|x1".
    return out.append(channelKey).append("|").append(videoId);
}

bool AnnouncedStreams::announced(WatchEvent::Kind kind, const std::string& key) const {
    const auto it = entries.find(key);
    return it != entries.end() && it->second.kinds.contains(kind);
}

bool AnnouncedStreams::note(WatchEvent::Kind kind, const std::string& key, Date now) {
    // try_emplace makes an empty entry for a new key, and the seen date only moves forward, so an
    // older `now` never ages an entry.
    const auto [it, added] = entries.try_emplace(key);
    it->second.seen = std::max(it->second.seen, now);
    // A kind already recorded still refreshes the seen date above, but the call reports false.
    if (!it->second.kinds.insert(kind).second) return false;
    // Pruning only when a key was added keeps repeated notes cheap.
    if (added && entries.size() > maxEntries) prune(now);
    return true;
}

void AnnouncedStreams::saw(const std::string& key, Date now) {
    const auto it = entries.find(key);
    // A mark 3 hours old stays as it is, while one 25 hours old moves to now.
    if (it != entries.end() && now - it->second.seen >= reseen) it->second.seen = now;
}

void AnnouncedStreams::prune(Date now) {
    // Age goes first: an entry last seen 8 days ago goes, since 8 × 86400 exceeds `keep`.
    std::erase_if(entries, [&](const auto& entry) { return now - entry.second.seen > keep; });
    if (entries.size() <= maxEntries) return;
    std::vector<std::pair<Date, std::string>> bySeen;
    bySeen.reserve(entries.size());
    for (const auto& [key, entry] : entries) bySeen.emplace_back(entry.seen, key);
    const auto excess = static_cast<std::ptrdiff_t>(entries.size() - maxEntries);
    // nth_element moves the `excess` oldest (date, key) pairs to the front, with ties broken by
    // key, without sorting the rest. For example, 20003 entries lose the 3 seen longest ago.
    std::nth_element(bySeen.begin(), bySeen.begin() + excess, bySeen.end());
    for (auto it = bySeen.begin(); it != bySeen.begin() + excess; ++it) entries.erase(it->second);
}

void AnnouncedStreams::keepChannels(const std::function<bool(std::string_view channelKey)>& followed) {
    std::erase_if(entries, [&](const auto& entry) {
        const std::string_view key = entry.first;
        // The channel key is the text before the first '|'. A key with no '|' is taken whole,
        // since find returns npos.
        return !followed(key.substr(0, key.find('|')));
    });
}

}  // namespace telvane
