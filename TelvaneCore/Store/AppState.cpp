/*
 * Loads each state file through the directory's store accessors into one AppState. A roster passed
 * in is used as it is and the channel file is not read; otherwise an unreadable roster is flagged.
 * Groups fall back to the defaults unless they loaded.
 */
#include "TelvaneCore/Store/AppState.h"

#include "TelvaneCore/Roster/ChannelStore.h"
#include "TelvaneCore/Roster/GroupStore.h"
#include "TelvaneCore/Settings/SettingsStore.h"
#include "TelvaneCore/Store/HistoryStore.h"
#include "TelvaneCore/Store/SeenStore.h"
#include "TelvaneCore/Store/SnapshotStore.h"

namespace telvane {

AppState AppState::load(const StateDirectory& directory, const std::optional<std::vector<FollowedChannel>>& channels) {
    AppState state;
    state.directory = directory;

    if (channels) {
        state.channels = *channels;
    } else {
        // Date::now() is read afresh for each store, so the roster, groups, stream ids and history
        // may be pruned at slightly different instants.
        RosterOnDisk roster = directory.channels().readRoster(Date::now());
        state.channels = std::move(roster.channels);
        state.rosterUnreadable = roster.kind == RosterOnDisk::Kind::unreadable;
    }

    GroupsOnDisk groups = directory.groups().readGroups(Date::now());
    state.groups = groups.kind == GroupsOnDisk::Kind::loaded ? std::move(groups.groups) : ChannelGroup::defaults();

    state.settings = directory.settings().load();
    state.snapshots = directory.snapshots().load();
    state.streamSets = directory.streamSets().load();
    state.seen = directory.seen().load();
    state.liveStreamIds = directory.liveStreamIds().load(Date::now());
    state.episodeUploads = directory.episodes().load();
    state.history = directory.history().load(Date::now());
    return state;
}

}  // namespace telvane
