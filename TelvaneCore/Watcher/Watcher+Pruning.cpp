/*
 * Drops per-channel state for channels no longer followed, keyed by normalized handle. Nothing is
 * pruned while the roster is still pending and unchanged from the start. Upload keys are matched
 * on their text before the first '|'. Reminders are kept only for video ids still held in some
 * stream set.
 */
#include <set>
#include <string>

#include "TelvaneCore/Watcher/Watcher.h"

namespace telvane {

namespace {

template <class Map>
void keepFollowed(Map& map, const RosterIndex& followed) {
    std::erase_if(map, [&](const auto& entry) { return !followed.contains(entry.first); });
}

}  // namespace

void Watcher::pruneChannelState() {
    State& s = state_;
    if (rosterPending_) {
        // Until a roster was read or edited, an empty roster says nothing
        // about which channels the caches belong to.
        if (s.channels == rosterAtStart_) return;
        // Once the roster differs from the one at start, it is marked known and pruning goes
        // ahead.
        noteRosterKnown();
    }

    const RosterIndex& followed = rosterKeys();

    keepFollowed(s.snapshots, followed);
    keepFollowed(s.lastDiscover, followed);
    keepFollowed(s.lastPageDiscover, followed);
    keepFollowed(s.probeFailed, followed);
    keepFollowed(s.lastOfflineReconcile, followed);
    keepFollowed(s.lastConcurrentRescan, followed);
    keepFollowed(s.scheduleWake, followed);
    keepFollowed(s.habitStanding, followed);
    keepFollowed(s.lastSeenLive, followed);
    keepFollowed(s.recentLiveStarts, followed);
    keepFollowed(s.lastPhase, followed);
    std::erase_if(s.confirmedLive, [&](const std::string& key) { return !followed.contains(key); });
    keepFollowed(s.liveTabStrikes, followed);
    keepFollowed(s.lastReadableLiveAnswer, followed);
    keepFollowed(s.streamSets, followed);
    keepFollowed(s.nextDue, followed);
    keepFollowed(s.enumeratedFor, followed);
    keepFollowed(s.highWaterLive, followed);
    keepFollowed(s.episodeUploads, followed);
    keepFollowed(s.episodesDue, followed);
    keepFollowed(s.seen, followed);

    const auto uploadOfUnfollowed = [&](const std::string& uploadKey) {
        // A key with no '|' makes find return npos, so the whole key is taken as the channel key.
        return !followed.contains(uploadKey.substr(0, uploadKey.find('|')));
    };
    std::erase_if(s.announcedUploads, uploadOfUnfollowed);
    std::erase_if(s.unlockPending, uploadOfUnfollowed);
    s.announced.keepChannels([&](std::string_view key) { return followed.contains(key); });

    std::set<std::string> held;
    for (const auto& [key, list] : s.streamSets)
        for (const LiveSnapshot& snapshot : list)
            if (snapshot.videoId) held.insert(*snapshot.videoId);
    // Runs after streamSets was pruned, so an unfollowed channel's reminders go too, unless
    // another held set shares the video id.
    std::erase_if(s.remindedVideoIds, [&](const std::string& id) { return !held.contains(id); });
}

}  // namespace telvane
