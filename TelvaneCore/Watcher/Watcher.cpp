/*
 * Builds the watcher from loaded caches and offers locked accessors and small edits on its state.
 * The constructor merges the roster and drops caches of channel keys no longer followed, unless
 * the roster is unreadable. It then seeds phases, last live times, stream sets, announced and
 * pending uploads, spent reminders and live high-water counts from what is held. Those seeding
 * loops read s.streamSets, so they must run after the stream-set merge. Each public accessor
 * copies its piece of state under mutex_. restoreSeen changes a seen record only while the held
 * one still equals what the caller expects.
 */
#include "TelvaneCore/Watcher/Watcher.h"

#include <utility>

#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Roster/WatchList.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Store/SnapshotStore.h"

namespace telvane {

namespace {

// Keeps the entries whose key (as stored) is followed; everything when the
// roster is only the stand-in for an unreadable file.
template <class Map>
Map followedOnly(Map map, const std::set<std::string>& followed, bool keepAll) {
    // Keys are compared as stored, without normalizing them again, against the normalized handles
    // in `followed`.
    if (!keepAll) std::erase_if(map, [&](const auto& entry) { return !followed.contains(entry.first); });
    return map;
}

// Files one held upload as announced, or as waiting when it is members-only.
void seedUpload(Watcher::State& state, const std::string& key, const LiveSnapshot& snapshot) {
    // A snapshot without a publish date or a video id files nothing; an unknown members-only flag
    // counts as open.
    if (!snapshot.publishedAt || !snapshot.videoId) return;
    std::string uploadKey = AnnouncedStreams::key(key, *snapshot.videoId);
    if (snapshot.membersOnly.value_or(false))
        state.unlockPending.insert(std::move(uploadKey));
    else
        state.announcedUploads.insert(std::move(uploadKey));
}

}  // namespace

Watcher::Watcher(std::vector<FollowedChannel> channels, std::shared_ptr<CatalogClient> catalog,
                 std::map<std::string, LiveSnapshot> snapshots,
                 std::optional<std::map<std::string, std::vector<LiveSnapshot>>> streamSets,
                 std::vector<ChannelGroup> groups, std::map<std::string, SeenRecord> seen,
                 LiveStreamIdMemory liveStreamIds, std::map<std::string, LiveSnapshot> episodeUploads,
                 WatchHistory history, std::optional<double> reminderLeadSeconds, Date now, bool rosterUnreadable,
                 AnnouncedStreams announced)
    : rosterPending_(rosterUnreadable) {
    State& s = state_;
    s.channels = WatchList::mergingKnown(channels);

    // The followed keys come from the merged roster, not from the raw list passed in.
    std::set<std::string> followed;
    for (const FollowedChannel& channel : s.channels) followed.insert(ChannelKey::normalize(channel.handle));
    const bool keepAll = rosterUnreadable;

    s.snapshots = followedOnly(snapshots, followed, keepAll);

    for (const auto& [key, snapshot] : s.snapshots) {
        // A live snapshot was last seen live now, an ended one at its end time; any other phase
        // leaves lastSeenLive unset but still records lastPhase.
        const StreamPhase phase = classify(snapshot, now);
        if (phase == StreamPhase::live)
            s.lastSeenLive[key] = now;
        else if (snapshot.actualEnd)
            s.lastSeenLive[key] = *snapshot.actualEnd;
        s.lastPhase[key] = phase;
    }

    // Every raw snapshot, unfiltered, starts as a one-entry stream set; a stored list replaces it,
    // and keys no longer followed are dropped afterwards.
    for (const auto& [key, snapshot] : snapshots) s.streamSets[key] = {snapshot};
    if (streamSets) {
        for (const auto& [key, list] : *streamSets) {
            // An empty stored list would leave the channel with nothing to show.
            if (!list.empty()) s.streamSets[key] = StreamSetStore::deduped(list);
        }
    }
    s.streamSets = followedOnly(std::move(s.streamSets), followed, keepAll);

    s.episodeUploads = followedOnly(std::move(episodeUploads), followed, keepAll);

    // Uploads held at start raise no second alert; held episodes count too,
    // or every restart would announce the episode again.
    for (const auto& [key, list] : s.streamSets)
        for (const LiveSnapshot& snapshot : list) seedUpload(s, key, snapshot);
    // Episodes are seeded after the stream sets, so an episode key also held in a set is just
    // inserted again.
    for (const auto& [key, episode] : s.episodeUploads) seedUpload(s, key, episode);

    const double lead = reminderLeadSeconds.value_or(defaultReminderWindow);
    for (const auto& [key, list] : s.streamSets) {
        for (const LiveSnapshot& snapshot : list) {
            // Only a stream not yet ended or started, with a scheduled start and an id, can have
            // its reminder counted as spent.
            if (snapshot.actualEnd && *snapshot.actualEnd <= now) continue;
            if (snapshot.actualStart || !snapshot.scheduledStart || !snapshot.videoId) continue;
            const double ahead = *snapshot.scheduledStart - now;
            // With the default lead of 7200, a start 3600 s ahead is marked spent. One 9000 s
            // ahead, or already past (ahead ≤ 0), is not, so its reminder can still fire.
            if (ahead > 0 && ahead <= lead) s.remindedVideoIds.insert(*snapshot.videoId);
        }
    }

    for (const auto& [key, list] : s.streamSets) {
        int live = 0;
        for (const LiveSnapshot& snapshot : list)
            if (classify(snapshot, now) == StreamPhase::live) ++live;
        // Channels with no live entry get no high-water entry at all.
        if (live > 0) s.highWaterLive[key] = live;
    }

    s.groups = ChannelGroup::normalized(groups);
    s.seen = followedOnly(std::move(seen), followed, keepAll);
    s.history = history.pruned(now);
    s.liveStreamIds = std::move(liveStreamIds);
    s.announced = std::move(announced);
    // The announced record loses channels no longer followed, except while the roster is
    // unreadable.
    if (!keepAll) s.announced.keepChannels([&](std::string_view key) { return followed.contains(std::string(key)); });
    s.catalog = std::move(catalog);
    if (rosterUnreadable) rosterAtStart_ = s.channels;
}

// Takes no lock; the caller holds mutex_. An id seen again has its date overwritten.
void Watcher::rememberUndatable(const std::set<std::string>& videoIds, Date date) {
    for (const std::string& id : videoIds) state_.undatableTabRows[id] = date;
}

std::vector<FollowedChannel> Watcher::currentChannels() const {
    std::lock_guard lock(mutex_);
    return state_.channels;
}

bool Watcher::follows(std::string_view handle) const {
    const std::string key = ChannelKey::normalize(handle);
    std::lock_guard lock(mutex_);
    // An empty key is never followed.
    return !key.empty() && isFollowed(key);
}

void Watcher::setCatalog(std::shared_ptr<CatalogClient> catalog) {
    std::lock_guard lock(mutex_);
    state_.catalog = std::move(catalog);
}

void Watcher::setStopToken(std::stop_token stop) {
    std::lock_guard lock(mutex_);
    stop_ = std::move(stop);
}

void Watcher::setTickDeadline(double seconds, StopLink::DeadlineWait wait) {
    std::lock_guard lock(mutex_);
    tickDeadline_ = seconds;
    tickDeadlineWait_ = std::move(wait);
}

std::shared_ptr<CatalogClient> Watcher::currentCatalog() const {
    std::lock_guard lock(mutex_);
    return state_.catalog;
}

std::map<std::string, std::vector<LiveSnapshot>> Watcher::currentStreamSets() const {
    std::lock_guard lock(mutex_);
    return state_.streamSets;
}

std::vector<ChannelGroup> Watcher::currentGroups() const {
    std::lock_guard lock(mutex_);
    return state_.groups;
}

WatchHistory Watcher::currentHistory() const {
    std::lock_guard lock(mutex_);
    return state_.history;
}

void Watcher::noteWatched(const WatchHistory::Entry& entry, Date now) {
    std::lock_guard lock(mutex_);
    state_.history.record(entry, now);
}

std::map<std::string, SeenRecord> Watcher::currentSeen() const {
    std::lock_guard lock(mutex_);
    return state_.seen;
}

LiveStreamIdMemory Watcher::currentLiveStreamIds() const {
    std::lock_guard lock(mutex_);
    return state_.liveStreamIds;
}

std::map<std::string, LiveSnapshot> Watcher::currentEpisodeUploads() const {
    std::lock_guard lock(mutex_);
    return state_.episodeUploads;
}

bool Watcher::markSeen(std::string_view handle, std::string_view videoId, Date now) {
    const std::string key = ChannelKey::normalize(handle);
    if (key.empty() || videoId.empty()) return false;
    std::lock_guard lock(mutex_);
    bool moveMark = false;
    for (const FollowedChannel& channel : state_.channels) {
        if (ChannelKey::normalize(channel.handle) != key) continue;
        // The first roster entry with the key decides. A handle not followed leaves moveMark
        // false, so its id is added rather than moved.
        moveMark = ChannelGroup::modeFor(channel.groupId, state_.groups) == GroupMode::shows ||
                   ChannelGroup::modes(channel, state_.groups).contains(GroupMode::shorts);
        break;
    }
    const auto held = state_.seen.find(key);
    const SeenRecord record = held != state_.seen.end() ? held->second : SeenRecord{};
    SeenRecord marked = moveMark ? record.movingMark(videoId, now) : record.adding(videoId, now);
    // An existing record left unchanged reports false. A handle with no record always gets one
    // stored and reports true.
    if (held != state_.seen.end() && marked == record) return false;
    state_.seen[key] = std::move(marked);
    return true;
}

std::optional<SeenRecord> Watcher::seenRecord(std::string_view handle) const {
    const std::string key = ChannelKey::normalize(handle);
    std::lock_guard lock(mutex_);
    const auto it = state_.seen.find(key);
    if (it == state_.seen.end()) return std::nullopt;
    return it->second;
}

bool Watcher::restoreSeen(std::string_view handle, const std::optional<SeenRecord>& record,
                          const std::optional<SeenRecord>& expected) {
    const std::string key = ChannelKey::normalize(handle);
    if (key.empty()) return false;
    std::lock_guard lock(mutex_);
    const auto it = state_.seen.find(key);
    const std::optional<SeenRecord> current =
        it == state_.seen.end() ? std::nullopt : std::optional<SeenRecord>(it->second);
    // Compare and set: a record changed since the caller read it makes this a no-op returning
    // false.
    if (current != expected) return false;
    if (record)
        state_.seen[key] = *record;
    else
        state_.seen.erase(key);
    return true;
}

void Watcher::setInProgress(const std::map<std::string, std::string>& videoIds) {
    std::map<std::string, std::string> byKey;
    for (const auto& [handle, videoId] : videoIds) {
        std::string key = ChannelKey::normalize(handle);
        if (key.empty() || videoId.empty()) continue;
        byKey[std::move(key)] = videoId;  // of two handles with one key, the later in map order wins
    }
    std::lock_guard lock(mutex_);
    // Replaces the whole map, so a channel missing from `videoIds` loses its in-progress video.
    state_.inProgress = std::move(byKey);
}

void Watcher::setUpcomingReminder(std::optional<double> leadSeconds) {
    std::lock_guard lock(mutex_);
    state_.reminderLeadSeconds = leadSeconds;
}

std::map<std::string, LiveSnapshot> Watcher::storedSnapshots() const {
    std::lock_guard lock(mutex_);
    return state_.snapshots;
}

Watcher::PollCaches Watcher::currentPollCaches() const {
    std::lock_guard lock(mutex_);
    return PollCaches{state_.snapshots,     state_.streamSets,     state_.seen,
                      state_.liveStreamIds, state_.episodeUploads, state_.announced};
}

LiveSnapshot Watcher::offlineSnapshot(const FollowedChannel& channel) {
    std::string_view handle = channel.handle;
    // Only one leading '@' is dropped; the rest of the handle is kept as given.
    if (handle.starts_with('@')) handle.remove_prefix(1);
    return LiveSnapshot::offline(std::string(handle), channel.channelId, channel.title);
}

void Watcher::noteRosterKnown() {
    // Takes no lock; the caller holds mutex_.
    rosterPending_ = false;
    rosterAtStart_.clear();
}

}  // namespace telvane
