/*
 * Runs one polling tick. tickMutex_ lets one tick run at a time, and mutex_ is held except while
 * the work waits on the site. The steps are: drop live confirmations after a long gap, arm a
 * deadline that stops the tick's requests, ask live status in one batch for due channels, load
 * channels, then let mergeLoop turn the roster into rows and events. Events are held back until
 * the site has first been read, and the result is a menu model. rosterKeys caches normalized keys
 * for the loops.
 */
#include <algorithm>
#include <chrono>
#include <utility>

#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Model/StreamChoice.h"
#include "TelvaneCore/Polling/PollPolicy.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Support/StopLink.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneCore/Tray/MenuModelBuilder.h"
#include "TelvaneCore/Watcher/Watcher.h"

namespace telvane {

namespace {

void clearConfirmations(Watcher::State& s) {
    // These three maps are cleared together, so a confirmation never outlives the strikes and
    // answers that came with it.
    s.confirmedLive.clear();
    s.liveTabStrikes.clear();
    s.lastReadableLiveAnswer.clear();
}

void append(std::vector<WatchEvent>& events, std::vector<WatchEvent> more) {
    for (WatchEvent& event : more) events.push_back(std::move(event));
}

}  // namespace

// tickMutex_ is always taken before mutex_.
TickResult Watcher::tick(Date now, bool forceDiscover, bool pageScrape, double spread) {
    std::lock_guard tickLock(tickMutex_);
    std::unique_lock lock(mutex_);
    State& s = state_;

    // After a gap longer than confirmationGap since the last tick began, earlier confirmations are
    // no longer trusted.
    if (s.lastTickStarted && now - *s.lastTickStarted > confirmationGap) clearConfirmations(s);
    s.lastTickStarted = now;
    Signposter::Interval interval = TelLog::watcherSignposter().beginInterval("tick");

    // Past the deadline (or at stop) every request of this tick ends.
    const StopLink deadline(
        {stop_},
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(tickDeadline_)),
        tickDeadlineWait_);
    // Work in this tick reads tickStop_ to stop. It is reset at the end so that nothing outside
    // the tick observes it.
    tickStop_ = deadline.token();
    // The tick keeps the client it began with, whatever setCatalog does meanwhile.
    const std::shared_ptr<CatalogClient> catalog = boundTo(s.catalog, tickStop_);
    std::map<std::string, ChannelLoad> loads;
    std::optional<LiveStatusBatch> batch;
    // Without a catalog there is neither a batch nor loads, but mergeLoop still builds rows from
    // held state.
    if (catalog) batch = liveStatusPrePass(lock, *catalog, now, forceDiscover);

    // The negated comparison drops any entry whose age is not below undatableKeep.
    std::erase_if(s.undatableTabRows, [&](const auto& row) { return !(now - row.second < undatableKeep); });
    std::set<std::string> undatable;
    for (const auto& [videoId, noted] : s.undatableTabRows) undatable.insert(videoId);

    if (catalog) channelTasks(lock, now, forceDiscover, pageScrape, spread, catalog, batch, undatable, loads);

    std::vector<ChannelStatus> rows;
    std::vector<WatchEvent> events;
    mergeLoop(lock, loads, now, rows, events);
    // Without the record of what was announced, what is in view when the
    // site is first read may have been announced before: it is noted
    // (above), not told again. A tick that read nothing keeps the hold.
    if (s.announced.unreadAtStart) {
        events.clear();
        // The hold ends only when some load actually read the site.
        if (std::any_of(loads.begin(), loads.end(), [](const auto& load) { return load.second.read; }))
            s.announced.unreadAtStart = false;
    }

    tickStop_ = {};
    if (deadline.deadlinePassed()) TelLog::network().notice("tick: its deadline of {} s passed", tickDeadline_);
    // History is pruned before the menu is built from it.
    s.history = s.history.pruned(now);
    MenuModel model = makeMenuModel(std::move(rows), s.groups, s.history, now);
    model.unchecked = nothingChecked();
    interval.end();
    return TickResult{std::move(model), std::move(events)};
}

std::optional<LiveStatusBatch> Watcher::liveStatus(const std::vector<std::string>& videoIds, Date now) {
    // Empty ids or no catalog return nullopt without a request.
    if (videoIds.empty()) return std::nullopt;
    const std::shared_ptr<CatalogClient> catalog = currentCatalog();
    if (!catalog) return std::nullopt;
    return catalog->liveStatusBatch(videoIds, now);
}

void Watcher::forgetConfirmations() {
    std::lock_guard lock(mutex_);
    clearConfirmations(state_);
}

std::vector<std::string> Watcher::prePassIds(Date now, bool forceDiscover) const {
    const State& s = state_;
    const RosterIndex& keys = rosterKeys();
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < s.channels.size(); ++i) {
        const FollowedChannel& channel = s.channels[i];
        // Hidden channels are never asked about, and channels not yet due are skipped unless
        // discovery is forced.
        if (channel.hidden) continue;
        const std::string& key = keys.key(i);
        if (!forceDiscover) {
            const auto due = s.nextDue.find(key);
            if (due != s.nextDue.end() && !PollPolicy::isDue(due->second, now)) continue;
        }
        const auto set = s.streamSets.find(key);
        switch (ChannelGroup::modeFor(channel.groupId, s.groups)) {
            case GroupMode::dailyUploads:
            // Shorts and daily-upload channels add no ids.
            case GroupMode::shorts: break;
            case GroupMode::shows: {
                // The same bounded ids as the channel's own refresh, which the batch then covers.
                const auto broadcasts = boundedStreams(
                    currentBroadcasts(set != s.streamSets.end() ? set->second : std::vector<LiveSnapshot>{}, now), now);
                for (const LiveSnapshot& b : broadcasts)
                    if (b.videoId) ids.push_back(*b.videoId);
                break;
            }
            case GroupMode::liveStreams: {
                const auto stored = s.snapshots.find(key);
                const LiveSnapshot snapshot = stored != s.snapshots.end() ? stored->second : offlineSnapshot(channel);
                const bool alerts = ChannelGroup::group(channel.groupId, s.groups).alertsEnabled;
                const auto last = s.lastDiscover.find(key);
                const std::optional<Date> lastDiscover =
                    last != s.lastDiscover.end() ? std::optional(last->second) : std::nullopt;
                // Only the channels whose load refreshes from the batch instead of discovering.
                if (PollPolicy::shouldDiscover(snapshot, lastDiscover, now, forceDiscover, alerts)) break;
                if (set != s.streamSets.end()) {
                    // A set stored before sets were bounded asks no more than one that was.
                    for (const LiveSnapshot& known : boundedStreams(set->second, now))
                        if (known.videoId) ids.push_back(*known.videoId);
                } else if (snapshot.videoId) {
                    // Without a held set, only the stored snapshot's id is asked about.
                    ids.push_back(*snapshot.videoId);
                }
                break;
            }
        }
    }
    return ids;
}

std::optional<LiveStatusBatch> Watcher::liveStatusPrePass(std::unique_lock<std::mutex>& lock, CatalogClient& catalog,
                                                          Date now, bool forceDiscover) {
    const std::vector<std::string> ids = prePassIds(now, forceDiscover);
    // No ids means no request and no unlock.
    if (ids.empty()) return std::nullopt;
    // mutex_ is released during the request, so state may change meanwhile and the caller must not
    // hold references into it across this call.
    lock.unlock();
    std::optional<LiveStatusBatch> batch = catalog.liveStatusBatch(ids, now);
    lock.lock();
    return batch;
}

const RosterIndex& Watcher::rosterKeys() const {
    // The index is refreshed against the current roster. The returned reference is only good until
    // the next refresh.
    rosterIndex_.refresh(state_.channels);
    return rosterIndex_;
}

std::optional<std::size_t> Watcher::rosterEntry(std::string_view key) const {
    return rosterIndex_.entryOf(state_.channels, key);
}

bool Watcher::isFollowed(const std::string& key) const { return rosterEntry(key).has_value(); }

void Watcher::mergeLoop(std::unique_lock<std::mutex>& lock, const std::map<std::string, ChannelLoad>& loads, Date now,
                        std::vector<ChannelStatus>& rows, std::vector<WatchEvent>& events) {
    State& s = state_;
    // Channels added meanwhile get their first row from the next tick.
    const std::vector<FollowedChannel> roster = s.channels;
    const RosterIndex& index = rosterKeys();
    std::vector<std::string> keys;
    keys.reserve(roster.size());
    // Keys are copied out before the loop, because calls inside it can refresh the index.
    for (std::size_t i = 0; i < roster.size(); ++i) keys.push_back(index.key(i));
    rows.reserve(rows.size() + roster.size());
    for (std::size_t i = 0; i < roster.size(); ++i) {
        const FollowedChannel& channel = roster[i];
        const std::string& key = keys[i];
        // An entry removed during an earlier merge in this loop is skipped.
        if (channel.hidden || !isFollowed(key)) continue;
        const auto found = loads.find(key);
        const ChannelLoad* load = found != loads.end() ? &found->second : nullptr;

        switch (ChannelGroup::modeFor(channel.groupId, s.groups)) {
            case GroupMode::shows: {
                ShowsRow shows = mergeShowsRow(channel, load, now);
                rows.push_back(std::move(shows.row));
                append(events, uploadEvent(channel, shows.episode, std::nullopt, now));
                append(events,
                       liveEvents(channel, shows.broadcast, shows.previous, shows.wasConfirmed, shows.prior, now));
                s.lastPhase[key] = shows.episode.phase;
                break;
            }
            case GroupMode::shorts:
            case GroupMode::dailyUploads: {
                const bool shorts = ChannelGroup::modeFor(channel.groupId, s.groups) == GroupMode::shorts;
                ChannelStatus row = shorts ? mergeShortsRow(channel, load, now) : mergeUploadsRow(channel, load, now);
                append(events, uploadEvent(channel, row, std::nullopt, now));
                s.lastPhase[key] = row.phase;
                rows.push_back(std::move(row));
                break;
            }
            case GroupMode::liveStreams: {
                const auto held = s.lastPhase.find(key);
                // The phase is read before the merge overwrites it, so the live events compare
                // against the previous tick.
                const std::optional<StreamPhase> prior =
                    held != s.lastPhase.end() ? std::optional(held->second) : std::nullopt;
                LiveRowMerge merged = mergeLiveRow(channel, load, now, lock);
                // The merge may have waited on the site while the user removed the channel.
                if (!isFollowed(key)) {
                    pruneChannelState();
                    break;
                }
                append(events, liveEvents(channel, merged.row, merged.previous, merged.wasConfirmed, prior, now));
                if (const auto episodes = ChannelGroup::episodesGroup(channel, s.groups)) {
                    // A live-stream channel with an episodes group also reports its dated upload,
                    // tagged with that group's id.
                    if (const auto dated = datedStreamRow(merged.row))
                        append(events, uploadEvent(channel, *dated, episodes->id, now));
                }
                s.lastPhase[key] = merged.row.phase;
                rows.push_back(std::move(merged.row));
                break;
            }
        }
    }
}

}  // namespace telvane
