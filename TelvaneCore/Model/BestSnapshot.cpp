/*
 * Ranks snapshots by phase, ranking a no-show apart from other upcoming streams. From a channel's
 * streams it picks the one to show: the lowest rank, then the earliest start, then the smallest
 * video id.
 */
#include "TelvaneCore/Model/BestSnapshot.h"

#include <algorithm>
#include <string>

#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Model/ScheduleState.h"

namespace telvane {

double StreamRank::of(const LiveSnapshot& snapshot, Date now) {
    switch (classify(snapshot, now)) {
        case StreamPhase::live: return live;
        case StreamPhase::upcoming: {
            const auto state = ScheduleState::of(snapshot, now);
            // An upcoming stream counts as a no-show only when its schedule state exists and
            // reports isNoShow.
            return state && state->isNoShow() ? noShow : upcoming;
        }
        case StreamPhase::ended: return ended;
        case StreamPhase::offline: return offline;
    }
    // This is reached only for a phase value outside the cases listed, and such values read as
    // offline.
    return offline;
}

namespace {

Date startOf(const LiveSnapshot& s) {
    if (s.actualStart) return *s.actualStart;
    if (s.scheduledStart) return *s.scheduledStart;
    // The actual start wins over the scheduled one. A snapshot with neither sorts after every
    // dated one of the same rank.
    return Date::distantFuture();
}

}  // namespace

LiveSnapshot bestSnapshot(const std::vector<LiveSnapshot>& streams, Date now) {
    if (streams.empty()) return LiveSnapshot{""};
    struct Keyed {
        double rank;
        Date start;
        const LiveSnapshot* snapshot;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(streams.size());
    for (const auto& s : streams) keyed.push_back({StreamRank::of(s, now), startOf(s), &s});
    static const std::string noId;
    const auto best = std::min_element(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.start != b.start) return a.start < b.start;
        // min_element keeps the first of equals, as a stable sort would.
        return a.snapshot->videoId.value_or(noId) < b.snapshot->videoId.value_or(noId);
    });
    // The winner is copied out, because `keyed` only points into `streams`.
    return *best->snapshot;
}

}  // namespace telvane
