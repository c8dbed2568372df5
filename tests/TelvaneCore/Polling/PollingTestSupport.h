/*
 * Builds LiveSnapshot fixtures around one fixed clock value and one followed channel, so the
 * polling tests can state expectations as offsets from now. Each builder adds to the one before
 * it: base sets only ids, liveStream adds a start, endedStream adds an end, upcomingStream adds a
 * schedule and undatedStream adds an upcomingSince stamp.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane::testing {

inline const Date now = Date::fromUnix(1769882400);  // 2026-01-31T18:00:00Z
inline const std::string ownId = "UCaaaaaaaaaaaaaaaaaaaaaa";
inline const std::string otherId = "UCbbbbbbbbbbbbbbbbbbbbbb";

// ownChannel carries ownId, so snapshots built with the default channelId count as its own;
// channelWithoutId gives no id to match against.
inline FollowedChannel ownChannel() { return FollowedChannel("somechan", ownId, std::string("Some Chan")); }
inline FollowedChannel channelWithoutId() { return FollowedChannel("somechan"); }

inline LiveSnapshot base(const std::string& videoId, const std::string& channelId = ownId) {
    // With only ids and no dates, a base snapshot reads as offline.
    LiveSnapshot s{"somechan"};
    s.channelId = channelId;
    s.videoId = videoId;
    return s;
}
inline LiveSnapshot liveStream(const std::string& videoId, const std::string& channelId = ownId) {
    LiveSnapshot s = base(videoId, channelId);
    s.actualStart = now - 600;
    return s;
}
// Scheduled `offset` seconds from now (negative: overdue).
inline LiveSnapshot upcomingStream(const std::string& videoId, double offset = 3600,
                                   const std::string& channelId = ownId) {
    LiveSnapshot s = base(videoId, channelId);
    s.scheduledStart = now + offset;
    return s;
}
// An ended stream keeps the start from liveStream, so it started 600 s ago and ended 60 s ago.
inline LiveSnapshot endedStream(const std::string& videoId, const std::string& channelId = ownId) {
    LiveSnapshot s = liveStream(videoId, channelId);
    s.actualEnd = now - 60;
    return s;
}
// Listed without a real date: waiting since `since` seconds ago.
inline LiveSnapshot undatedStream(const std::string& videoId, double since = 60) {
    // The schedule 3600 s ahead stays, but the upcomingSince stamp makes the polling code treat
    // the stream as listed without a real date.
    LiveSnapshot s = upcomingStream(videoId, 3600);
    s.upcomingSince = now - since;
    return s;
}

inline std::vector<std::string> videoIds(const std::vector<LiveSnapshot>& streams) {
    std::vector<std::string> ids;
    // "-" marks a snapshot without a video id, so it still shows up in compared lists.
    for (const auto& s : streams) ids.push_back(s.videoId.value_or("-"));
    return ids;
}

}  // namespace telvane::testing
