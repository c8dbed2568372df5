/*
 * Builds fixtures for the row-merge tests from the shared PollingTestSupport pieces (`ownChannel`,
 * `base`, `now`, `ownId`). A watcher is built over `testGroups()` with every cache empty. Test
 * inputs come from `channelIn`, `upload`, `loadOf` and the `seen*` builders. `channelIn` moves the
 * shared channel into a group, `upload` dates snapshots back from `now`, and `loadOf` wraps
 * streams as one channel's load under `chanKey`.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Polling/ChannelLoad.h"
#include "TelvaneCore/Polling/FakeCatalog.h"
#include "TelvaneCore/Polling/PollingTestSupport.h"
#include "TelvaneCore/Watcher/Watcher.h"

// Channels, groups and loads for the row-merge tests. The channel of
// PollingTestSupport ("somechan", id ownId) is filed into the group under test.
namespace telvane::testing {

// Every load built by `loadOf` carries this key, so tests can look up merged rows for the shared
// channel by it.
inline const std::string chanKey = "somechan";

// The id is passed as both of the first two constructor arguments, so a group is known by one
// string throughout the tests.
inline ChannelGroup groupOf(const std::string& id, GroupMode mode, bool alerts = true) {
    return ChannelGroup(id, id, alerts, 1, mode);
}

// The test's groups: "shows", "shorts", "daily" and "quiet" (live, alerts off).
inline std::vector<ChannelGroup> testGroups() {
    // Besides the groups named above, "quietdaily" is a daily-uploads group with alerts off, and
    // `ChannelGroup::live()` comes last.
    return {groupOf("shows", GroupMode::shows),
            groupOf("shorts", GroupMode::shorts),
            groupOf("daily", GroupMode::dailyUploads),
            groupOf("quiet", GroupMode::liveStreams, false),
            groupOf("quietdaily", GroupMode::dailyUploads, false),
            ChannelGroup::live()};
}

// Starts from `ownChannel()` and overwrites both group fields. Leaving out `episodesGroupId`
// therefore sets it to nullopt rather than keeping the value `ownChannel` had.
inline FollowedChannel channelIn(const std::string& groupId,
                                 const std::optional<std::string>& episodesGroupId = std::nullopt) {
    FollowedChannel c = ownChannel();
    c.groupId = groupId;
    c.episodesGroupId = episodesGroupId;
    return c;
}

// With no arguments, the watcher follows only the shared channel through a fresh `FakeCatalog`.
// Its snapshots, seen records, live-stream ids and history all start empty, and its clock is
// `now`.
inline std::unique_ptr<Watcher> makeWatcher(const std::vector<FollowedChannel>& channels = {ownChannel()},
                                            std::shared_ptr<CatalogClient> catalog = std::make_shared<FakeCatalog>()) {
    return std::make_unique<Watcher>(channels, std::move(catalog), std::map<std::string, LiveSnapshot>{}, std::nullopt,
                                     testGroups(), std::map<std::string, SeenRecord>{}, LiveStreamIdMemory{},
                                     std::map<std::string, LiveSnapshot>{}, WatchHistory{}, std::nullopt, now);
}

// An upload published `age` seconds ago.
inline LiveSnapshot upload(const std::string& videoId, double age = 600) {
    // With the default age, `publishedAt` is `now - 600`; `upload("v", 0)` would date it exactly
    // at `now`.
    LiveSnapshot s = base(videoId);
    s.channelTitle = "Some Chan";
    s.publishedAt = now - age;
    return s;
}

// The channel is always `ownChannel()`, whatever channel the given streams name.
inline ChannelLoad loadOf(std::vector<LiveSnapshot> streams) {
    ChannelLoad load;
    load.key = chanKey;
    load.streams = std::move(streams);
    load.channel = ownChannel();
    return load;
}

// Only `ids` is set; every other field keeps its default.
inline SeenRecord seenIds(std::vector<std::string> ids) {
    SeenRecord r;
    r.ids = std::move(ids);
    return r;
}

// Only `mark` is set, so the record carries no ids.
inline SeenRecord seenMark(const std::string& mark) {
    SeenRecord r;
    r.mark = mark;
    return r;
}

}  // namespace telvane::testing
