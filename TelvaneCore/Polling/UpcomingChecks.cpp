/*
 * Decides which upcoming streams survive a fresh check by the site. `isStaleUpcoming` ages out
 * streams that have waited too long. `believedUnanswered` keeps a stream that got no fresh answer
 * only when it carries the channel's well-formed id and is live or freshly upcoming.
 * `checkUpcomingStreams` marks the streams that need a check, re-reads them together in one
 * blocking call on the pool, then rebuilds the list in input order.
 */
#include "TelvaneCore/Polling/UpcomingChecks.h"

#include "TelvaneCore/Catalog/SnapshotFetch.h"
#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Model/UpcomingCheck.h"
#include "TelvaneCore/Model/WaitingRoom.h"
#include "TelvaneCore/Site/IdShape.h"

namespace telvane {

bool isStaleUpcoming(const LiveSnapshot& snapshot, Date now) {
    // upcomingSince takes precedence: a stream 5401 s past that stamp is stale even if its
    // scheduled start is recent.
    if (snapshot.upcomingSince) return now - *snapshot.upcomingSince > upcomingSinceStaleAfter;
    if (snapshot.scheduledStart) return now - *snapshot.scheduledStart > scheduledStartStaleAfter;
    return false;
}

bool believedUnanswered(const LiveSnapshot& stream, const FollowedChannel& channel, Date now) {
    // Without a well-formed channel id there is no proof of ownership, so nothing is believed.
    if (!channel.channelId || !isChannelIdShape(*channel.channelId)) return false;
    if (!stream.channelId || *stream.channelId != *channel.channelId) return false;
    switch (classify(stream, now)) {
        case StreamPhase::live: return true;
        case StreamPhase::upcoming: return !isStaleUpcoming(stream, now);
        case StreamPhase::offline:
        case StreamPhase::ended: return false;
    }
    return false;
}

std::vector<LiveSnapshot> checkUpcomingStreams(asio::thread_pool& pool, const std::vector<LiveSnapshot>& streams,
                                               CatalogClient& catalog, const FollowedChannel& channel, Date now,
                                               const std::set<std::string>& skipIds,
                                               std::set<std::string>* keptUnanswered) {
    std::vector<SnapshotFetchItem> items;
    // candidate records which positions were sent for re-reading, so the second pass knows which
    // ones expect an answer.
    std::vector<bool> candidate(streams.size(), false);
    for (std::size_t i = 0; i < streams.size(); ++i) {
        const LiveSnapshot& s = streams[i];
        if (!s.videoId || !upcomingNeedsCheck(s, now)) continue;
        // A skipped undated id is not marked, so it passes through unchanged in the second pass.
        if (WaitingRoom::isUndated(s) && skipIds.contains(*s.videoId)) continue;
        candidate[i] = true;
        items.push_back({static_cast<int>(i), *s.videoId});
    }
    const auto fresh = refreshSnapshots(pool, catalog, channel, items);

    std::vector<LiveSnapshot> out;
    for (std::size_t i = 0; i < streams.size(); ++i) {
        if (!candidate[i]) {
            out.push_back(streams[i]);
            continue;
        }
        const auto it = fresh.find(static_cast<int>(i));
        if (it == fresh.end()) {
            const LiveSnapshot& s = streams[i];
            // Without keptUnanswered, or for a dated stream, a candidate that got no answer is
            // dropped.
            if (keptUnanswered && WaitingRoom::isUndated(s) && believedUnanswered(s, channel, now)) {
                keptUnanswered->insert(*s.videoId);
                out.push_back(s);
            }
            continue;
        }
        // An answer for a different video discards the stream entirely.
        if (it->second.videoId != streams[i].videoId) continue;
        const StreamPhase phase = classify(it->second, now);
        // Offline and ended answers drop the stream; upcoming and live ones replace it.
        if (phase == StreamPhase::upcoming || phase == StreamPhase::live) out.push_back(it->second);
    }
    return out;
}

}  // namespace telvane
