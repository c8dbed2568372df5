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
