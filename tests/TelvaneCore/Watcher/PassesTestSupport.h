/*
 * Every watcher built here has a null catalog and empty caches, and its clock is pinned to `now`.
 * Its habit calendar is replaced with a UTC one, so calendar reasoning runs in the same zone `now`
 * was built in. The snapshot builders stack on each other. `stream` sets only handle and video id,
 * `liveSince` adds an actual start, `endedAt` adds an actual end on top of that, and `scheduledAt`
 * adds a scheduled start instead.
 */
#pragma once

// Small helpers for the tests of the schedule, habit, event, concurrent-stream
// and editing passes: a watcher holding a given roster and groups, and
// snapshots around a fixed instant.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Model/ChannelGroup.h"
#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/HabitCalendar.h"
#include "TelvaneCore/Watcher/Watcher.h"

namespace telvane::passes {

// Wednesday 2026-01-28, 18:00 UTC.
inline const Date now = fromCivilUTC(2026, 1, 28, 18);

// The catalog argument is nullptr. Tests that need requests answered assign one afterwards through
// `state().catalog`.
inline std::unique_ptr<Watcher> makeWatcher(std::vector<FollowedChannel> channels = {},
                                            std::vector<ChannelGroup> groups = ChannelGroup::defaults()) {
    auto watcher =
        std::make_unique<Watcher>(std::move(channels), nullptr, std::map<std::string, LiveSnapshot>{}, std::nullopt,
                                  std::move(groups), std::map<std::string, SeenRecord>{}, LiveStreamIdMemory{},
                                  std::map<std::string, LiveSnapshot>{}, WatchHistory{}, std::nullopt, now);
    // This is set after construction, so it replaces whatever calendar the constructor set up.
    watcher->state().habitCalendar = HabitCalendar("UTC");
    return watcher;
}

// Without any dates, the snapshot is neither live, scheduled nor ended as far as these builders
// go.
inline LiveSnapshot stream(const std::string& videoId, const std::string& handle = "somechan") {
    LiveSnapshot s;
    s.channelHandle = handle;
    s.videoId = videoId;
    return s;
}
// This is a live stream, since it has a start and no end.
inline LiveSnapshot liveSince(const std::string& videoId, Date started) {
    LiveSnapshot s = stream(videoId);
    s.actualStart = started;
    return s;
}
inline LiveSnapshot scheduledAt(const std::string& videoId, Date start) {
    LiveSnapshot s = stream(videoId);
    s.scheduledStart = start;
    return s;
}
// This calls `liveSince` first, so the ended stream keeps its start date alongside the end.
inline LiveSnapshot endedAt(const std::string& videoId, Date started, Date ended) {
    LiveSnapshot s = liveSince(videoId, started);
    s.actualEnd = ended;
    return s;
}

}  // namespace telvane::passes
