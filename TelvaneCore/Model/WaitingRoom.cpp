/*
 * Manages the upcomingSince stamp of undated upcoming streams. stamping moves the stamp back to a
 * remembered first sighting, or clears it once a stream has started or ended. isUndated tests for
 * the stamp, and expiry weighs it against the other streams and undatedGrace.
 */
#include "TelvaneCore/Model/WaitingRoom.h"

#include "TelvaneCore/Model/PhaseRule.h"

namespace telvane::WaitingRoom {

bool isUndated(const LiveSnapshot& snapshot) {
    return snapshot.upcomingSince && !snapshot.actualStart && !snapshot.actualEnd;
}

std::vector<LiveSnapshot> stamping(const std::vector<LiveSnapshot>& snapshots, Date /*now*/,
                                   const std::function<std::optional<Date>(std::string_view videoId)>& firstSeen) {
    std::vector<LiveSnapshot> out = snapshots;
    for (auto& s : out) {
        if (s.actualStart || s.actualEnd) {
            s.upcomingSince.reset();
        } else if (s.upcomingSince && s.videoId) {
            // A missing callback or an unremembered id leaves the stamp as it is, and a remembered
            // date that is later than the stamp never replaces it.
            if (auto remembered = firstSeen ? firstSeen(*s.videoId) : std::nullopt;
                remembered && *remembered < *s.upcomingSince) {
                s.upcomingSince = remembered;
            }
        }
    }
    return out;
}

std::optional<Expiry> expiry(const LiveSnapshot& snapshot, const std::vector<LiveSnapshot>& streams, Date now) {
    if (!snapshot.upcomingSince || classify(snapshot, now) != StreamPhase::upcoming) return std::nullopt;
    const Date since = *snapshot.upcomingSince;
    for (const auto& other : streams) {
        // The stream itself is skipped by video id. Any other stream with an actual start after
        // the stamp supersedes it, whatever that stream's phase.
        if (other.videoId == snapshot.videoId) continue;
        if (other.actualStart && *other.actualStart > since) return Expiry::superseded;
    }
    if (now - since > undatedGrace) return Expiry::aged;
    return std::nullopt;
}

}  // namespace telvane::WaitingRoom
