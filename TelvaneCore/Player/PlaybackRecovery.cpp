/*
 * Tracks recent playback failures and turns each new one into a retry step, with a delay from
 * `delays` and a stepped-down quality, or a give-up once too many fall inside the window.
 */
#include "TelvaneCore/Player/PlaybackRecovery.h"

#include <algorithm>

#include "TelvaneCore/Player/PipPlayback.h"

namespace telvane {

PlaybackRecovery::Decision PlaybackRecovery::record(Date now) {
    // Failures dated after `now` (a clock step back) stay.
    std::erase_if(failures, [&](Date failure) { return now - failure >= window; });
    const auto kept = failures.size();
    failures.push_back(now);
    // With maxAttempts failures already kept, the new one gives up; otherwise `delays` is read at
    // the kept count.
    if (kept >= static_cast<std::size_t>(maxAttempts)) return GiveUp{};
    const int attempt = static_cast<int>(kept) + 1;
    return Step{attempt, delays[kept], quality(attempt)};
}

std::optional<std::string> PlaybackRecovery::qualityCeiling() const {
    if (failures.empty()) return std::nullopt;
    return quality(attempts());
}

std::string PlaybackRecovery::quality(int forAttempt) {
    const int top = *PipPlayback::rank(ceiling);
    const int bottom = *PipPlayback::rank(floor);
    // Attempt 1 keeps the ceiling, and each later attempt drops one rank, never below the floor's:
    // a top rank of 4 gives 2 at attempt 3 when the floor allows.
    return PipPlayback::levelAt(std::max(top - (forAttempt <= 1 ? 0 : std::min(forAttempt - 1, top)), bottom));
}

}  // namespace telvane
