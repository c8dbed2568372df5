/*
 * Builds and runs one load task per visible, due roster channel on each tick. makeChannelTasks
 * reads state_ and picks a task shape from the channel's group mode: shows, shorts or daily
 * uploads, or live streams. Each task captures copies of what it needs so it can run without the
 * watcher's lock. channelTasks sorts the tasks by stagger, releases the lock, and runs them on the
 * shared pool, relocking to collect each result into loads. The per-mode loaders resolve the
 * channel, fetch, and keep held rows when the fetch gives no answer.
 */
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "TelvaneCore/Model/DailyUpload.h"
#include "TelvaneCore/Model/StreamChoice.h"
#include "TelvaneCore/Polling/PollPolicy.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Support/BoundedMap.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneCore/Watcher/Watcher.h"

namespace telvane {

namespace {

// The entries of a channel's stream set that carry a publication date.
std::vector<LiveSnapshot> heldUploadRows(const std::map<std::string, std::vector<LiveSnapshot>>& streamSets,
                                         const std::string& key) {
    std::vector<LiveSnapshot> held;
    // Only dated rows, the uploads, are copied; a channel with no stored set gives an empty list.
    if (const auto it = streamSets.find(key); it != streamSets.end())
        std::copy_if(it->second.begin(), it->second.end(), std::back_inserter(held),
                     [](const LiveSnapshot& s) { return s.publishedAt.has_value(); });
    return held;
}

// A load of the simple kinds: everything the live passes fill stays at rest.
ChannelLoad simpleLoad(const FollowedChannel& roster, FollowedChannel resolved, std::vector<LiveSnapshot> streams,
                       Date now) {
    ChannelLoad load;
    // The key comes from the roster's handle rather than the resolved channel's; collectLoad finds
    // the roster entry by it.
    load.key = ChannelKey::normalize(roster.handle);
    load.streams = std::move(streams);
    load.discovered = now;
    load.channel = std::move(resolved);
    return load;
}

void fillTitle(FollowedChannel& channel, const std::optional<LiveSnapshot>& from) {
    // Only a missing title is filled, and only from a non-empty channel title.
    if (channel.title || !from || !from->channelTitle || from->channelTitle->empty()) return;
    channel.title = from->channelTitle;
}

template <class T>
std::optional<T> entry(const std::map<std::string, T>& map, const std::string& key) {
    const auto it = map.find(key);
    // A missing key gives nothing; a found value is returned as a copy.
    if (it == map.end()) return std::nullopt;
    return it->second;
}

}  // namespace

std::vector<Watcher::ChannelTask> Watcher::makeChannelTasks(Date now, bool forceDiscover, bool pageScrape,
                                                            double spread,
                                                            const std::shared_ptr<CatalogClient>& catalog,
                                                            const std::optional<LiveStatusBatch>& batch,
                                                            const std::set<std::string>& undatable) const {
    // channelTasks calls this while holding its lock, so state_ is read under it.
    const State& s = state_;
    const RosterIndex& keys = rosterKeys();
    // One copy for the tick, shared by every task that reads them.
    const SharedValue<std::optional<LiveStatusBatch>> sharedBatch(batch);
    const SharedValue<std::set<std::string>> sharedUndatable(undatable);
    std::vector<ChannelTask> tasks;
    for (std::size_t i = 0; i < s.channels.size(); ++i) {
        const FollowedChannel& channel = s.channels[i];
        if (channel.hidden) continue;
        const std::string& key = keys.key(i);
        // Forced passes skip the due check, and a channel with no nextDue entry is always due.
        if (!forceDiscover) {
            const auto due = entry(s.nextDue, key);
            if (due && !PollPolicy::isDue(*due, now)) continue;
        }
        // The stagger comes from the key and spread; run is filled in by the mode's case below.
        ChannelTask task{key, PollPolicy::spreadOffset(key, spread), {}};
        const GroupMode mode = ChannelGroup::modeFor(channel.groupId, s.groups);

        switch (mode) {
            case GroupMode::shows: {
                const auto set = entry(s.streamSets, key);
                // The shows task takes the stored set's current broadcasts, bounded, along with
                // the shared batch and stored strike counts.
                ShowsTask shows{channel,
                                now,
                                heldUploadRows(s.streamSets, key),
                                episodesDue(key, now, forceDiscover),
                                boundedStreams(currentBroadcasts(set.value_or(std::vector<LiveSnapshot>{}), now), now),
                                sharedBatch,
                                entry(s.liveTabStrikes, key).value_or(LiveTabStrikeChange::Counts{}),
                                entry(s.lastReadableLiveAnswer, key),
                                sharedUndatable};
                // The lambda holds the catalog's shared pointer, keeping the client alive while
                // the task runs.
                task.run = [shows = std::move(shows), catalog] { return showsChannelLoad(shows, *catalog); };
                break;
            }
            case GroupMode::shorts:
            case GroupMode::dailyUploads: {
                auto held = heldUploadRows(s.streamSets, key);
                const bool shorts = mode == GroupMode::shorts;
                task.run = [channel, held = std::move(held), catalog, now, shorts] {
                    return shorts ? shortsChannelLoad(channel, *catalog, held, now)
                                  : uploadsChannelLoad(channel, *catalog, held, now);
                };
                break;
            }
            case GroupMode::liveStreams: {
                const std::set<GroupMode> modes = ChannelGroup::modes(channel, s.groups);
                // A live-streams channel may also belong to a group of another mode; only then are
                // its episodes fetched when due.
                const bool hasEpisodesMode =
                    std::any_of(modes.begin(), modes.end(), [](GroupMode m) { return m != GroupMode::liveStreams; });
                LiveTask live;
                live.episodesDue = hasEpisodesMode && episodesDue(key, now, forceDiscover);
                live.heldEpisode = entry(s.episodeUploads, key);
                ChannelLoadRequest& r = live.request;
                r.channel = channel;
                // With no stored snapshot the request starts from the channel's offline snapshot.
                r.snapshot = entry(s.snapshots, key).value_or(offlineSnapshot(channel));
                // A set stored before sets were bounded asks the site no more than one that was.
                if (const auto set = entry(s.streamSets, key))
                    r.knownStreams = boundedStreams(*set, now);
                else if (r.snapshot.videoId)
                    r.knownStreams = {r.snapshot};
                r.lastDiscover = entry(s.lastDiscover, key);
                r.now = now;
                r.force = forceDiscover;
                r.alertsEnabled = ChannelGroup::group(channel.groupId, s.groups).alertsEnabled;
                // Page discovery needs both the tick's permission and the policy's verdict, which
                // weighs any earlier failed probe.
                r.pageDiscover =
                    pageScrape && PollPolicy::shouldPageDiscover(entry(s.lastPageDiscover, key), now, forceDiscover,
                                                                 entry(s.probeFailed, key).value_or(false));
                r.strikes = entry(s.liveTabStrikes, key).value_or(LiveTabStrikeChange::Counts{});
                if (const auto episodes = ChannelGroup::episodesGroup(channel, s.groups))
                    live.episodesMode = episodes->mode;
                r.lastReadableLiveAnswer = entry(s.lastReadableLiveAnswer, key);
                r.reconcile = PollPolicy::shouldReconcileOffline(
                    entry(s.lastOfflineReconcile, key), now, forceDiscover,
                    r.alertsEnabled ? PollPolicy::probeReconcileInterval : PollPolicy::quietReconcileInterval);
                r.rescan = PollPolicy::shouldRescanConcurrent(entry(s.lastConcurrentRescan, key), now);
                // The backstop never fires on forced passes.
                r.backstop = !forceDiscover && ScheduleWake::backstopDue(ScheduleWake::state(r.snapshot, now),
                                                                         r.lastDiscover, r.alertsEnabled, now);
                r.batch = sharedBatch;
                r.undatableIds = sharedUndatable;
                task.run = [live = std::move(live), catalog] { return liveChannelLoad(live, *catalog); };
                break;
            }
        }
        tasks.push_back(std::move(task));
    }
    return tasks;
}

void Watcher::channelTasks(std::unique_lock<std::mutex>& lock, Date now, bool forceDiscover, bool pageScrape,
                           double spread, const std::shared_ptr<CatalogClient>& catalog,
                           const std::optional<LiveStatusBatch>& batch, const std::set<std::string>& undatable,
                           std::map<std::string, ChannelLoad>& loads) {
    std::vector<ChannelTask> tasks =
        makeChannelTasks(now, forceDiscover, pageScrape, spread, catalog, batch, undatable);
    if (tasks.empty()) return;
    // Taken in the order they are due to start, so a busy pool delays the
    // latest starters rather than the earliest.
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const ChannelTask& a, const ChannelTask& b) { return a.stagger < b.stagger; });
    // Every stagger is measured from this one instant.
    const auto start = std::chrono::steady_clock::now();
    // The width equals the task count, so the pool may run all tasks at once while the staggers
    // space out their starts.
    const int width = static_cast<int>(tasks.size());
    // The tick's stop token is copied while the lock is still held.
    const std::stop_token stop = tickStop_;

    // The lock is released so network work does not hold the watcher mutex; the collector relocks
    // for each result.
    lock.unlock();
    std::size_t late = 0;
    boundedMap<ChannelTask, std::optional<ChannelLoad>>(
        sharedWorkerPool(), std::move(tasks),
        [start, stop](const ChannelTask& task) -> std::optional<ChannelLoad> {
            // The sleep ends early when the tick is stopped.
            sleepSpread(task.stagger, start, stop);
            ChannelLoad load = task.run();
            // Ended by the deadline: what it holds is what cancelled requests left.
            if (stop.stop_requested()) return std::nullopt;
            return load;
        },
        width,
        [&](std::size_t, std::optional<ChannelLoad> load) {
            // Each load reaches the roster as soon as it arrives.
            std::lock_guard relock(*lock.mutex());
            // Runs under the relocked mutex. A stopped task gives no load and counts as late, and
            // its channel keeps what it held.
            if (load)
                collectLoad(std::move(*load), loads);
            else
                ++late;
        });
    // The caller's lock is taken again before returning.
    lock.lock();
    if (late > 0) TelLog::network().notice("tick: {} of {} channels not answered in time — kept as held", late, width);
}

void Watcher::collectLoad(ChannelLoad load, std::map<std::string, ChannelLoad>& loads) {
    const std::string key = load.key;
    // A load whose key has left the roster still goes into loads but updates no channel.
    if (const auto entry = rosterEntry(key)) {
        FollowedChannel& channel = state_.channels[*entry];
        const auto& learnedId = load.channel.channelId;
        // A learned id fills only a missing one, and only if well-formed.
        if (!channel.channelId && learnedId && isChannelIdShape(*learnedId)) channel.channelId = learnedId;
        const auto& learnedTitle = load.channel.title;
        if (!channel.title && learnedTitle && !learnedTitle->empty()) channel.title = learnedTitle;
    }
    // A second load for the same key replaces the first.
    loads.insert_or_assign(key, std::move(load));
}

ChannelLoad Watcher::liveChannelLoad(const LiveTask& task, CatalogClient& catalog) {
    // The request is copied so its channel can be replaced by the resolved one.
    ChannelLoadRequest request = task.request;
    request.channel = resolvedChannel(request.channel, catalog);
    ChannelLoad load = loadChannel(sharedWorkerPool(), catalog, request);
    // Shorts-mode episode groups take the first of the latest shorts; other modes take the latest
    // upload.
    if (task.episodesDue) {
        load.uploadAsked = true;
        std::optional<LiveSnapshot> fetched;
        if (task.episodesMode == GroupMode::shorts) {
            const auto shorts = catalog.latestShorts(request.channel);
            if (shorts && !shorts->empty()) fetched = shorts->front();
        } else {
            fetched = catalog.latestUpload(request.channel);
        }
        // keepNewer weighs the held episode against whatever was fetched, which may be nothing.
        load.upload = DailyUpload::keepNewer(task.heldEpisode, fetched);
    }
    return load;
}

ChannelLoad Watcher::showsChannelLoad(const ShowsTask& task, CatalogClient& catalog) {
    FollowedChannel resolved = resolvedChannel(task.channel, catalog);
    std::optional<std::vector<LiveSnapshot>> episodes;
    if (task.episodesDue) {
        episodes = catalog.latestEpisodes(resolved);
        // The window is logged as -1 when the episodes fetch gave no answer.
        TelLog::catalog().notice("shows: {} window {} (held {})", task.channel.handle,
                                 episodes ? static_cast<long>(episodes->size()) : -1L,
                                 static_cast<long>(task.held.size()));
    }
    if (episodes && !episodes->empty()) fillTitle(resolved, episodes->front());

    // episodesDue is passed as liveTabDue, so episode passes also read the live tab.
    BroadcastRefresh refreshed =
        refreshBroadcasts(sharedWorkerPool(), catalog, resolved, task.broadcasts, task.batch, task.strikes,
                          task.lastReadable, task.undatable, task.now, task.episodesDue);

    // The channel counts as read if either the episodes or the broadcast refresh answered.
    const bool read = episodes || refreshed.answered;
    ChannelLoad load =
        simpleLoad(task.channel, std::move(resolved), episodes ? std::move(*episodes) : task.held, task.now);
    load.read = read;
    load.uploadAsked = task.episodesDue;
    load.broadcasts = std::move(refreshed.broadcasts);
    load.broadcastsAnswered = refreshed.answered;
    load.readIds = std::move(refreshed.readIds);
    load.undatable = std::move(refreshed.undatable);
    load.playerAnswered = refreshed.playerAnswered;
    load.liveTabStrikes = std::move(refreshed.strikes);
    return load;
}

ChannelLoad Watcher::uploadsChannelLoad(const FollowedChannel& channel, CatalogClient& catalog,
                                        const std::vector<LiveSnapshot>& held, Date now) {
    FollowedChannel resolved = resolvedChannel(channel, catalog);
    const auto fetched = catalog.latestUpload(resolved);
    // The first held row serves as the held upload.
    const auto kept = DailyUpload::keepNewer(held.empty() ? std::nullopt : std::optional(held.front()), fetched);
    fillTitle(resolved, kept);
    // When neither a held nor a fetched upload exists, the held list, which is empty, is kept.
    ChannelLoad load = simpleLoad(channel, std::move(resolved), kept ? std::vector<LiveSnapshot>{*kept} : held, now);
    // Keeping a held upload does not count as a read; only a fetched answer does.
    load.read = fetched.has_value();
    return load;
}

ChannelLoad Watcher::shortsChannelLoad(const FollowedChannel& channel, CatalogClient& catalog,
                                       const std::vector<LiveSnapshot>& held, Date now) {
    FollowedChannel resolved = resolvedChannel(channel, catalog);
    auto shorts = catalog.latestShorts(resolved);
    if (shorts && !shorts->empty()) fillTitle(resolved, shorts->front());
    // An empty answer is a definite "no shorts"; only no answer falls back.
    const bool read = shorts.has_value();
    ChannelLoad load = simpleLoad(channel, std::move(resolved), shorts ? std::move(*shorts) : held, now);
    load.read = read;
    return load;
}

void Watcher::sleepSpread(double seconds, std::chrono::steady_clock::time_point start, std::stop_token stop) {
    // Also returns at once for a NaN stagger.
    if (!(seconds > 0)) return;
    const auto until =
        start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    // The predicate is never true, so the wait ends only at the deadline or on stop; the local
    // mutex and condition exist only to make the sleep stoppable.
    wake.wait_until(lock, stop, until, [] { return false; });
}

FollowedChannel Watcher::resolvedChannel(const FollowedChannel& channel, CatalogClient& catalog) {
    // A channel that already holds a well-formed id is not resolved again, and a failed resolve
    // keeps the channel as given.
    if (isChannelIdShape(channel.channelId.value_or(""))) return channel;
    auto resolved = catalog.resolve(channel);
    return resolved ? *resolved : channel;
}

bool Watcher::episodesDue(const std::string& key, Date now, bool force) const {
    if (force) return true;
    const auto it = state_.episodesDue.find(key);
    // A channel with no entry is due; otherwise it becomes due once now reaches the stored time.
    return it == state_.episodesDue.end() || now >= it->second;
}

}  // namespace telvane
