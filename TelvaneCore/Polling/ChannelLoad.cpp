/*
 * Loads one followed channel for a polling tick. The load is either a discovery of its streams, or
 * a refresh of the known streams with strike, rescan and backstop passes. The result then goes
 * through a channel filter, compaction and an optional offline reconcile. The evidence and flags
 * gathered along the way are copied into the ChannelLoad at the end. nextStrikeCounts settles the
 * strike change to report, and the helpers collect ids, build the offline placeholder and note
 * undatable streams.
 */
#include "TelvaneCore/Polling/ChannelLoad.h"

#include <algorithm>

#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Model/StreamChoice.h"
#include "TelvaneCore/Model/UpcomingCheck.h"
#include "TelvaneCore/Model/WaitingRoom.h"
#include "TelvaneCore/Polling/LiveTabPasses.h"
#include "TelvaneCore/Polling/LiveTabStrikes.h"
#include "TelvaneCore/Polling/PollPolicy.h"
#include "TelvaneCore/Polling/StreamRefresh.h"
#include "TelvaneCore/Polling/UpcomingChecks.h"
#include "TelvaneCore/Site/IdShape.h"

namespace telvane {

bool holdsStream(const LiveSnapshot& snapshot) {
    return snapshot.videoId || snapshot.scheduledStart || snapshot.actualStart || snapshot.actualEnd;
}

LiveTabStrikeChange nextStrikeCounts(const LiveTabStrikeChange::Counts& current, bool channelAnswered,
                                     const std::set<std::string>& answeredIds, const LiveTabStrikeChange& computed) {
    // A change computed by the passes wins outright.
    if (!computed.isUnchanged()) return computed;
    // When the channel itself answered, all strikes are cleared.
    if (channelAnswered) return LiveTabStrikeChange::replacing({});
    // With no answered ids there is nothing to clear.
    if (answeredIds.empty()) return LiveTabStrikeChange::unchanged();
    LiveTabStrikeChange::Counts counts = current;
    // Each stream that answered loses its strike count. For example, counts {a:2, b:1} with
    // answered {a} become {b:1}.
    for (const std::string& id : answeredIds) counts.erase(id);
    return LiveTabStrikeChange::replacing(std::move(counts));
}

namespace {

bool isActive(const LiveSnapshot& s, Date now) {
    const StreamPhase phase = classify(s, now);
    return phase == StreamPhase::upcoming || phase == StreamPhase::live;
}

std::vector<LiveSnapshot> knownOrSnapshot(const ChannelLoadRequest& r) {
    // An empty known list falls back to the single current snapshot.
    return r.knownStreams.empty() ? std::vector<LiveSnapshot>{r.snapshot} : r.knownStreams;
}

LiveSnapshot offlineSnapshot(const FollowedChannel& channel) {
    std::string handle = channel.handle;
    // Removes one leading @ from the handle before it goes into the offline snapshot.
    if (handle.starts_with('@')) handle.erase(0, 1);
    return LiveSnapshot::offline(std::move(handle), channel.channelId, channel.title);
}

// Adds the undated streams of a checked list to the undatable ids. Only the
// site's own answer tells that a stream has no date: one kept because the
// site could not be asked is not noted.
void noteUndatable(std::set<std::string>& into, const std::vector<LiveSnapshot>& checked,
                   const std::set<std::string>& known, const std::set<std::string>& unanswered, Date now) {
    for (const std::string& id : addUndatableIds(checked, known, now)) {
        if (!unanswered.contains(id)) into.insert(id);
    }
}

void insertIds(std::set<std::string>& into, const std::vector<LiveSnapshot>& streams) {
    for (const LiveSnapshot& s : streams) {
        if (s.videoId) into.insert(*s.videoId);
    }
}

}  // namespace

ChannelLoad loadChannel(asio::thread_pool& pool, CatalogClient& catalog, const ChannelLoadRequest& r) {
    const FollowedChannel& channel = r.channel;
    const Date now = r.now;
    LoadEvidence evidence = LoadEvidence::none();
    std::set<std::string> undatable;
    LiveTabAnswer liveTab = LiveTabAnswer::notAsked();
    std::optional<Date> discovered = r.lastDiscover;
    std::optional<Date> pageDiscovered;
    bool probeFailed = false;
    std::set<std::string> apiEnded;
    bool reconciled = false;
    bool rescanned = false;
    bool read = false;
    std::vector<LiveSnapshot> list;

    // Discovery runs when the poll policy asks for it; otherwise the known streams are refreshed.
    if (PollPolicy::shouldDiscover(r.snapshot, r.lastDiscover, now, r.force, r.alertsEnabled)) {
        auto found = catalog.discoverAll(channel, r.pageDiscover);
        if (found) {
            read = true;
            discovered = now;
            // discovered is stamped on every successful discovery; pageDiscovered only on a page
            // discovery.
            if (r.pageDiscover) pageDiscovered = now;
            std::set<std::string> unanswered;
            const auto refreshed =
                checkUpcomingStreams(pool, *found, catalog, channel, now, r.undatableIds, &unanswered);
            noteUndatable(undatable, refreshed, r.undatableIds, unanswered, now);
            // Evidence is claimed only when some found entry names a video or carries a date. A
            // result that is empty or holds no stream leaves the evidence at none, while the list
            // still takes the refreshed streams.
            if (std::any_of(found->begin(), found->end(), holdsStream)) {
                evidence.confirmed = true;
                evidence.playerAnswered = true;
                evidence.channelAnswered = true;
                insertIds(evidence.readIds, refreshed);
            }
            list = refreshed;
        } else if (found.error() == TelvaneError::probeUnavailable()) {
            list = knownOrSnapshot(r);
            probeFailed = true;
        } else if (auto held = knownOrSnapshot(r);
                   std::any_of(held.begin(), held.end(), [&](const LiveSnapshot& s) { return isActive(s, now); })) {
            // A failed request proves nothing about what the channel holds,
            // so a live or upcoming stream is not dropped for it.
            list = std::move(held);
        } else {
            // Any other failure, with nothing active held, leaves just the offline placeholder.
            list = {offlineSnapshot(channel)};
        }
    } else {
        const RefreshOutcome outcome = refreshStreams(pool, r.knownStreams, catalog, channel, r.batch, now);
        StrikeOutcome strike = liveTabStrikeStep(outcome.streams, outcome.evidence.answeredIds, catalog, channel,
                                                 r.strikes, r.lastReadableLiveAnswer, now);
        // Evidence is rebuilt from the refresh and strike passes only.
        evidence = LoadEvidence::none().merging(outcome.evidence).merging(strike.evidence);
        list = std::move(strike.streams);
        liveTab = std::move(strike.liveTab);

        const bool anyLive = std::any_of(list.begin(), list.end(),
                                         [&](const LiveSnapshot& s) { return classify(s, now) == StreamPhase::live; });
        // The live-tab rescan runs only when it is requested and either a stream is live or the
        // refresh used the tick's batch. Ids from both the request and the current list are handed
        // over as already known.
        if (r.rescan && (anyLive || outcome.usedBatch)) {
            std::set<std::string> knownIds;
            insertIds(knownIds, r.knownStreams);
            insertIds(knownIds, list);
            LiveTabAdditions additions =
                addLiveTabStreams(pool, liveTab, knownIds, r.undatableIds, catalog, channel, now);
            list.insert(list.end(), additions.added.begin(), additions.added.end());
            evidence.readIds.insert(additions.addedIds.begin(), additions.addedIds.end());
            undatable.insert(additions.undatableIds.begin(), additions.undatableIds.end());
            rescanned = true;
        }
        if (r.backstop) {
            // A backstop counts as a discovery and stamps discovered with now.
            discovered = now;
            BackstopResult backstop = scheduleBackstop(list, outcome.apiEnded, catalog, channel, now);
            list = std::move(backstop.streams);
            evidence = evidence.merging(backstop.evidence);
        }
        apiEnded = outcome.apiEnded;
        // read is set when any id answered or was read, or when the live tab returned streams.
        read = !evidence.answeredIds.empty() || !evidence.readIds.empty() || liveTab.streams().has_value();
    }

    // Channel filter.
    const bool channelIdUsable = channel.channelId && isChannelIdShape(*channel.channelId);
    // With a usable channel id, a stream that carries a channel id stays only if that id matches.
    // Any other stream stays only when it has no video id, so placeholders survive and videos that
    // cannot be attributed are removed.
    std::erase_if(list, [&](const LiveSnapshot& s) {
        if (channelIdUsable && s.channelId) return *s.channelId != *channel.channelId;
        return s.videoId.has_value();
    });
    list = compactPollStreams(list, now);

    // A forced load that ends with no video while the snapshot was live restores the known streams
    // and clears the evidence, so the force does not empty a live channel.
    if (r.force &&
        std::none_of(list.begin(), list.end(), [](const LiveSnapshot& s) { return s.videoId.has_value(); }) &&
        classify(r.snapshot, now) == StreamPhase::live) {
        list = knownOrSnapshot(r);
        evidence = LoadEvidence::none();
    }
    // Ensures the load always returns at least one stream.
    if (list.empty()) list = {offlineSnapshot(channel)};

    // The reconcile runs only when it is requested, the probe did not fail, and no stream is both
    // active and dated; an undated waiting room does not hold it off.
    if (r.reconcile && !probeFailed && std::none_of(list.begin(), list.end(), [&](const LiveSnapshot& s) {
            return isActive(s, now) && !WaitingRoom::isUndated(s);
        })) {
        std::set<std::string> unanswered;
        if (auto tabStreams =
                reconcileOffline(pool, liveTab, apiEnded, r.undatableIds, catalog, channel, now, &unanswered)) {
            noteUndatable(undatable, *tabStreams, r.undatableIds, unanswered, now);
            insertIds(evidence.readIds, *tabStreams);
            discovered = now;
            read = true;
            list = std::move(*tabStreams);
        }
        // reconciled and rescanned are set even when reconcileOffline returns nothing.
        reconciled = true;
        rescanned = true;
    }

    ChannelLoad load;
    load.key = channel.id();
    load.streams = std::move(list);
    load.discovered = discovered;
    load.pageDiscovered = pageDiscovered;
    load.probeFailed = probeFailed;
    load.channel = channel;
    load.readIds = evidence.readIds;
    // readIds reports the read ids and the answered ids together.
    load.readIds.insert(evidence.answeredIds.begin(), evidence.answeredIds.end());
    load.undatable = std::move(undatable);
    load.reconciled = reconciled;
    load.confirmed = evidence.confirmed;
    load.playerAnswered = evidence.playerAnswered;
    // The strike change is derived from the request's counts and the merged evidence.
    load.liveTabStrikes = nextStrikeCounts(r.strikes, evidence.channelAnswered, evidence.answeredIds, evidence.strikes);
    load.liveTab = std::move(liveTab);
    load.apiEnded = std::move(apiEnded);
    load.rescanned = rescanned;
    load.read = read;
    return load;
}

}  // namespace telvane
