#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TelvaneCore/Catalog/CatalogClient.h"
#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/LearnedHabits.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Model/SeenRecord.h"
#include "TelvaneCore/Model/WatchEvent.h"
#include "TelvaneCore/Model/WatchHistory.h"
#include "TelvaneCore/Polling/ChannelLoad.h"
#include "TelvaneCore/Polling/LiveStreamIdMemory.h"
#include "TelvaneCore/Polling/ScheduleWake.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/HabitCalendar.h"
#include "TelvaneCore/Tray/MenuModel.h"
#include "TelvaneCore/Tray/TickResult.h"

namespace telvane {

// The polling engine: owns the roster, the groups and every piece of live
// state, runs one tick over the due channels, derives the events and builds
// the menu model. One mutex guards the state; catalog requests run with it
// released, so edits and model reads go on while a tick waits on the site.
// Two ticks never overlap (the second waits for the first).
//
// The passes of a tick (the row merges, events, schedule and habit steps)
// are members that read and write `state_` and expect the caller to hold
// `mutex_`; the public operations take it themselves. Tests call the passes
// directly on a watcher no other thread touches.
class Watcher {
public:
    // Every per-channel map is keyed by the channel key of the handle
    // (ChannelKey::normalize); an upload key is the channel key, "|" and a video id.
    struct State {
        std::vector<FollowedChannel> channels;
        std::map<std::string, LiveSnapshot> snapshots;
        std::map<std::string, Date> lastDiscover;
        std::map<std::string, Date> lastPageDiscover;
        std::map<std::string, bool> probeFailed;
        std::map<std::string, Date> lastOfflineReconcile;
        std::map<std::string, Date> lastConcurrentRescan;
        std::map<std::string, Date> undatableTabRows;  // by video id
        std::map<std::string, ScheduleWake::State> scheduleWake;
        std::map<std::string, LearnedHabits::Standing> habitStanding;
        std::map<std::string, Date> lastSeenLive;
        std::map<std::string, std::map<std::string, Date>> recentLiveStarts;
        HabitCalendar habitCalendar = HabitCalendar::current();
        std::map<std::string, StreamPhase> lastPhase;
        std::set<std::string> confirmedLive;
        std::map<std::string, std::map<std::string, int>> liveTabStrikes;
        std::map<std::string, Date> lastReadableLiveAnswer;
        std::optional<Date> lastTickStarted;
        std::optional<double> reminderLeadSeconds;
        std::set<std::string> remindedVideoIds;
        std::map<std::string, std::vector<LiveSnapshot>> streamSets;
        std::map<std::string, Date> nextDue;
        std::map<std::string, std::string> enumeratedFor;
        std::map<std::string, int> highWaterLive;
        std::map<std::string, LiveSnapshot> episodeUploads;
        std::map<std::string, Date> episodesDue;
        LiveStreamIdMemory liveStreamIds;
        std::vector<ChannelGroup> groups;
        std::map<std::string, SeenRecord> seen;
        WatchHistory history;
        std::map<std::string, std::string> inProgress;
        std::set<std::string> announcedUploads;
        std::set<std::string> unlockPending;
        std::shared_ptr<CatalogClient> catalog;
    };

    // What the application saves after every tick and edit.
    struct PollCaches {
        std::map<std::string, LiveSnapshot> snapshots;
        std::map<std::string, std::vector<LiveSnapshot>> streamSets;
        std::map<std::string, SeenRecord> seen;
        LiveStreamIdMemory liveStreamIds;
        std::map<std::string, LiveSnapshot> episodeUploads;

        bool operator==(const PollCaches&) const = default;
    };

    // ---- State and construction, bookkeeping ----

    // ---- Per-channel state pruning ----

    // ---- Tick, liveStatus, forgetConfirmations ----

    // ---- Current model ----

    // ---- Channel tasks of a tick ----

    // ---- Shows broadcasts, shows rows ----

    // What a shows channel's broadcast refresh learned; the shows child puts
    // it into its load.
    struct BroadcastRefresh {
        std::vector<LiveSnapshot> broadcasts;
        bool answered = false;        // a fresh dated answer, or the live tab answered
        bool playerAnswered = false;  // a fresh dated answer from the batch or the player
        std::set<std::string> readIds;
        LiveTabStrikeChange strikes = LiveTabStrikeChange::unchanged();
        std::set<std::string> undatable;

        bool operator==(const BroadcastRefresh&) const = default;
    };

    // Brings a shows channel's known broadcasts up to date from the tick's
    // batch, else the player, then the live tab when it is due or a live
    // broadcast went unanswered. Blocks; reads no watcher state.
    static BroadcastRefresh refreshBroadcasts(asio::thread_pool& pool, CatalogClient& catalog,
                                              const FollowedChannel& channel,
                                              const std::vector<LiveSnapshot>& broadcasts,
                                              const std::optional<LiveStatusBatch>& batch,
                                              const LiveTabStrikeChange::Counts& strikes,
                                              std::optional<Date> lastReadable, const std::set<std::string>& undatable,
                                              Date now, bool liveTabDue);
    // The undated entries with a video that are live, or upcoming and not expired.
    static std::vector<LiveSnapshot> currentBroadcasts(const std::vector<LiveSnapshot>& streams, Date now);
    // The soonest look the broadcasts call for; infinity for none.
    static double broadcastPollDelay(const std::vector<LiveSnapshot>& broadcasts, Date now);

    // One shows channel's merge: the panel row and what the events need.
    struct ShowsRow {
        ChannelStatus row;
        ChannelStatus episode;
        ChannelStatus broadcast;
        StreamPhase prior = StreamPhase::offline;
        LiveSnapshot previous;
        bool wasConfirmed = false;
    };

    // Called with the lock held. `load` is null when the channel was not due.
    ShowsRow mergeShowsRow(const FollowedChannel& channel, const ChannelLoad* load, Date now);
    ChannelStatus episodeRow(const FollowedChannel& channel, const std::vector<LiveSnapshot>& episodes,
                             double nextPoll) const;
    // The episode the player is part-way through, while it is unseen.
    [[nodiscard]] std::optional<LiveSnapshot> resumableEpisode(const FollowedChannel& channel,
                                                               const std::vector<LiveSnapshot>& episodes) const;

    // ---- Shorts and daily-upload rows ----

    // Called with the lock held. `load` is null when the channel was not due.
    ChannelStatus mergeShortsRow(const FollowedChannel& channel, const ChannelLoad* load, Date now);
    ChannelStatus mergeUploadsRow(const FollowedChannel& channel, const ChannelLoad* load, Date now);
    ChannelStatus shortsRow(const FollowedChannel& channel, const std::vector<LiveSnapshot>& shorts,
                            double nextPoll) const;
    ChannelStatus uploadRow(const FollowedChannel& channel, const LiveSnapshot& upload, Date now,
                            double nextPoll) const;
    // The first dated entry of the channel's stream set.
    [[nodiscard]] std::optional<LiveSnapshot> heldUpload(const std::string& key) const;
    // The held episode of a live channel that belongs in its live row.
    [[nodiscard]] std::optional<LiveSnapshot> pendingEpisode(const FollowedChannel& channel, Date now) const;

    // ---- Upload events ----

    // At most one newDailyUpload for the row's video, once per run; a
    // members-only upload waits until it opens. `groupId` overrides the
    // channel's group for the alert switch. Called with the lock held.
    std::vector<WatchEvent> uploadEvent(const FollowedChannel& channel, const ChannelStatus& row,
                                        const std::optional<std::string>& groupId, Date now);
    bool isRowSeen(const FollowedChannel& channel, const ChannelStatus& row, Date now) const;

    // ---- Live-row merge ----

    struct LiveRowMerge {
        ChannelStatus row;
        LiveSnapshot previous;  // the channel's snapshot before the merge
        bool wasConfirmed = false;
    };

    // Called with `lock` held on `mutex_`; it is released while the channel's
    // concurrent streams are asked for, so the maps are re-read afterwards.
    // `load` is null when the channel was not due.
    LiveRowMerge mergeLiveRow(const FollowedChannel& channel, const ChannelLoad* load, Date now,
                              std::unique_lock<std::mutex>& lock);
    void applyLoadEvidence(const ChannelLoad* load, const std::string& key, Date now);
    // The first sighting of a video of the channel, as remembered now.
    [[nodiscard]] std::optional<Date> firstSeenLookup(const FollowedChannel& channel, std::string_view videoId) const;

    // ---- Schedule pass ----

    // ---- Habits pass ----

    // ---- Live events ----

    // ---- Concurrent live streams ----

    // ---- Group editing ----

    // ---- Roster editing ----

    // ---- end of passes ----

    // The state as it stands; for tests and for the passes' callers that hold the lock.
    State& state() { return state_; }
    const State& state() const { return state_; }

private:
    mutable std::mutex mutex_;
    std::mutex tickMutex_;  // held for a whole tick, so two ticks never overlap
    State state_;
};

}  // namespace telvane
