/*
 * Builds a followed channel's menu row for a tick from the channel's fresh load, or from what
 * state holds when the channel was not loaded. Shows rows merge the latest dated upload (the
 * episode) with current broadcasts. Shorts rows count unseen uploads, and daily-upload rows show a
 * single upload. Each merge writes back the per-key maps (streamSets, snapshots, nextDue and
 * others), and a later tick without a load reads these again. A shown video gets phase upcoming
 * only when it has an id and the channel's seen record does not cover it.
 */
#include <algorithm>

#include "TelvaneCore/Model/DailyUpload.h"
#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Model/StreamChoice.h"
#include "TelvaneCore/Polling/PollPolicy.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Tray/UnseenQueue.h"
#include "TelvaneCore/Watcher/Watcher.h"

namespace telvane {

namespace {

std::vector<LiveSnapshot> datedEntries(const std::vector<LiveSnapshot>& streams) {
    std::vector<LiveSnapshot> out;
    // Keeps the entries that DailyUpload::isUploadRow accepts, in their order. The stored set
    // mixes these with broadcasts, and this split separates them again.
    std::copy_if(streams.begin(), streams.end(), std::back_inserter(out), DailyUpload::isUploadRow);
    return out;
}

std::vector<LiveSnapshot> undatedEntries(const std::vector<LiveSnapshot>& streams) {
    std::vector<LiveSnapshot> out;
    std::copy_if(streams.begin(), streams.end(), std::back_inserter(out),
                 [](const LiveSnapshot& s) { return !DailyUpload::isUploadRow(s); });
    return out;
}

// The channel as its row shows it: a channel followed without an id or a
// title borrows them from what it posted. The roster itself is not changed.
FollowedChannel rowChannel(const FollowedChannel& channel, const LiveSnapshot* first) {
    // The id and title are borrowed from the first snapshot only when the channel has none.
    // Everything else is copied unchanged.
    return FollowedChannel(
        channel.handle, channel.channelId ? channel.channelId : (first ? first->channelId : std::nullopt),
        channel.title ? channel.title : (first ? first->channelTitle : std::nullopt), channel.weight, channel.groupId,
        channel.episodesGroupId, channel.hidden, channel.compact, channel.sortIndex);
}

std::optional<std::string> watchURLOf(const LiveSnapshot& s) {
    if (!s.videoId) return std::nullopt;
    return YouTubeURL::watchURL(*s.videoId);
}

// An empty id string counts as no video.
bool hasVideo(const LiveSnapshot& s) { return s.videoId && !s.videoId->empty(); }

}  // namespace

// ---- Shows rows ----

Watcher::ShowsRow Watcher::mergeShowsRow(const FollowedChannel& channel, const ChannelLoad* load, Date now) {
    // All shows-row state for the channel lives under its normalized key. A null `load` means the
    // channel was not fetched this tick, and the row is rebuilt from the held set.
    State& st = state_;
    const std::string key = ChannelKey::normalize(channel.handle);
    const std::vector<LiveSnapshot> held =
        st.streamSets.contains(key) ? st.streamSets.at(key) : std::vector<LiveSnapshot>{};

    // A load replaces the episodes even when it carries none. Without a load, the held dated
    // entries are reused.
    std::vector<LiveSnapshot> episodes = load ? load->streams : datedEntries(held);
    if (load && load->discovered) st.lastDiscover[key] = *load->discovered;

    // The prior phase and snapshot are derived from the held set before streamSets[key] is
    // overwritten below. liveEvents compares against them, so the order matters.
    const std::vector<LiveSnapshot> oldBroadcasts = undatedEntries(held);
    const std::vector<LiveSnapshot> oldCurrent = currentBroadcasts(oldBroadcasts, now);
    const LiveSnapshot previous = bestSnapshot(oldCurrent, now);
    const StreamPhase prior = oldCurrent.empty() ? StreamPhase::offline : classify(previous, now);
    const bool wasConfirmed = st.confirmedLive.contains(key);

    const bool loadHasBroadcasts = load && load->broadcasts;
    const std::vector<LiveSnapshot> broadcasts =
        currentBroadcasts(loadHasBroadcasts ? *load->broadcasts : oldCurrent, now);
    // A channel is confirmed live only when the site answered about broadcasts and one of them
    // classifies as live. Nothing here removes a confirmation.
    if (load && load->broadcastsAnswered && std::any_of(broadcasts.begin(), broadcasts.end(), [&](const auto& s) {
            return classify(s, now) == StreamPhase::live;
        })) {
        st.confirmedLive.insert(key);
    }
    if (load) rememberUndatable(load->undatable, now);
    if (load && load->playerAnswered) st.lastReadableLiveAnswer[key] = now;
    // The strike record is updated only when the load carries counts: an empty record erases the
    // entry, a non-empty one replaces it, and absent counts leave it alone.
    if (load && load->liveTabStrikes.counts()) {
        if (load->liveTabStrikes.counts()->empty()) {
            st.liveTabStrikes.erase(key);
        } else {
            st.liveTabStrikes[key] = *load->liveTabStrikes.counts();
        }
    }
    // The schedule pass sees the unfiltered old and new broadcast lists, not only the current
    // ones.
    scheduledIdsPass(channel, oldBroadcasts, loadHasBroadcasts ? *load->broadcasts : oldBroadcasts,
                     load ? load->readIds : std::set<std::string>{}, now);

    std::vector<LiveSnapshot> streamSet = episodes;
    streamSet.insert(streamSet.end(), broadcasts.begin(), broadcasts.end());
    // Episodes are stored first and broadcasts after, which the dated/undated split depends on.
    st.streamSets[key] = std::move(streamSet);

    const double uploadInterval = PollPolicy::dailyUploadDelay(key);
    // The episode clock restarts when an upload was asked for, or when the channel has none yet.
    if ((load && load->uploadAsked) || !st.episodesDue.contains(key)) st.episodesDue[key] = now + uploadInterval;
    if (load || !st.nextDue.contains(key)) {
        const Date episodesDue = st.episodesDue.contains(key) ? st.episodesDue.at(key) : now + uploadInterval;
        // The next poll comes at the sooner of the broadcast delay and the time left until
        // episodes are due, never below now. For example, 300 s against 1200 s gives 300 s; an
        // episode check overdue by 50 s gives 0.
        st.nextDue[key] = now + std::min(broadcastPollDelay(broadcasts, now), std::max(episodesDue - now, 0.0));
    }

    const FollowedChannel shown = rowChannel(channel, episodes.empty() ? nullptr : &episodes.front());
    // at() cannot throw, because nextDue[key] exists either from before or from the block above.
    const double nextPoll = PollPolicy::reportedDelay(st.nextDue.at(key) - now);
    ChannelStatus episode = episodeRow(shown, episodes, nextPoll);
    // The stored snapshot is the episode's, even when a broadcast leads the row.
    st.snapshots[key] = episode.snapshot;

    const std::vector<LiveSnapshot> current = currentBroadcasts(broadcasts, now);
    const bool often = LearnedHabits::oftenMissesSchedules(st.liveStreamIds.scheduleOutcomes(shown.handle, now));
    if (current.empty()) {
        const LiveSnapshot offline = offlineSnapshot(shown);
        ChannelStatus broadcast(episode.channel, offline, StreamPhase::offline, episode.nextPoll, std::nullopt,
                                {offline}, true, 0, false);
        // With no current broadcast, the row is the episode row and the broadcast part is an
        // offline placeholder.
        return ShowsRow{episode, episode, std::move(broadcast), prior, previous, wasConfirmed};
    }

    const LiveSnapshot best = bestSnapshot(current, now);
    const StreamPhase phase = classify(best, now);
    // Only a live phase needs confirming; upcoming or offline broadcasts count as confirmed.
    const bool confirmed = phase != StreamPhase::live || st.confirmedLive.contains(ChannelKey::normalize(shown.handle));
    ChannelStatus broadcast(episode.channel, best, phase, episode.nextPoll, watchURLOf(best), current, confirmed, 0,
                            often);
    ChannelStatus row = broadcast;
    // When a broadcast is live, or the episode is not unseen, the broadcast leads. An unseen
    // episode is then appended as an extra stream.
    if (phase == StreamPhase::live || episode.phase != StreamPhase::upcoming) {
        if (episode.phase == StreamPhase::upcoming) row.streams.push_back(episode.snapshot);
        row.unseenCount = episode.unseenCount;
    } else {
        // Nothing live: the unseen episode leads and the broadcasts follow it.
        row = episode;
        row.streams = {episode.snapshot};
        row.streams.insert(row.streams.end(), current.begin(), current.end());
        row.oftenMissesSchedules = often;
    }
    return ShowsRow{std::move(row), std::move(episode), std::move(broadcast), prior, previous, wasConfirmed};
}

ChannelStatus Watcher::episodeRow(const FollowedChannel& channel, const std::vector<LiveSnapshot>& episodes,
                                  double nextPoll) const {
    // Priority is a resumable episode, then the first episode, then an offline placeholder for the
    // channel.
    LiveSnapshot shown = offlineSnapshot(channel);
    if (auto resumable = resumableEpisode(channel, episodes)) {
        shown = std::move(*resumable);
    } else if (!episodes.empty()) {
        shown = episodes.front();
    }
    const auto record = state_.seen.find(ChannelKey::normalize(channel.handle));
    // With no seen record, the shown video counts as unseen.
    const bool seen = record != state_.seen.end() && record->second.isSeen(shown, episodes);
    const StreamPhase phase = hasVideo(shown) && !seen ? StreamPhase::upcoming : StreamPhase::offline;
    auto url = watchURLOf(shown);
    return ChannelStatus(channel, shown, phase, nextPoll, std::move(url), {shown}, true, 0, false);
}

std::optional<LiveSnapshot> Watcher::resumableEpisode(const FollowedChannel& channel,
                                                      const std::vector<LiveSnapshot>& episodes) const {
    const std::string key = ChannelKey::normalize(channel.handle);
    // inProgress holds the video id the channel was last being watched at. It only counts while
    // that id is still among the episodes and is not yet seen.
    const auto playing = state_.inProgress.find(key);
    if (playing == state_.inProgress.end()) return std::nullopt;
    const auto episode = std::find_if(episodes.begin(), episodes.end(),
                                      [&](const LiveSnapshot& s) { return s.videoId == playing->second; });
    if (episode == episodes.end()) return std::nullopt;
    const auto record = state_.seen.find(key);
    if (record != state_.seen.end() && record->second.isSeen(*episode, episodes)) return std::nullopt;
    return *episode;
}

// ---- Shorts and daily-upload rows ----

ChannelStatus Watcher::mergeShortsRow(const FollowedChannel& channel, const ChannelLoad* load, Date now) {
    State& st = state_;
    const std::string key = ChannelKey::normalize(channel.handle);
    std::vector<LiveSnapshot> shorts;
    if (load) {
        shorts = load->streams;
    } else if (const auto held = st.streamSets.find(key); held != st.streamSets.end()) {
        shorts = datedEntries(held->second);
    }
    if (load && load->discovered) st.lastDiscover[key] = *load->discovered;
    // The set is written even when empty, which clears what was held.
    st.streamSets[key] = shorts;
    if (load || !st.nextDue.contains(key)) st.nextDue[key] = now + PollPolicy::dailyUploadDelay(key);

    const FollowedChannel shown = rowChannel(channel, shorts.empty() ? nullptr : &shorts.front());
    ChannelStatus row = shortsRow(shown, shorts, PollPolicy::reportedDelay(st.nextDue.at(key) - now));
    st.snapshots[key] = row.snapshot;
    return row;
}

ChannelStatus Watcher::mergeUploadsRow(const FollowedChannel& channel, const ChannelLoad* load, Date now) {
    State& st = state_;
    const std::string key = ChannelKey::normalize(channel.handle);
    std::optional<LiveSnapshot> first;
    if (load) {
        // A load without streams gives the placeholder below. It does not fall back to the held
        // upload.
        if (!load->streams.empty()) first = load->streams.front();
    } else {
        first = heldUpload(key);
    }
    const LiveSnapshot upload = first ? *first : offlineSnapshot(channel);
    if (load && load->discovered) st.lastDiscover[key] = *load->discovered;
    // Only the single shown upload is kept, so heldUpload finds it next time.
    st.streamSets[key] = {upload};
    st.snapshots[key] = upload;
    if (load || !st.nextDue.contains(key)) st.nextDue[key] = now + PollPolicy::dailyUploadDelay(key);

    return uploadRow(rowChannel(channel, &upload), upload, now, PollPolicy::reportedDelay(st.nextDue.at(key) - now));
}

ChannelStatus Watcher::shortsRow(const FollowedChannel& channel, const std::vector<LiveSnapshot>& shorts,
                                 double nextPoll) const {
    const auto record = state_.seen.find(ChannelKey::normalize(channel.handle));
    const bool hasRecord = record != state_.seen.end();
    // Without a seen record, every short counts as unseen.
    const std::vector<LiveSnapshot> unseen = hasRecord ? UnseenQueue::unseen(shorts, record->second) : shorts;

    LiveSnapshot shown = offlineSnapshot(channel);
    if (!unseen.empty()) {
        // The last unseen short is shown. When all are seen, the first short is shown.
        shown = unseen.back();
    } else if (!shorts.empty()) {
        shown = shorts.front();
    }
    const bool seen = hasRecord && record->second.isSeen(shown, shorts);
    const StreamPhase phase = hasVideo(shown) && !seen ? StreamPhase::upcoming : StreamPhase::offline;
    auto url = watchURLOf(shown);
    // An empty list still gets one entry, the placeholder shown.
    std::vector<LiveSnapshot> streams = shorts.empty() ? std::vector<LiveSnapshot>{shown} : shorts;
    return ChannelStatus(channel, shown, phase, nextPoll, std::move(url), std::move(streams), true,
                         static_cast<int>(unseen.size()), false);
}

ChannelStatus Watcher::uploadRow(const FollowedChannel& channel, const LiveSnapshot& upload, Date now,
                                 double nextPoll) const {
    const GroupMode mode = ChannelGroup::modeFor(channel.groupId, state_.groups);
    const auto record = state_.seen.find(ChannelKey::normalize(channel.handle));
    const std::optional<SeenRecord> seen =
        record != state_.seen.end() ? std::optional<SeenRecord>(record->second) : std::nullopt;
    // The phase depends on the group's mode as well as on the upload's date, id and seen record.
    const StreamPhase phase = DailyUpload::phase(upload.publishedAt, upload.videoId, seen, {}, mode, now);
    return ChannelStatus(channel, upload, phase, nextPoll, watchURLOf(upload), {upload}, true, 0, false);
}

std::optional<LiveSnapshot> Watcher::heldUpload(const std::string& key) const {
    const auto held = state_.streamSets.find(key);
    if (held == state_.streamSets.end()) return std::nullopt;
    // This returns the first dated entry of the held set, if any.
    const auto dated = std::find_if(held->second.begin(), held->second.end(), DailyUpload::isUploadRow);
    if (dated == held->second.end()) return std::nullopt;
    return *dated;
}

std::optional<LiveSnapshot> Watcher::pendingEpisode(const FollowedChannel& channel, Date now) const {
    // Only channels with an episodes group have a pending episode.
    const auto group = ChannelGroup::episodesGroup(channel, state_.groups);
    if (!group) return std::nullopt;
    const std::string key = ChannelKey::normalize(channel.handle);
    const auto held = state_.episodeUploads.find(key);
    if (held == state_.episodeUploads.end() || !hasVideo(held->second)) return std::nullopt;
    const LiveSnapshot& episode = held->second;
    // In daily-upload mode, an episode without a date, or one older than freshWindow, no longer
    // counts.
    if (group->mode == GroupMode::dailyUploads &&
        (!episode.publishedAt || now - *episode.publishedAt > DailyUpload::freshWindow)) {
        return std::nullopt;
    }
    if (const auto record = state_.seen.find(key); record != state_.seen.end()) {
        const SeenRecord& r = record->second;
        // An episode is dropped when its id is in the seen list or equals the seen mark.
        if (std::find(r.ids.begin(), r.ids.end(), *episode.videoId) != r.ids.end() || r.mark == episode.videoId) {
            return std::nullopt;
        }
    }
    return episode;
}

}  // namespace telvane
