/*
 * Fills gaps in a channel's stream list from its live tab and from a probe discovery. liveTabRows
 * stores the tab's answer in the caller's LiveTabAnswer, so addLiveTabStreams and reconcileOffline
 * share one read per load. addLiveTabStreams filters the tab through refreshUpcomingStep, which
 * keeps live rows at once and checks upcoming ones. reconcileOffline checks every unskipped row
 * when the channel looks offline, and scheduleBackstop merges the live streams that discoverAll
 * reports. belongsToChannel keeps rows of other channels out of all three.
 */
#include "TelvaneCore/Polling/LiveTabPasses.h"

#include <algorithm>

#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Model/UpcomingCheck.h"
#include "TelvaneCore/Model/WaitingRoom.h"
#include "TelvaneCore/Polling/UpcomingChecks.h"
#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

bool belongsToChannel(const LiveSnapshot& stream, const FollowedChannel& channel) {
    // A channel without a well-formed id owns no stream; the stream's id needs no shape check
    // because it must equal the channel's.
    return channel.channelId && isChannelIdShape(*channel.channelId) && stream.channelId &&
           *stream.channelId == *channel.channelId;
}

const std::optional<std::vector<LiveSnapshot>>& liveTabRows(LiveTabAnswer& liveTab, CatalogClient& catalog,
                                                            const FollowedChannel& channel) {
    // An unreadable tab is stored too (asked, no list), so a failed read is not retried by a later
    // pass of the same load.
    if (!liveTab.wasAsked()) liveTab = LiveTabAnswer::answered(catalog.enumerateLiveStreamsFree(channel));
    // The reference points into `liveTab` and stays valid only while the caller leaves it
    // unchanged.
    return liveTab.streams();
}

LiveTabAdditions addLiveTabStreams(asio::thread_pool& pool, LiveTabAnswer& liveTab,
                                   const std::set<std::string>& knownIds, const std::set<std::string>& undatableIds,
                                   CatalogClient& catalog, const FollowedChannel& channel, Date now) {
    const auto& tab = liveTabRows(liveTab, catalog, channel);
    // An unreadable tab counts as an empty list here, so no stream is added from it.
    LiveTabAdditions additions = refreshUpcomingStep(pool, tab ? *tab : std::vector<LiveSnapshot>{}, knownIds,
                                                     undatableIds, catalog, channel, now);
    for (const LiveSnapshot& stream : additions.added) {
        TelLog::catalog().notice("live batch: {} ({}) is new on {} — added from the live tab",
                                 stream.videoId.value_or(""), textOf(classify(stream, now)), channel.handle);
    }
    return additions;
}

LiveTabAdditions refreshUpcomingStep(asio::thread_pool& pool, const std::vector<LiveSnapshot>& rows,
                                     const std::set<std::string>& knownIds, const std::set<std::string>& undatableIds,
                                     CatalogClient& catalog, const FollowedChannel& channel, Date now) {
    // Ids are added as rows are kept, so a video listed twice in the tab is added once, from its
    // first row.
    std::set<std::string> takenIds = knownIds;
    std::vector<LiveSnapshot> live;
    std::vector<LiveSnapshot> upcoming;
    for (const LiveSnapshot& row : rows) {
        if (!row.videoId || takenIds.contains(*row.videoId) || !belongsToChannel(row, channel)) continue;
        const StreamPhase phase = classify(row, now);
        // A known undatable upcoming id is skipped before it costs a check; the same id read as
        // live still passes.
        if (phase == StreamPhase::upcoming && undatableIds.contains(*row.videoId)) continue;
        takenIds.insert(*row.videoId);
        // Offline and ended rows still mark their id taken but are not kept.
        if (phase == StreamPhase::live) live.push_back(row);
        if (phase == StreamPhase::upcoming) upcoming.push_back(row);
    }

    // The check is not called for an empty list; known undatable ids were filtered above, so an
    // empty set is passed.
    const std::vector<LiveSnapshot> vetted = upcoming.empty()
                                                 ? std::vector<LiveSnapshot>{}
                                                 : checkUpcomingStreams(pool, upcoming, catalog, channel, now, {});

    LiveTabAdditions additions;
    additions.added = live;
    for (const LiveSnapshot& s : vetted) {
        // Classified again because the check may have found an upcoming row already live.
        switch (classify(s, now)) {
            case StreamPhase::live: additions.added.push_back(s); break;
            case StreamPhase::upcoming:
                // An upcoming stream joins only with a scheduled start, no publish date, not
                // undated by the waiting-room rule and not stale.
                if (!s.publishedAt && !WaitingRoom::isUndated(s) && s.scheduledStart && !isStaleUpcoming(s, now)) {
                    additions.added.push_back(s);
                }
                break;
            case StreamPhase::offline:
            case StreamPhase::ended: break;
        }
    }
    for (const LiveSnapshot& s : additions.added) {
        if (s.videoId) additions.addedIds.insert(*s.videoId);
    }
    additions.undatableIds = addUndatableIds(vetted, undatableIds, now);
    return additions;
}

BackstopResult scheduleBackstop(const std::vector<LiveSnapshot>& streams, const std::set<std::string>& skipIds,
                                CatalogClient& catalog, const FollowedChannel& channel, Date now) {
    // A failed discovery returns the given list with no evidence.
    BackstopResult result{streams, LoadEvidence::none()};
    auto discovered = catalog.discoverAll(channel, false);
    if (!discovered) return result;
    for (const LiveSnapshot& s : *discovered) {
        // Only live, unskipped streams of the channel count; upcoming ones found here are ignored.
        if (!s.videoId || skipIds.contains(*s.videoId) || classify(s, now) != StreamPhase::live) continue;
        if (!belongsToChannel(s, channel)) continue;
        TelLog::network().notice("schedule backstop: {} is live on {} while its schedule waits", channel.handle,
                                 *s.videoId);
        result.evidence.readIds.insert(*s.videoId);
        // A discovered stream replaces the held entry with the same video id in place, so the list
        // keeps its order; otherwise it is appended.
        const auto same = std::find_if(result.streams.begin(), result.streams.end(),
                                       [&](const LiveSnapshot& held) { return held.videoId == s.videoId; });
        if (same != result.streams.end()) {
            *same = s;
        } else {
            result.streams.push_back(s);
        }
        result.evidence.confirmed = true;
        result.evidence.playerAnswered = true;
    }
    return result;
}

std::optional<std::vector<LiveSnapshot>> reconcileOffline(asio::thread_pool& pool, LiveTabAnswer& liveTab,
                                                          const std::set<std::string>& skipIds,
                                                          const std::set<std::string>& undatableIds,
                                                          CatalogClient& catalog, const FollowedChannel& channel,
                                                          Date now, std::set<std::string>* keptUnanswered) {
    const auto& tab = liveTabRows(liveTab, catalog, channel);
    if (!tab) return std::nullopt;
    std::vector<LiveSnapshot> candidates;
    for (const LiveSnapshot& row : *tab) {
        if (!skipIds.contains(row.videoId.value_or(""))) candidates.push_back(row);
    }
    // Unlike the upcoming step, every unskipped row is checked, live ones included, and the known
    // undatable ids are passed on to the check rather than filtered here.
    auto vetted = checkUpcomingStreams(pool, candidates, catalog, channel, now, undatableIds, keptUnanswered);
    const bool active = std::any_of(vetted.begin(), vetted.end(), [&](const LiveSnapshot& s) {
        const StreamPhase phase = classify(s, now);
        return phase == StreamPhase::upcoming || phase == StreamPhase::live;
    });
    if (!active) return std::nullopt;
    TelLog::catalog().notice("reconcile: the probe called {} offline; the live tab says otherwise", channel.handle);
    return vetted;
}

}  // namespace telvane
