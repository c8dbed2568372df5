/*
 * Orders a channel's stream snapshots by phase rank, then earliest start, then video id, and picks
 * or trims by that order. bestSnapshot takes the first. boundedStreams keeps the first
 * maxChannelStreams in their input order. compactPollStreams drops ended, offline, expired and
 * superseded entries before bounding. datedStreamRow turns a row's first dated stream into an
 * upcoming row.
 */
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
            // A no-show gets its own rank, apart from upcoming streams still waiting.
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
    // A snapshot with no start sorts after every started or scheduled one of the same rank.
    return Date::distantFuture();
}

// Another video went live after this one started waiting: the wait is over.
bool isSuperseded(const LiveSnapshot& waiting, const std::vector<LiveSnapshot>& streams) {
    // With no waiting start there is nothing to compare, so the wait stands.
    if (!waiting.upcomingSince) return false;
    return std::any_of(streams.begin(), streams.end(), [&](const LiveSnapshot& other) {
        // Only other videos count, and only a start strictly after the wait began.
        return other.videoId != waiting.videoId && other.actualStart && *other.actualStart > *waiting.upcomingSince;
    });
}

// The order of bestSnapshot: rank, then start, then video id.
struct StreamOrder {
    // Lower sorts first, so the rank constants decide which phase wins.
    double rank;
    Date start;
    // Points into the input vector; a key is usable only while that vector is unchanged.
    const LiveSnapshot* snapshot;

    StreamOrder(const LiveSnapshot& s, Date now) : rank(StreamRank::of(s, now)), start(startOf(s)), snapshot(&s) {}

    bool operator<(const StreamOrder& other) const {
        // A missing id compares as the empty string, so it sorts before any real id.
        static const std::string noId;
        if (rank != other.rank) return rank < other.rank;
        if (start != other.start) return start < other.start;
        return snapshot->videoId.value_or(noId) < other.snapshot->videoId.value_or(noId);
    }
};

std::vector<StreamOrder> ordered(const std::vector<LiveSnapshot>& streams, Date now) {
    std::vector<StreamOrder> keyed;
    keyed.reserve(streams.size());
    for (const auto& s : streams) keyed.emplace_back(s, now);
    return keyed;
}

}  // namespace

LiveSnapshot bestSnapshot(const std::vector<LiveSnapshot>& streams, Date now) {
    // An empty list gives a snapshot built from an empty string.
    if (streams.empty()) return LiveSnapshot{""};
    const auto keyed = ordered(streams, now);
    // min_element keeps the first of equals, as a stable sort would.
    return *std::min_element(keyed.begin(), keyed.end())->snapshot;
}

std::vector<LiveSnapshot> boundedStreams(std::vector<LiveSnapshot> streams, Date now) {
    if (streams.size() <= maxChannelStreams) return streams;
    auto keyed = ordered(streams, now);
    // A stable sort keeps input order among equal keys, matching bestSnapshot's choice.
    std::stable_sort(keyed.begin(), keyed.end());
    std::vector<bool> kept(streams.size(), false);
    // The pointer difference gives each kept key's index in streams.
    for (std::size_t i = 0; i < maxChannelStreams; ++i)
        kept[static_cast<std::size_t>(keyed[i].snapshot - streams.data())] = true;
    std::vector<LiveSnapshot> out;
    out.reserve(maxChannelStreams);
    // Kept entries leave in input order, not rank order; moving from streams is allowed as it is
    // owned by value.
    for (std::size_t i = 0; i < streams.size(); ++i) {
        if (kept[i]) out.push_back(std::move(streams[i]));
    }
    return out;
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
    // When nothing survives, the best of the whole list is kept in its display form.
    if (kept.empty()) kept.push_back(displaySnapshot(bestSnapshot(streams, now), now));
    return boundedStreams(std::move(kept), now);
}

std::optional<ChannelStatus> datedStreamRow(const ChannelStatus& row) {
    const auto dated = std::find_if(row.streams.begin(), row.streams.end(),
                                    [](const LiveSnapshot& s) { return s.publishedAt.has_value(); });
    // Only the first dated stream is tried: if it lacks an id, no row is made even when a later
    // one has an id.
    if (dated == row.streams.end() || !dated->videoId || dated->videoId->empty()) return std::nullopt;
    // The row is upcoming and holds that stream alone, with its watch URL.
    return ChannelStatus(row.channel, *dated, StreamPhase::upcoming, row.nextPoll,
                         YouTubeURL::watchURL(*dated->videoId), {*dated}, true, 0, false);
}

}  // namespace telvane
