/*
 * Builds a channel's live status row from one poll's load, or from held state when there is no
 * load, and stores what it learned. mergeLiveRow records the load's evidence and picks the working
 * stream list. It records stream ids and episode uploads, stamps waiting rooms, and compacts and
 * dedupes the list. completeConcurrentStreams then adds simultaneous streams with the lock
 * released. The result becomes the stored stream set and snapshot, is scheduled by scheduleStep,
 * and is returned with the previous snapshot and whether live was confirmed before the load.
 */
#include <algorithm>

#include "TelvaneCore/Model/DailyUpload.h"
#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Model/StreamChoice.h"
#include "TelvaneCore/Model/WaitingRoom.h"
#include "TelvaneCore/Polling/PollPolicy.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Store/SnapshotStore.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneCore/Watcher/Watcher.h"

namespace telvane {

namespace {

// The shown stream's channel title is trusted only where the stream can be
// taken to be this channel's: with a known channel id, a stream with a video
// must carry that id and a blank one must not carry another.
bool trustsTitle(const FollowedChannel& channel, const LiveSnapshot& shown) {
    // Without a well-shaped channel id, only a shown snapshot with no video is trusted, so no
    // stream's title is taken for a channel it cannot be tied to.
    const bool idKnown = channel.channelId && isChannelIdShape(*channel.channelId);
    if (!idKnown) return !shown.videoId;
    if (shown.videoId) return shown.channelId == channel.channelId;
    return !shown.channelId || shown.channelId == channel.channelId;
}

bool isCurrentDated(const LiveSnapshot& s, Date now) {
    const StreamPhase phase = classify(s, now);
    // Undated waiting rooms do not count as current, so they leave the offline-reconcile time in
    // place.
    return (phase == StreamPhase::upcoming || phase == StreamPhase::live) && !WaitingRoom::isUndated(s);
}

}  // namespace

void Watcher::applyLoadEvidence(const ChannelLoad* load, const std::string& key, Date now) {
    if (!load) return;
    State& st = state_;
    if (load->confirmed) st.confirmedLive.insert(key);
    if (load->playerAnswered) st.lastReadableLiveAnswer[key] = now;
    // No counts leaves the stored strikes as they are; an empty count drops the key rather than
    // storing an empty record.
    if (const auto& counts = load->liveTabStrikes.counts()) {
        if (counts->empty()) {
            st.liveTabStrikes.erase(key);
        } else {
            st.liveTabStrikes[key] = *counts;
        }
    }
    if (load->discovered) st.lastDiscover[key] = *load->discovered;
    if (load->pageDiscovered) st.lastPageDiscover[key] = *load->pageDiscovered;
    // Unlike the optional fields above, probeFailed is overwritten on every load, so a later
    // success replaces an earlier failure.
    st.probeFailed[key] = load->probeFailed;
}

std::optional<Date> Watcher::firstSeenLookup(const FollowedChannel& channel, std::string_view videoId) const {
    return state_.liveStreamIds.firstSeen(videoId, channel.handle);
}

Watcher::LiveRowMerge Watcher::mergeLiveRow(const FollowedChannel& channel, const ChannelLoad* load, Date now,
                                            std::unique_lock<std::mutex>& lock) {
    const std::string key = ChannelKey::normalize(channel.handle);
    const auto storedSnapshot = state_.snapshots.find(key);
    const LiveSnapshot previous =
        storedSnapshot != state_.snapshots.end() ? storedSnapshot->second : offlineSnapshot(channel);
    // Read before applyLoadEvidence, which may add the key, so it tells whether live was confirmed
    // before this load.
    const bool wasConfirmed = state_.confirmedLive.contains(key);
    applyLoadEvidence(load, key, now);

    // Read in place: the load and the held set outlive every use below, all
    // made before the lock is let go.
    std::vector<LiveSnapshot> onlyPrevious;
    // The working list is the load's streams, else the held set, else just the previous snapshot.
    const std::vector<LiveSnapshot>* source = &onlyPrevious;
    if (load) {
        source = &load->streams;
    } else if (const auto held = state_.streamSets.find(key); held != state_.streamSets.end()) {
        source = &held->second;
    } else {
        onlyPrevious = {previous};
    }
    const std::vector<LiveSnapshot>& working = *source;

    if (load && load->reconciled) {
        state_.lastOfflineReconcile[key] = now;
    } else if (std::any_of(working.begin(), working.end(), [&](const auto& s) { return isCurrentDated(s, now); })) {
        state_.lastOfflineReconcile.erase(key);
    }
    if (load && load->rescanned) state_.lastConcurrentRescan[key] = now;
    if (load) rememberUndatable(load->undatable, now);

    std::vector<std::string> ids;
    for (const LiveSnapshot& s : working) {
        if (s.videoId) ids.push_back(*s.videoId);
    }
    state_.liveStreamIds.record(ids, channel.handle, now);

    // Once the upload was asked, the next episode check is scheduled whatever the answer. An
    // upload that is one of the channel's known live streams is logged and not kept as an episode.
    if (load && load->uploadAsked) {
        state_.episodesDue[key] = now + PollPolicy::dailyUploadDelay(key);
        if (load->upload) {
            const LiveSnapshot& upload = *load->upload;
            if (upload.videoId && state_.liveStreamIds.isKnownStream(*upload.videoId, channel.handle)) {
                TelLog::catalog().notice("episodes: {} is {}'s own stream, not an episode", *upload.videoId,
                                         channel.handle);
            } else {
                state_.episodeUploads[key] = upload;
            }
        }
    }

    const std::vector<LiveSnapshot> stamped = WaitingRoom::stamping(
        working, now, [&](std::string_view videoId) { return firstSeenLookup(channel, videoId); });
    const auto oldSet = state_.streamSets.find(key);
    static const std::vector<LiveSnapshot> noStreams;
    static const std::set<std::string> noIds;
    // With no load, an empty id set is passed as the read ids.
    scheduledIdsPass(channel, oldSet != state_.streamSets.end() ? oldSet->second : noStreams, stamped,
                     load ? load->readIds : noIds, now);
    for (const LiveSnapshot& s : stamped) {
        const auto expiry = WaitingRoom::expiry(s, stamped, now);
        if (!expiry || !s.videoId) continue;
        TelLog::catalog().notice("waiting room: {} on {} is over — {}", *s.videoId, channel.handle, textOf(*expiry));
    }
    std::vector<LiveSnapshot> compacted = StreamSetStore::deduped(compactPollStreams(stamped, now));

    // The lock is let go while the site is asked; what follows reads the maps afresh.
    std::vector<LiveSnapshot> rowList = completeConcurrentStreams(lock, std::move(compacted), channel, load, now);

    LiveSnapshot shown = displaySnapshot(bestSnapshot(rowList, now), now);
    if (!shown.videoId && previous.videoId && classify(previous, now) == StreamPhase::ended &&
        !DailyUpload::isUploadRow(previous)) {
        // A channel that goes quiet keeps showing its last broadcast until something newer shows up.
        shown = previous;
        rowList = {previous};
    }
    const bool hasVideo = shown.videoId.has_value();
    // A row without a video stores only the shown snapshot as its set, so an offline channel keeps
    // a one-entry set.
    if (hasVideo)
        state_.streamSets[key] = rowList;
    else
        state_.streamSets[key] = {shown};
    state_.snapshots[key] = shown;

    const RowTiming schedule = scheduleStep(channel, shown, hasVideo, rowList, load, now);

    const std::optional<std::string> title =
        channel.title ? channel.title : (trustsTitle(channel, shown) ? shown.channelTitle : std::nullopt);
    FollowedChannel rowChannel(channel.handle, channel.channelId, title, channel.weight, channel.groupId,
                               channel.episodesGroupId, channel.hidden, channel.compact, channel.sortIndex);

    std::vector<LiveSnapshot> streams = std::move(rowList);
    if (auto episode = pendingEpisode(rowChannel, now)) streams.push_back(std::move(*episode));
    // The row carries at least one stream: the shown snapshot when nothing else is there.
    if (streams.empty()) streams = {shown};

    std::optional<std::string> url;
    // No watch link while offline or without a video.
    if (schedule.phase != StreamPhase::offline && hasVideo) url = YouTubeURL::watchURL(*shown.videoId);
    const bool confirmed = state_.confirmedLive.contains(ChannelKey::normalize(rowChannel.handle));
    const bool often =
        LearnedHabits::oftenMissesSchedules(state_.liveStreamIds.scheduleOutcomes(rowChannel.handle, now));
    ChannelStatus row(std::move(rowChannel), shown, schedule.phase, schedule.nextPoll, std::move(url),
                      std::move(streams), confirmed, 0, often);
    return LiveRowMerge{std::move(row), previous, wasConfirmed};
}

}  // namespace telvane
