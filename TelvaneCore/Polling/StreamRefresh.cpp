/*
 * Re-reads the streams a channel currently holds. It keeps those with a fresh, dated answer, and
 * otherwise those still believed without one. Each item pairs a stream's input position with its
 * video id. Answers come either from the tick's batch, when it covers every id, or from per-video
 * requests through refreshSnapshots, which are skipped while the catalog's fan-out is walled. A
 * second pass in input order merges the answers with the originals and fills in the load evidence.
 */
#include "TelvaneCore/Polling/StreamRefresh.h"

#include <algorithm>
#include <map>

#include "TelvaneCore/Catalog/SnapshotFetch.h"
#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Polling/UpcomingChecks.h"

namespace telvane {

namespace {

// An answer with no scheduled start, actual start or actual end is treated below as no answer at
// all.
bool hasAnyDate(const LiveSnapshot& s) { return s.scheduledStart || s.actualStart || s.actualEnd; }

}  // namespace

RefreshOutcome refreshStreams(asio::thread_pool& pool, const std::vector<LiveSnapshot>& streams, CatalogClient& catalog,
                              const FollowedChannel& channel, const std::optional<LiveStatusBatch>& batch, Date now) {
    RefreshOutcome outcome;
    std::vector<SnapshotFetchItem> items;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        if (streams[i].videoId) items.push_back({static_cast<int>(i), *streams[i].videoId});
    }

    std::map<int, LiveSnapshot> refreshed;
    // An empty item list never counts as covered, so usedBatch stays false when no stream has an
    // id.
    const bool covered = batch && !items.empty() && std::all_of(items.begin(), items.end(), [&](const auto& item) {
                             return batch->covers(item.videoId);
                         });
    if (covered) {
        outcome.usedBatch = true;
        for (const SnapshotFetchItem& item : items) {
            auto applied = batch->applied(streams[static_cast<std::size_t>(item.position)], channel.channelId, now);
            if (!applied) continue;
            const StreamPhase phase = classify(*applied, now);
            // Both offline and ended batch answers are noted in apiEnded. Offline ones are later
            // dropped from streams, while ended ones stay.
            if (phase == StreamPhase::offline || phase == StreamPhase::ended) outcome.apiEnded.insert(item.videoId);
            refreshed.emplace(item.position, std::move(*applied));
        }
    } else if (!catalog.refreshFanOutIsWalled(now)) {
        refreshed = refreshSnapshots(pool, catalog, channel, items);
    }

    for (std::size_t i = 0; i < streams.size(); ++i) {
        const LiveSnapshot& stream = streams[i];
        if (!stream.videoId) continue;
        const auto fresh = refreshed.find(static_cast<int>(i));
        // The answer must be for the same video and carry a date; anything else is handled as if
        // no answer came back.
        if (fresh != refreshed.end() && fresh->second.videoId == stream.videoId && hasAnyDate(fresh->second)) {
            outcome.evidence.confirmed = true;
            outcome.evidence.playerAnswered = true;
            outcome.evidence.answeredIds.insert(*stream.videoId);
            // An answer that now classifies offline is dropped from streams but still counts as
            // answered evidence.
            if (classify(fresh->second, now) != StreamPhase::offline) outcome.streams.push_back(fresh->second);
        } else if (believedUnanswered(stream, channel, now)) {
            outcome.streams.push_back(stream);
        }
    }
    return outcome;
}

}  // namespace telvane
