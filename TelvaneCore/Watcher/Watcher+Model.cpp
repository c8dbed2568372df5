/*
 * Builds the menu model from the watcher's held state, one status row per followed channel,
 * without polling. currentModel runs under the mutex, prunes the history as of now, and flags when
 * no channel has a stored snapshot or stream set yet. heldRow shapes each row by its group's mode.
 * Live streams come from the stored snapshot, and shows mix published entries with current
 * broadcasts. Shorts use published entries, and daily uploads use the held or stored upload.
 */
#include <algorithm>
#include <utility>

#include "TelvaneCore/Model/DailyUpload.h"
#include "TelvaneCore/Model/LearnedHabits.h"
#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Model/StreamChoice.h"
#include "TelvaneCore/Polling/PollPolicy.h"
#include "TelvaneCore/Polling/ScheduleWake.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Tray/MenuModelBuilder.h"
#include "TelvaneCore/Watcher/Watcher.h"

namespace telvane {

namespace {

// Keeps only entries with a published date, in their order; episode and shorts rows are built from
// these.
std::vector<LiveSnapshot> publishedEntries(const std::vector<LiveSnapshot>& list) {
    std::vector<LiveSnapshot> dated;
    for (const LiveSnapshot& s : list)
        if (s.publishedAt) dated.push_back(s);
    return dated;
}

}  // namespace

MenuModel Watcher::currentModel(Date now) {
    std::lock_guard lock(mutex_);
    std::vector<ChannelStatus> rows;
    rows.reserve(state_.channels.size());
    for (const FollowedChannel& channel : state_.channels) rows.push_back(heldRow(channel, now));
    // The pruned history is stored back, so the model and later reads see the same history.
    state_.history = state_.history.pruned(now);
    MenuModel model = makeMenuModel(std::move(rows), state_.groups, state_.history, now);
    model.unchecked = nothingChecked();
    return model;
}

// True when no followed channel has a snapshot or stream set, which includes an empty roster.
bool Watcher::nothingChecked() const {
    return std::none_of(state_.channels.begin(), state_.channels.end(), [this](const FollowedChannel& channel) {
        const std::string key = ChannelKey::normalize(channel.handle);
        return state_.snapshots.contains(key) || state_.streamSets.contains(key);
    });
}

ChannelStatus Watcher::heldRow(const FollowedChannel& channel, Date now) const {
    const State& s = state_;
    const std::string key = ChannelKey::normalize(channel.handle);
    const auto set = s.streamSets.find(key);
    // Copied so that an absent set reads as empty.
    const std::vector<LiveSnapshot> held = set != s.streamSets.end() ? set->second : std::vector<LiveSnapshot>{};
    const double uploadInterval = PollPolicy::dailyUploadDelay(key);
    const auto often = [&] {
        return LearnedHabits::oftenMissesSchedules(s.liveStreamIds.scheduleOutcomes(channel.handle, now));
    };

    switch (ChannelGroup::modeFor(channel.groupId, s.groups)) {
        case GroupMode::liveStreams: {
            const auto stored = s.snapshots.find(key);
            const LiveSnapshot display =
                displaySnapshot(stored != s.snapshots.end() ? stored->second : offlineSnapshot(channel), now);
            const StreamPhase phase = classify(display, now);
            std::vector<LiveSnapshot> streams = set != s.streamSets.end() ? set->second : std::vector{display};
            const bool alerts = ChannelGroup::group(channel.groupId, s.groups).alertsEnabled;
            // The delay is derived here, not stored. Live uses the live interval, and a video that
            // is upcoming wakes by its scheduled start, or now when it has none. Anything else
            // uses the discover interval that matches the alert setting.
            double nextPoll = alerts ? PollPolicy::alertingDiscoverInterval : PollPolicy::discoverInterval;
            if (phase == StreamPhase::live)
                nextPoll = PollPolicy::liveInterval;
            else if (phase == StreamPhase::upcoming && display.videoId)
                nextPoll = ScheduleWake::pollDelay(display.scheduledStart.value_or(now), now);
            if (auto episode = pendingEpisode(channel, now)) streams.push_back(std::move(*episode));
            std::optional<std::string> watchURL;
            if (phase != StreamPhase::offline && display.videoId) watchURL = YouTubeURL::watchURL(*display.videoId);
            return ChannelStatus(channel, display, phase, nextPoll, std::move(watchURL), std::move(streams),
                                 s.confirmedLive.contains(key), 0, often());
        }
        case GroupMode::shows: {
            ChannelStatus episode = episodeRow(channel, publishedEntries(held), uploadInterval);
            const std::vector<LiveSnapshot> broadcasts = currentBroadcasts(held, now);
            if (broadcasts.empty()) return episode;
            const LiveSnapshot best = bestSnapshot(broadcasts, now);
            const StreamPhase phase = classify(best, now);
            // Only a live broadcast needs confirmation; an upcoming one counts as confirmed.
            const bool confirmed = phase != StreamPhase::live || s.confirmedLive.contains(key);
            const bool unseenEpisode = episode.phase == StreamPhase::upcoming;
            // When a broadcast is live or no episode is unseen, the broadcast leads the row and
            // any unseen episode follows it. Otherwise the unseen episode leads and the upcoming
            // broadcasts follow.
            if (phase == StreamPhase::live || !unseenEpisode) {
                std::vector<LiveSnapshot> streams = broadcasts;
                if (unseenEpisode) streams.push_back(episode.snapshot);
                return ChannelStatus(episode.channel, best, phase, episode.nextPoll,
                                     best.videoId ? YouTubeURL::watchURL(*best.videoId) : std::nullopt,
                                     std::move(streams), confirmed, episode.unseenCount, often());
            }
            std::vector<LiveSnapshot> streams{episode.snapshot};
            streams.insert(streams.end(), broadcasts.begin(), broadcasts.end());
            episode.streams = std::move(streams);
            episode.oftenMissesSchedules = often();
            return episode;
        }
        case GroupMode::shorts: return shortsRow(channel, publishedEntries(held), uploadInterval);
        case GroupMode::dailyUploads: {
            // The held upload comes first; a stored snapshot is used only when it is an upload
            // row.
            std::optional<LiveSnapshot> upload = heldUpload(key);
            if (!upload) {
                const auto stored = s.snapshots.find(key);
                if (stored != s.snapshots.end() && DailyUpload::isUploadRow(stored->second)) upload = stored->second;
            }
            return uploadRow(channel, upload.value_or(offlineSnapshot(channel)), now, uploadInterval);
        }
    }
    // Reached only for a mode value that none of the cases handles; the row is offline with the
    // upload interval as its next poll.
    return ChannelStatus(channel, offlineSnapshot(channel), StreamPhase::offline, uploadInterval, std::nullopt);
}

}  // namespace telvane
