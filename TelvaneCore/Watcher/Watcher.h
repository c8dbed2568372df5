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

    // ---- Shorts and daily-upload rows ----

    // ---- Upload events ----

    // ---- Live-row merge ----

    // ---- Schedule pass ----

    // What the schedule step settles for a live-streams row.
    struct RowTiming {
        StreamPhase phase = StreamPhase::offline;
        double nextPoll = 0;  // seconds

        bool operator==(const RowTiming&) const = default;
    };

    // The schedule step of the live-row merge: the channel's wake-up state,
    // the row delay and due date, from the displayed snapshot and the row
    // list. Without a load an existing due date is kept. Called with the lock held.
    RowTiming scheduleStep(const FollowedChannel& channel, const LiveSnapshot& display, bool hasVideo,
                           const std::vector<LiveSnapshot>& rows, const ChannelLoad* load, Date now);

    // The late delay of the soonest overdue (no-show) stream of the list;
    // infinity when none is overdue.
    static double noShowPollDelay(const std::vector<LiveSnapshot>& streams, Date now);

    // Records, in the remembered ids, whether scheduled streams started in
    // time or were no-shows, and keeps the channel's recent live starts.
    // Called with the lock held.
    void scheduledIdsPass(const FollowedChannel& channel, const std::vector<LiveSnapshot>& previous,
                          const std::vector<LiveSnapshot>& current, const std::set<std::string>& readIds, Date now);

    // ---- Habits pass ----

    // Stretches the delay of a quiet alerting channel off its usual live
    // hours and keeps its standing. Called with the lock held.
    double habitsPass(const FollowedChannel& channel, const LiveSnapshot& display, StreamPhase phase,
                      bool alertsEnabled, Date now, double delay);

    // ---- Live events ----

    // The went-live, became-upcoming, starting-soon and ended events a merged
    // row deserves; `prior` is the channel's phase before the tick. Spends
    // reminders. Called with the lock held.
    std::vector<WatchEvent> liveEvents(const FollowedChannel& channel, const ChannelStatus& row,
                                       const LiveSnapshot& previous, bool wasConfirmed,
                                       std::optional<StreamPhase> prior, Date now);

    // ---- Concurrent live streams ----

    // A live channel's further concurrent streams, looked for once per
    // leading video when fewer are known than expected. Called with the lock
    // held through `lock`, which is released around each catalog request.
    std::vector<LiveSnapshot> completeConcurrentStreams(std::unique_lock<std::mutex>& lock,
                                                        std::vector<LiveSnapshot> streams,
                                                        const FollowedChannel& channel, const ChannelLoad* load,
                                                        Date now);

    // ---- Group editing ----

    // What ensureGroup settled: the id to file channels under, and whether a
    // group was added for it.
    struct EnsuredGroup {
        std::string id;
        bool added = false;

        bool operator==(const EnsuredGroup&) const = default;
    };

    // The group edits; each takes the lock itself.
    void renameGroup(std::string_view id, std::string_view label);
    bool setGroupMode(std::string_view id, GroupMode mode);
    bool setGroupAlerts(std::string_view id, bool enabled);
    [[nodiscard]] std::optional<ChannelGroup> addGroup(std::string_view label);
    // A group with `id` exists: that id, nothing added. Otherwise a group is
    // added under `id` itself when it is free and not reserved, else under
    // the label's slug. None for a blank label when nothing exists.
    [[nodiscard]] std::optional<EnsuredGroup> ensureGroup(std::string_view id, std::string_view label, GroupMode mode,
                                                          bool alertsEnabled);
    bool deleteGroup(std::string_view id);
    bool setGroupOrder(const std::vector<std::string>& ids);

    // Moves the roster entry at `index` into another group, rebuilding it as a
    // new record; sortIndex and position stay. Called with the lock held.
    void refileChannel(std::size_t index, std::string_view groupId);

    // ---- Roster editing ----

    // The roster edits; each takes the lock itself.
    [[nodiscard]] std::optional<FollowedChannel> addChannel(std::string_view text,
                                                            const std::optional<std::string>& groupId = std::nullopt,
                                                            std::optional<std::int64_t> weight = std::nullopt);
    [[nodiscard]] std::optional<FollowedChannel> addChannel(const FollowedChannel& channel,
                                                            const std::optional<std::string>& groupId = std::nullopt,
                                                            std::optional<std::int64_t> weight = std::nullopt);
    void removeChannel(std::string_view handle);
    void setHidden(std::string_view handle, bool hidden);
    void setCompact(std::string_view handle, bool compact);
    void setWeight(std::string_view handle, std::int64_t weight);
    void setGroup(std::string_view handle, std::string_view groupId);
    void setEpisodesGroup(std::string_view handle, const std::optional<std::string>& groupId);
    void setOrder(const std::vector<std::string>& handles, std::string_view groupId);
    void moveChannel(std::string_view handle, std::string_view toGroup, const std::optional<std::string>& before);
    // Lists written elsewhere win whole; an absent list leaves the local one.
    void adoptExternalState(const std::optional<std::vector<FollowedChannel>>& channels,
                            const std::optional<std::vector<ChannelGroup>>& groups);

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
