#include "TelvaneCore/Model/StreamChoice.h"

#include <algorithm>
#include <string>

#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Model/ScheduleState.h"
#include "TelvaneCore/Site/YouTubeURL.h"

namespace telvane {

double StreamRank::of(const LiveSnapshot& snapshot, Date now) {
    switch (classify(snapshot, now)) {
        case StreamPhase::live: return live;
        case StreamPhase::upcoming: {
            const auto state = ScheduleState::of(snapshot, now);
            return state && state->isNoShow() ? noShow : upcoming;
        }
        case StreamPhase::ended: return ended;
        case StreamPhase::offline: return offline;
    }
    return offline;
}

namespace {

Date startOf(const LiveSnapshot& s) {
    if (s.actualStart) return *s.actualStart;
    if (s.scheduledStart) return *s.scheduledStart;
    return Date::distantFuture();
}

// Another video went live after this one started waiting: the wait is over.
bool isSuperseded(const LiveSnapshot& waiting, const std::vector<LiveSnapshot>& streams) {
    if (!waiting.upcomingSince) return false;
    return std::any_of(streams.begin(), streams.end(), [&](const LiveSnapshot& other) {
        return other.videoId != waiting.videoId && other.actualStart && *other.actualStart > *waiting.upcomingSince;
    });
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
    return *best->snapshot;
}

std::vector<LiveSnapshot> compactPollStreams(const std::vector<LiveSnapshot>& streams, Date now) {
    if (streams.empty()) return {};
    std::vector<LiveSnapshot> kept;
    for (const auto& s : streams) {
        switch (classify(s, now)) {
            case StreamPhase::live: kept.push_back(s); break;
            case StreamPhase::upcoming:
                if (!isExpiredUpcoming(s, now) && !isSuperseded(s, streams)) kept.push_back(s);
                break;
            case StreamPhase::ended:
            case StreamPhase::offline: break;
        }
    }
    if (kept.empty()) kept.push_back(displaySnapshot(bestSnapshot(streams, now), now));
    return kept;
}

std::optional<ChannelStatus> datedStreamRow(const ChannelStatus& row) {
    const auto dated = std::find_if(row.streams.begin(), row.streams.end(),
                                    [](const LiveSnapshot& s) { return s.publishedAt.has_value(); });
    if (dated == row.streams.end() || !dated->videoId || dated->videoId->empty()) return std::nullopt;
    return ChannelStatus(row.channel, *dated, StreamPhase::upcoming, row.nextPoll,
                         YouTubeURL::watchURL(*dated->videoId), {*dated}, true, 0, false);
}

}  // namespace telvane
