/*
 * Loads every state file into one AppState and builds the watcher from it. A roster passed in
 * replaces the read of the channel file and leaves its unreadable and kept flags false. Groups
 * fall back to the defaults unless they loaded, and each other store gives its own value. The
 * compile-time check ties the watcher's default reminder window to the settings: the largest
 * minute choice times 60 must equal it, so a largest choice of 30 would need a window of 1800.
 */
#include "TelvaneCore/State/AppState.h"

#include <algorithm>
#include <iterator>

#include "TelvaneCore/Roster/ChannelStore.h"
#include "TelvaneCore/Roster/GroupStore.h"
#include "TelvaneCore/Settings/SettingsStore.h"
#include "TelvaneCore/Store/AnnouncedStore.h"
#include "TelvaneCore/Store/HistoryStore.h"
#include "TelvaneCore/Store/SeenStore.h"
#include "TelvaneCore/Store/SnapshotStore.h"

namespace telvane {

AppState AppState::load(const StateDirectory& directory, Date now,
                        const std::optional<std::vector<FollowedChannel>>& channels, StateReadMode mode) {
    AppState state;
    state.directory = directory;

    if (channels) {
        state.channels = *channels;
    } else {
        // Read only when no roster is passed; the unreadable and kept flags come from this read
        // alone.
        RosterOnDisk roster = ChannelStore(directory).readRoster(now, mode);
        state.channels = std::move(roster.channels);
        state.rosterUnreadable = roster.kind == RosterOnDisk::Kind::unreadable;
        state.rosterKept = roster.kept;
    }

    GroupsOnDisk groups = GroupStore(directory).readGroups(now, mode);
    state.groupsKept = groups.kept;
    // A copy of the defaults, so both branches are values and the read groups move.
    state.groups = groups.kind == GroupsOnDisk::Kind::loaded ? std::move(groups.groups)
                                                             : std::vector<ChannelGroup>(ChannelGroup::defaults());

    // The read mode reaches only the roster, group and settings reads; the stores below load
    // without it.
    state.settings = SettingsStore(directory).load(now, mode);
    state.snapshots = SnapshotStore(directory).load();
    state.streamSets = StreamSetStore(directory).load();
    state.seen = SeenStore(directory).load();
    state.liveStreamIds = LiveStreamIdStore(directory).load(now);
    state.episodeUploads = EpisodeStore(directory).load();
    state.history = HistoryStore(directory).load(now);
    state.announced = AnnouncedStore(directory).load(now);
    return state;
}

// The watcher cannot see the settings; its default window must be theirs.
static_assert(*std::max_element(std::begin(AppSettings::reminderMinuteChoices),
                                std::end(AppSettings::reminderMinuteChoices)) *
                  60 ==
              Watcher::defaultReminderWindow);

// Only rosterUnreadable of the three flags reaches the watcher; rosterKept and groupsKept stay
// with this state, and neither the settings nor the directory are handed over.
std::unique_ptr<Watcher> AppState::makeWatcher(std::shared_ptr<CatalogClient> catalog,
                                               std::optional<double> reminderLeadSeconds, Date now) const {
    return std::make_unique<Watcher>(channels, std::move(catalog), snapshots, streamSets, groups, seen, liveStreamIds,
                                     episodeUploads, history, reminderLeadSeconds, now, rosterUnreadable, announced);
}

}  // namespace telvane
