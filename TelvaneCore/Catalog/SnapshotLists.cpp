/*
 * Fills missing channel fields and folds repeated readings of a video into one snapshot per id.
 */
#include "TelvaneCore/Catalog/SnapshotLists.h"

#include <map>
#include <string>

#include "TelvaneCore/Model/PhaseRule.h"

namespace telvane {

namespace SnapshotLists {

// Taken by value, so a caller can move its list in and get it back filled.
std::vector<LiveSnapshot> withChannelFields(std::vector<LiveSnapshot> snapshots, const FollowedChannel& channel) {
    for (auto& s : snapshots) {
        if (!s.channelId) s.channelId = channel.channelId;
        if (!s.channelTitle) s.channelTitle = channel.title;
    }
    return snapshots;
}

std::vector<LiveSnapshot> mergedByVideoId(const std::vector<LiveSnapshot>& snapshots, Date now) {
    std::vector<LiveSnapshot> kept;
    std::map<std::string, std::size_t> placeOf;
    std::vector<LiveSnapshot> withoutId;
    for (const auto& s : snapshots) {
        if (!s.videoId) {
            withoutId.push_back(s);
            continue;
        }
        // emplace keeps the first place of an id, and `kept` is only appended to, so the stored
        // index stays valid.
        const auto [it, inserted] = placeOf.emplace(*s.videoId, kept.size());
        if (inserted) {
            kept.push_back(s);
            continue;
        }
        LiveSnapshot& held = kept[it->second];
        // A page that already dropped a stream must not hide one still on.
        if (isUpcomingOrLive(held, now) && !isUpcomingOrLive(s, now)) continue;
        held = s;
    }
    // Snapshots without an id are never merged, even when they are equal.
    kept.insert(kept.end(), withoutId.begin(), withoutId.end());
    return kept;
}

bool hasStreamTimes(const LiveSnapshot& snapshot) {
    // Any one of the three times is enough.
    return snapshot.scheduledStart || snapshot.actualStart || snapshot.actualEnd;
}

}  // namespace SnapshotLists

}  // namespace telvane
