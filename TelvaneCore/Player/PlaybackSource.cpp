#include "TelvaneCore/Player/PlaybackSource.h"

namespace telvane::PlaybackSource {

Choice choose(std::string_view videoId, bool isLive, const LocalCopies& localCopies, bool online, bool prefersLocal) {
    if (isLive) return YouTube{};
    const auto saved = localCopies.byVideoId.find(std::string(videoId));
    const bool hasCopy = saved != localCopies.byVideoId.end();
    if (prefersLocal && hasCopy) return Local{saved->second};
    if (online) return YouTube{};
    if (hasCopy) return Local{saved->second};
    return OfflineUnavailable{};
}

}  // namespace telvane::PlaybackSource
