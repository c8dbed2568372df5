/*
 * Works out a snapshot's phase from its dates at a given instant and ranks phases for sorting. An
 * upcoming snapshot that has waited too long is retired by swapping in the channel's blank offline
 * snapshot.
 */
#include "TelvaneCore/Model/PhaseRule.h"

namespace telvane {

StreamPhase classify(const LiveSnapshot& snapshot, Date now) {
    // Order matters: a past end beats a start, and any start means live, even with its end still
    // ahead, before a schedule is consulted.
    if (snapshot.actualEnd && *snapshot.actualEnd <= now) return StreamPhase::ended;
    if (snapshot.actualStart) return StreamPhase::live;
    if (snapshot.scheduledStart) return StreamPhase::upcoming;
    return StreamPhase::offline;
}

bool isUpcomingOrLive(const LiveSnapshot& snapshot, Date now) {
    const auto phase = classify(snapshot, now);
    return phase == StreamPhase::upcoming || phase == StreamPhase::live;
}

int phaseSortRank(StreamPhase phase) {
    switch (phase) {
        case StreamPhase::live: return 0;
        case StreamPhase::upcoming: return 1;
        case StreamPhase::ended: return 2;
        case StreamPhase::offline: return 3;
    }
    return 3;
}

bool isExpiredUpcoming(const LiveSnapshot& snapshot, Date now) {
    if (classify(snapshot, now) != StreamPhase::upcoming) return false;
    // A waiting-room stamp decides alone: the schedule may be a placeholder.
    if (snapshot.upcomingSince) return now - *snapshot.upcomingSince > upcomingStampedExpiry;
    // An unstamped stream scheduled 4 hours and one second ago is retired; a stamped one goes 90
    // minutes after its stamp, whatever its schedule says.
    if (snapshot.scheduledStart) return now - *snapshot.scheduledStart > upcomingExpiryGrace;
    return false;
}

LiveSnapshot displaySnapshot(const LiveSnapshot& snapshot, Date now) {
    if (!isExpiredUpcoming(snapshot, now)) return snapshot;
    return LiveSnapshot::offline(snapshot.channelHandle, snapshot.channelId, snapshot.channelTitle);
}

}  // namespace telvane
