/*
 * Keeps a channel's set of broadcasts, meaning its undated live or upcoming streams, current.
 * currentBroadcasts filters stored streams into that set, and broadcastPollDelay turns the set
 * into a wait before the next look. refreshBroadcasts first gathers fresh answers, either from a
 * shared status batch or from per-video fetches. Live streams left unanswered go to a live-tab
 * read that counts strikes, ends streams and adds new upcoming ones. Snapshots not belonging to
 * the channel are then dropped and the rest deduplicated.
 */
#include <algorithm>
#include <limits>
#include <map>

#include "TelvaneCore/Catalog/SnapshotFetch.h"
#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Polling/LiveTabPasses.h"
#include "TelvaneCore/Polling/LiveTabStrikes.h"
#include "TelvaneCore/Polling/PollPolicy.h"
#include "TelvaneCore/Polling/ScheduleWake.h"
#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Store/SnapshotStore.h"
#include "TelvaneCore/Watcher/Watcher.h"

namespace telvane {

namespace {

// A broadcast further ahead than this does not hurry the channel's next look.
constexpr double broadcastWakeHorizon = PollPolicy::farUpcomingThreshold;

// A fresh answer with none of these dates is treated as unanswered.
bool carriesStreamDate(const LiveSnapshot& s) { return s.scheduledStart || s.actualStart || s.actualEnd; }

bool isLiveOrUpcoming(StreamPhase phase) { return phase == StreamPhase::live || phase == StreamPhase::upcoming; }

// The batch serves only when it speaks for every id; otherwise the player is asked.
bool batchCoversAll(const LiveStatusBatch& batch, const std::vector<std::string>& ids) {
    // An empty id list never counts as covered.
    return !ids.empty() && std::all_of(ids.begin(), ids.end(), [&](const std::string& id) {
        return batch.answers.contains(id) || batch.gone.contains(id);
    });
}

std::map<int, LiveSnapshot> freshAnswers(asio::thread_pool& pool, CatalogClient& catalog,
                                         const FollowedChannel& channel, const std::vector<LiveSnapshot>& broadcasts,
                                         const std::optional<LiveStatusBatch>& batch, Date now) {
    std::vector<std::string> ids;
    std::vector<SnapshotFetchItem> items;
    for (std::size_t i = 0; i < broadcasts.size(); ++i) {
        if (!broadcasts[i].videoId) continue;
        ids.push_back(*broadcasts[i].videoId);
        // Each item carries its index into broadcasts, so answers map back to the right position
        // even though id-less entries are skipped.
        items.push_back({static_cast<int>(i), *broadcasts[i].videoId});
    }
    std::map<int, LiveSnapshot> fresh;
    if (batch && batchCoversAll(*batch, ids)) {
        for (std::size_t i = 0; i < broadcasts.size(); ++i) {
            // Ids the batch lists only as gone get no entry here, nor do ones applied() rejects.
            // Those fall back to their stored phase.
            if (!broadcasts[i].videoId || !batch->answers.contains(*broadcasts[i].videoId)) continue;
            if (auto applied = batch->applied(broadcasts[i], channel.channelId, now)) {
                fresh.emplace(static_cast<int>(i), std::move(*applied));
            }
        }
        return fresh;
    }
    // While the fan-out is walled, no per-video fetch is made. The empty map leaves every
    // broadcast to its stored phase.
    if (broadcasts.empty() || catalog.refreshFanOutIsWalled(now)) return fresh;
    return refreshSnapshots(pool, catalog, channel, items);
}

// Without a well-formed channel id nothing with a video can be told to be the channel's own.
bool isChannelsOwn(const LiveSnapshot& s, const FollowedChannel& channel) {
    const bool idKnown = channel.channelId && isChannelIdShape(*channel.channelId);
    // Only when both ids are known is ownership decided by comparing them.
    if (idKnown && s.channelId) return *s.channelId == *channel.channelId;
    // Otherwise only a snapshot without a video survives. Such a snapshot passes, while any
    // snapshot with a video id is dropped.
    return !s.videoId;
}

}  // namespace

std::vector<LiveSnapshot> Watcher::currentBroadcasts(const std::vector<LiveSnapshot>& streams, Date now) {
    std::vector<LiveSnapshot> out;
    for (const LiveSnapshot& s : streams) {
        // A publication date marks an upload rather than a broadcast, and a snapshot without a
        // video id cannot be refreshed.
        if (s.publishedAt || !s.videoId) continue;
        const StreamPhase phase = classify(s, now);
        if (phase == StreamPhase::live || (phase == StreamPhase::upcoming && !isExpiredUpcoming(s, now))) {
            out.push_back(s);
        }
    }
    return out;
}

double Watcher::broadcastPollDelay(const std::vector<LiveSnapshot>& broadcasts, Date now) {
    // Stays infinite when nothing is live and no upcoming stream lies within the horizon.
    double delay = std::numeric_limits<double>::infinity();
    for (const LiveSnapshot& s : broadcasts) {
        switch (classify(s, now)) {
            case StreamPhase::live: delay = std::min(delay, PollPolicy::liveInterval); break;
            case StreamPhase::upcoming:
                // Upcoming streams with no scheduled start, or starting beyond the horizon, do not
                // shorten the delay.
                if (s.scheduledStart && *s.scheduledStart - now <= broadcastWakeHorizon) {
                    delay = std::min(delay, ScheduleWake::pollDelay(*s.scheduledStart, now));
                }
                break;
            case StreamPhase::offline:
            case StreamPhase::ended: break;
        }
    }
    return delay;
}

Watcher::BroadcastRefresh Watcher::refreshBroadcasts(
    asio::thread_pool& pool, CatalogClient& catalog, const FollowedChannel& channel,
    const std::vector<LiveSnapshot>& broadcasts, const std::optional<LiveStatusBatch>& batch,
    const LiveTabStrikeChange::Counts& strikes, std::optional<Date> lastReadable,
    const std::set<std::string>& undatable, Date now, bool liveTabDue) {
    BroadcastRefresh result;
    const std::map<int, LiveSnapshot> fresh = freshAnswers(pool, catalog, channel, broadcasts, batch, now);

    std::vector<LiveSnapshot> kept;
    std::vector<LiveSnapshot> unanswered;
    for (std::size_t i = 0; i < broadcasts.size(); ++i) {
        const LiveSnapshot& stored = broadcasts[i];
        if (!stored.videoId) continue;
        const auto answer = fresh.find(static_cast<int>(i));
        // The answer must be for the same video and carry a stream date. Otherwise the stored
        // snapshot's own phase decides what happens to it.
        if (answer != fresh.end() && answer->second.videoId == stored.videoId && carriesStreamDate(answer->second)) {
            result.answered = true;
            result.playerAnswered = true;
            result.readIds.insert(*stored.videoId);
            // An answer that is now ended or offline leaves the set, but its id still counts as
            // read.
            if (isLiveOrUpcoming(classify(answer->second, now))) kept.push_back(answer->second);
            continue;
        }
        const StreamPhase phase = classify(stored, now);
        // Unanswered live streams wait for the live-tab check, upcoming ones are kept unless
        // expired, and ended or offline ones are dropped.
        if (phase == StreamPhase::live) {
            unanswered.push_back(stored);
        } else if (phase == StreamPhase::upcoming && !isExpiredUpcoming(stored, now)) {
            kept.push_back(stored);
        }
    }

    std::optional<std::vector<LiveSnapshot>> rows;
    // The live tab is read when it is due or when a live stream went unanswered; rows stay empty
    // when no read is made.
    if (liveTabDue || !unanswered.empty()) rows = catalog.enumerateLiveStreamsFree(channel);
    if (rows) {
        std::vector<LiveTabStrikePair> pairs;
        // Dereferencing is sound because only entries with a video id reach unanswered.
        for (const LiveSnapshot& s : unanswered) pairs.emplace_back(*s.videoId, s);
        const LiveTabStrikeDecision decision =
            applyLiveTabStrikes(pairs, *rows, strikes, lastReadable, channel.handle, now);
        // The unanswered live streams return to the set through markEnded, carrying the ids the
        // strike decision ends.
        for (LiveSnapshot& s : markEnded(unanswered, decision.endIds, now)) kept.push_back(std::move(s));
        // The decision's counts replace the stored strike counts as a whole.
        result.strikes = LiveTabStrikeChange::replacing(decision.counts);
        result.answered = true;

        // Every stored broadcast id is passed along, so refreshUpcomingStep can tell which
        // live-tab rows are already held.
        std::set<std::string> known;
        for (const LiveSnapshot& s : broadcasts) {
            if (s.videoId) known.insert(*s.videoId);
        }
        LiveTabAdditions additions = refreshUpcomingStep(pool, *rows, known, undatable, catalog, channel, now);
        for (LiveSnapshot& s : additions.added) kept.push_back(std::move(s));
        result.readIds.insert(additions.addedIds.begin(), additions.addedIds.end());
        result.undatable = std::move(additions.undatableIds);
    } else {
        // Without a live-tab read, unanswered live streams are kept exactly as stored.
        kept.insert(kept.end(), unanswered.begin(), unanswered.end());
        // Ids the player answered lose their strikes. When nothing was read, result.strikes keeps
        // its default.
        if (!result.readIds.empty()) {
            LiveTabStrikeChange::Counts left = strikes;
            std::erase_if(left, [&](const auto& entry) { return result.readIds.contains(entry.first); });
            result.strikes = LiveTabStrikeChange::replacing(std::move(left));
        }
    }

    // The ownership filter runs last, so it also covers rows added from the live tab.
    std::erase_if(kept, [&](const LiveSnapshot& s) { return !isChannelsOwn(s, channel); });
    result.broadcasts = StreamSetStore::deduped(kept);
    return result;
}

}  // namespace telvane
