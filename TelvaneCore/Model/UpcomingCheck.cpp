/*
 * Decides which upcoming streams need a fresh read, and collects the ids of undated upcoming ones.
 * Both tests apply only to streams that classify puts in the upcoming phase; the second also
 * requires WaitingRoom::isUndated.
 */
#include "TelvaneCore/Model/UpcomingCheck.h"

#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Model/WaitingRoom.h"

namespace telvane {

bool upcomingNeedsCheck(const LiveSnapshot& snapshot, Date now) {
    if (classify(snapshot, now) != StreamPhase::upcoming) return false;
    if (snapshot.upcomingSince) return true;
    // Without a stamp, only a scheduled start that has already been reached counts; a missing
    // schedule gives false.
    return snapshot.scheduledStart && *snapshot.scheduledStart <= now;
}

std::set<std::string> addUndatableIds(const std::vector<LiveSnapshot>& streams, std::set<std::string> ids, Date now) {
    for (const LiveSnapshot& stream : streams) {
        if (!stream.videoId || classify(stream, now) != StreamPhase::upcoming) continue;
        if (WaitingRoom::isUndated(stream)) ids.insert(*stream.videoId);
    }
    return ids;
}

}  // namespace telvane
