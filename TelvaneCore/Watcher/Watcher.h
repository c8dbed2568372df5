#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Catalog/CatalogClient.h"
#include "TelvaneCore/Catalog/LiveStatusBatch.h"
#include "TelvaneCore/Model/AnnouncedStreams.h"
#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/GroupMode.h"
#include "TelvaneCore/Model/LearnedHabits.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Model/SeenRecord.h"
#include "TelvaneCore/Model/WatchEvent.h"
#include "TelvaneCore/Model/WatchHistory.h"
#include "TelvaneCore/Polling/ChannelLoad.h"
#include "TelvaneCore/Polling/LiveStreamIdMemory.h"
#include "TelvaneCore/Polling/ScheduleWake.h"
#include "TelvaneCore/Roster/RosterIndex.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/HabitCalendar.h"
#include "TelvaneCore/Support/SharedValue.h"
#include "TelvaneCore/Support/StopLink.h"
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
        // Every stream announced, by kind; stored, so that it outlives the
        // caches and the process.
        AnnouncedStreams announced;
        std::shared_ptr<CatalogClient> catalog;
    };

    // What the application saves after every tick and edit.
    struct PollCaches {
        std::map<std::string, LiveSnapshot> snapshots;
        std::map<std::string, std::vector<LiveSnapshot>> streamSets;
        std::map<std::string, SeenRecord> seen;
        LiveStreamIdMemory liveStreamIds;
        std::map<std::string, LiveSnapshot> episodeUploads;
        AnnouncedStreams announced;

        bool operator==(const PollCaches&) const = default;
    };

    // ---- State and construction, bookkeeping ----

    // The reminder window used to seed the spent reminders when no lead is
    // given: the largest reminder choice of the settings (120 minutes).
    static constexpr double defaultReminderWindow = 7200;

    // Builds the watcher from the loaded state: per-channel caches of channels
    // no longer followed are dropped, and the phases, live times, upload sets,
    // spent reminders and live counts are seeded from what is held. With
    // `rosterUnreadable` the roster is empty only because its file could not be
    // read: every cache is then kept as given, and no pruning happens until a
    // roster has been adopted or edited. `announced` is the stored record of
    // the streams announced. Never fails.
    Watcher(std::vector<FollowedChannel> channels, std::shared_ptr<CatalogClient> catalog,
            std::map<std::string, LiveSnapshot> snapshots,
            std::optional<std::map<std::string, std::vector<LiveSnapshot>>> streamSets,
            std::vector<ChannelGroup> groups, std::map<std::string, SeenRecord> seen, LiveStreamIdMemory liveStreamIds,
            std::map<std::string, LiveSnapshot> episodeUploads, WatchHistory history,
            std::optional<double> reminderLeadSeconds, Date now, bool rosterUnreadable = false,
            AnnouncedStreams announced = {});

    // An empty watcher without a catalog, for tests that drive single passes.
    Watcher() = default;
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    // Notes each id as a live-tab row without a real start date, as of `date`.
    // Called with the lock held.
    void rememberUndatable(const std::set<std::string>& videoIds, Date date);

    std::vector<FollowedChannel> currentChannels() const;
    // Whether a roster entry, hidden or not, has the handle's channel key.
    bool follows(std::string_view handle) const;
    void setCatalog(std::shared_ptr<CatalogClient> catalog);
    // Once stop is requested, a tick's channel loads no longer wait out
    // their spread (the application is quitting and wants the tick over).
    void setStopToken(std::stop_token stop);
    // How long a tick may wait on the site; see tickDeadline. A test hands
    // in how the time passes.
    void setTickDeadline(double seconds, StopLink::DeadlineWait wait = {});
    std::shared_ptr<CatalogClient> currentCatalog() const;
    std::map<std::string, std::vector<LiveSnapshot>> currentStreamSets() const;
    std::vector<ChannelGroup> currentGroups() const;
    WatchHistory currentHistory() const;
    void noteWatched(const WatchHistory::Entry& entry, Date now);
    std::map<std::string, SeenRecord> currentSeen() const;
    LiveStreamIdMemory currentLiveStreamIds() const;
    std::map<std::string, LiveSnapshot> currentEpisodeUploads() const;
    // A shows channel, or one with a shorts side, moves its mark; any other
    // handle (also one no longer followed) gets the id added. A video marked
    // again is dated anew (and a listed id moves to the newest end). False
    // when the record stays as it was.
    bool markSeen(std::string_view handle, std::string_view videoId, Date now);
    [[nodiscard]] std::optional<SeenRecord> seenRecord(std::string_view handle) const;
    // Puts `record` back (none removes it) only while the held record still
    // equals `expected`, so a mark made in between is not undone.
    bool restoreSeen(std::string_view handle, const std::optional<SeenRecord>& record,
                     const std::optional<SeenRecord>& expected);
    // Handle → video id; replaces the whole map.
    void setInProgress(const std::map<std::string, std::string>& videoIds);
    void setUpcomingReminder(std::optional<double> leadSeconds);
    std::map<std::string, LiveSnapshot> storedSnapshots() const;
    PollCaches currentPollCaches() const;

    // The channel with nothing on: its handle (one leading "@" dropped), id
    // and title, every other field absent.
    static LiveSnapshot offlineSnapshot(const FollowedChannel& channel);

    // Lets pruning run again after an unreadable roster: the roster in hand
    // is now one that was read or edited. A roster that differs from the
    // stand-in counts as edited without this call. Called with the lock held.
    void noteRosterKnown();
    bool rosterPending() const { return rosterPending_; }

private:
    // Set while the roster may still be the stand-in for an unreadable file.
    bool rosterPending_ = false;
    std::vector<FollowedChannel> rosterAtStart_;

public:
    // ---- Per-channel state pruning ----

    // Drops every per-channel entry of channels the roster no longer follows
    // (hidden ones count as followed), and reminder marks of streams no stream
    // set holds. Does nothing while the roster is an unread stand-in.
    // Called with the lock held.
    void pruneChannelState();

    // ---- Tick, liveStatus, forgetConfirmations ----

    // A tick at most this long after the previous one keeps the confirmations.
    static constexpr double confirmationGap = 600;
    // How long a live-tab row stays known as undatable.
    static constexpr double undatableKeep = 7200;
    // Seconds a tick waits on the site, whatever the roster's size. Then its
    // requests end, and a channel whose load had not come in keeps what is
    // held, as one the site could not tell about.
    static constexpr double tickDeadline = 60;

    // One poll pass: refreshes the due channels, merges what they found in
    // roster order and returns the panel and the events. Never fails. A
    // second tick waits for the first to return.
    TickResult tick(Date now, bool forceDiscover, bool pageScrape, double spread);
    // The Data API's live status of the ids through the current catalog; none for no ids.
    [[nodiscard]] std::optional<LiveStatusBatch> liveStatus(const std::vector<std::string>& videoIds, Date now);
    // Forgets every live confirmation and strike (network drop, sleep, a gap between ticks).
    void forgetConfirmations();

    // The video ids the tick's one live-status request asks for, in roster
    // order. Called with the lock held.
    std::vector<std::string> prePassIds(Date now, bool forceDiscover) const;
    // Asks `catalog` for the pre-pass ids; the lock is released around the
    // request. None when there is nothing to ask.
    [[nodiscard]] std::optional<LiveStatusBatch> liveStatusPrePass(std::unique_lock<std::mutex>& lock,
                                                                   CatalogClient& catalog, Date now,
                                                                   bool forceDiscover);
    // Merges every visible channel in roster order into rows and events; the
    // lock is released while a live merge waits on the site.
    void mergeLoop(std::unique_lock<std::mutex>& lock, const std::map<std::string, ChannelLoad>& loads, Date now,
                   std::vector<ChannelStatus>& rows, std::vector<WatchEvent>& events);
    // Whether some roster entry has this channel key. Called with the lock held.
    bool isFollowed(const std::string& key) const;
    // The first roster entry with this channel key, or none. Called with the lock held.
    [[nodiscard]] std::optional<std::size_t> rosterEntry(std::string_view key) const;

    // ---- Current model ----

    // The panel from what is held, without a request; prunes the history.
    MenuModel currentModel(Date now);
    // One channel's row from held state. Called with the lock held.
    ChannelStatus heldRow(const FollowedChannel& channel, Date now) const;
    // No followed channel has anything held from a check. Called with the lock held.
    bool nothingChecked() const;

    // ---- Channel tasks of a tick ----

    // What a live channel's task was handed, copied when the task was made.
    struct LiveTask {
        ChannelLoadRequest request;
        bool episodesDue = false;
        std::optional<LiveSnapshot> heldEpisode;
        std::optional<GroupMode> episodesMode;
    };
    // What a shows channel's task was handed.
    struct ShowsTask {
        FollowedChannel channel;
        Date now;
        std::vector<LiveSnapshot> held;
        bool episodesDue = false;
        std::vector<LiveSnapshot> broadcasts;
        SharedValue<std::optional<LiveStatusBatch>> batch;  // the tick's, shared
        LiveTabStrikeChange::Counts strikes;
        std::optional<Date> lastReadable;
        SharedValue<std::set<std::string>> undatable;  // the tick's, shared
    };
    // One due channel's work, ready to run off the lock.
    struct ChannelTask {
        std::string key;
        double stagger = 0;
        std::function<ChannelLoad()> run;
    };

    // The tasks of the due, visible channels, in roster order. Called with the lock held.
    std::vector<ChannelTask> makeChannelTasks(Date now, bool forceDiscover, bool pageScrape, double spread,
                                              const std::shared_ptr<CatalogClient>& catalog,
                                              const std::optional<LiveStatusBatch>& batch,
                                              const std::set<std::string>& undatable) const;
    // Runs the tasks concurrently on the worker pool with the lock released;
    // each load is stored and its channel id and title filled into the roster
    // as it arrives.
    void channelTasks(std::unique_lock<std::mutex>& lock, Date now, bool forceDiscover, bool pageScrape, double spread,
                      const std::shared_ptr<CatalogClient>& catalog, const std::optional<LiveStatusBatch>& batch,
                      const std::set<std::string>& undatable, std::map<std::string, ChannelLoad>& loads);
    // Stores one finished load and fills in what the roster lacks. Called with the lock held.
    void collectLoad(ChannelLoad load, std::map<std::string, ChannelLoad>& loads);

    static ChannelLoad liveChannelLoad(const LiveTask& task, CatalogClient& catalog);
    static ChannelLoad showsChannelLoad(const ShowsTask& task, CatalogClient& catalog);
    static ChannelLoad uploadsChannelLoad(const FollowedChannel& channel, CatalogClient& catalog,
                                          const std::vector<LiveSnapshot>& held, Date now);
    static ChannelLoad shortsChannelLoad(const FollowedChannel& channel, CatalogClient& catalog,
                                         const std::vector<LiveSnapshot>& held, Date now);
    // Waits until `start` + `seconds` on the steady clock (a task that began
    // late waits less); returns at once when `stop` is requested.
    static void sleepSpread(double seconds, std::chrono::steady_clock::time_point start, std::stop_token stop = {});
    // The channel as the site resolves it; unchanged when it already has an
    // id or the site could not say.
    static FollowedChannel resolvedChannel(const FollowedChannel& channel, CatalogClient& catalog);
    // Whether the channel's episodes are to be asked for now. Called with the lock held.
    bool episodesDue(const std::string& key, Date now, bool force) const;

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

    // At most one newDailyUpload for the row's video, once per run and never
    // for a video the stored record says was announced; a members-only
    // upload waits until it opens. `groupId` overrides the channel's group
    // for the alert switch. Called with the lock held.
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
    // reminders; an event of a stream already announced so is dropped, and
    // the others are noted as announced. Called with the lock held.
    std::vector<WatchEvent> liveEvents(const FollowedChannel& channel, const ChannelStatus& row,
                                       const LiveSnapshot& previous, bool wasConfirmed,
                                       std::optional<StreamPhase> prior, Date now);
    // The same events from the phases alone, before the record is consulted.
    std::vector<WatchEvent> liveEventsOfPhase(const FollowedChannel& channel, const ChannelStatus& row,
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
    // The roster's keys, refreshed when its handles change. Called with the lock held.
    const RosterIndex& rosterKeys() const;

    mutable std::mutex mutex_;
    std::mutex tickMutex_;                     // held for a whole tick, so two ticks never overlap
    std::stop_token stop_;                     // guarded by mutex_
    double tickDeadline_ = tickDeadline;       // guarded by mutex_
    StopLink::DeadlineWait tickDeadlineWait_;  // guarded by mutex_
    // Requested at the running tick's deadline or at stop; guarded by mutex_.
    std::stop_token tickStop_;
    State state_;
    mutable RosterIndex rosterIndex_;  // guarded by mutex_
};

}  // namespace telvane
