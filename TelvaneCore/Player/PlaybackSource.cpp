/*
 * Chooses where a video plays from, and for a window switching videos turns a saved-copy choice
 * into a staged local playback: localPlayback classifies the snapshot's phase at `now`, asks
 * choose, and keeps only a Local outcome.
 */
#include "TelvaneCore/Player/PlaybackSource.h"

#include "TelvaneCore/Model/PhaseRule.h"

namespace telvane::PlaybackSource {

// The checks run in order: live, then a preferred saved copy, then the site while online, then any
// saved copy. Offline with no copy gives OfflineUnavailable.
Choice choose(std::string_view videoId, bool isLive, const LocalCopies& localCopies, bool online, bool prefersLocal) {
    if (isLive) return YouTube{};
    const auto saved = localCopies.byVideoId.find(std::string(videoId));
    const bool hasCopy = saved != localCopies.byVideoId.end();
    if (prefersLocal && hasCopy) return Local{saved->second};
    if (online) return YouTube{};
    if (hasCopy) return Local{saved->second};
    return OfflineUnavailable{};
}

std::optional<PipLocalPlayback> localPlayback(const LiveSnapshot& snapshot, Date now, const LocalCopies& localCopies,
                                              bool online, bool prefersLocal, std::string_view downloadsFolder) {
    if (!snapshot.videoId) return std::nullopt;
    const bool isLive = classify(snapshot, now) == StreamPhase::live;
    const Choice choice = choose(*snapshot.videoId, isLive, localCopies, online, prefersLocal);
    const auto* local = std::get_if<Local>(&choice);
    if (!local) return std::nullopt;
    return PipLocalPlayback{local->path, std::string(downloadsFolder)};
}

}  // namespace telvane::PlaybackSource
