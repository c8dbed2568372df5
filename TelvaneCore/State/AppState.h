#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Model/AnnouncedStreams.h"
#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Model/SeenRecord.h"
#include "TelvaneCore/Model/WatchHistory.h"
#include "TelvaneCore/Polling/LiveStreamIdMemory.h"
#include "TelvaneCore/Settings/AppSettings.h"
#include "TelvaneCore/Store/StateDirectory.h"
#include "TelvaneCore/Watcher/Watcher.h"

namespace telvane {

// Everything kept in the state folder, loaded in one call at start-up.
struct AppState {
    StateDirectory directory;
    std::vector<FollowedChannel> channels;
    std::vector<ChannelGroup> groups;
    AppSettings settings;
    std::map<std::string, LiveSnapshot> snapshots;
    std::map<std::string, std::vector<LiveSnapshot>> streamSets;
    std::map<std::string, SeenRecord> seen;
    LiveStreamIdMemory liveStreamIds;
    std::map<std::string, LiveSnapshot> episodeUploads;
    WatchHistory history;
    AnnouncedStreams announced;

    // "channels.json" was present but could not be used. The roster is then
    // empty only for want of reading it: whoever saves per-channel caches or
    // prunes them by roster must leave them alone until a roster has been
    // read or edited, or the user's seen records and caches would be lost.
    bool rosterUnreadable = false;
    // "channels.json" or "groups.json" is present but does not read at all:
    // it is kept as it is, and edits of what it holds are refused until the
    // file is mended or removed.
    bool rosterKept = false;
    bool groupsKept = false;

    // Never fails: a missing or damaged file gives its empty value or
    // defaults. A roster passed in is used as it is, and "channels.json" is
    // then not opened at all. `now` prunes the history and stream ids and
    // stamps the copies of damaged files set aside; read-only, nothing is set
    // aside and the folder is left as it was.
    static AppState load(const StateDirectory& directory, Date now,
                         const std::optional<std::vector<FollowedChannel>>& channels = std::nullopt,
                         StateReadMode mode = StateReadMode::settingAside);

    // The watcher over this state. The settings are not consulted: a caller
    // that wants reminders passes the lead. An unreadable roster is passed on,
    // so the watcher keeps every cache until a roster is read or edited.
    std::unique_ptr<Watcher> makeWatcher(std::shared_ptr<CatalogClient> catalog,
                                         std::optional<double> reminderLeadSeconds, Date now) const;
};

}  // namespace telvane
