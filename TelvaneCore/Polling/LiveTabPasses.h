#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <asio/thread_pool.hpp>

#include "TelvaneCore/Catalog/CatalogClient.h"
#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Polling/LoadEvidence.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// Streams a pass adds, their ids, and the undatable ids extended.
struct LiveTabAdditions {
    std::vector<LiveSnapshot> added;
    std::set<std::string> addedIds;
    std::set<std::string> undatableIds;

    bool operator==(const LiveTabAdditions&) const = default;
};

struct BackstopResult {
    std::vector<LiveSnapshot> streams;
    LoadEvidence evidence;

    bool operator==(const BackstopResult&) const = default;
};

// The live tab of one load, read at most once: a pass that finds it not yet
// asked reads it and records the answer for the passes after it.
[[nodiscard]] const std::optional<std::vector<LiveSnapshot>>& liveTabRows(LiveTabAnswer& liveTab,
                                                                          CatalogClient& catalog,
                                                                          const FollowedChannel& channel);

// Adds the channel's streams the live tab lists that the load does not hold.
LiveTabAdditions addLiveTabStreams(asio::thread_pool& pool, LiveTabAnswer& liveTab,
                                   const std::set<std::string>& knownIds, const std::set<std::string>& undatableIds,
                                   CatalogClient& catalog, const FollowedChannel& channel, Date now);

// The new rows of the tab that belong to the channel: live ones at once,
// upcoming ones once verified, dated and not stale.
LiveTabAdditions refreshUpcomingStep(asio::thread_pool& pool, const std::vector<LiveSnapshot>& rows,
                                     const std::set<std::string>& knownIds, const std::set<std::string>& undatableIds,
                                     CatalogClient& catalog, const FollowedChannel& channel, Date now);

// Puts every live stream of the channel that a probe discovery reports into
// the list, replacing the entry of the same video.
BackstopResult scheduleBackstop(const std::vector<LiveSnapshot>& streams, const std::set<std::string>& skipIds,
                                CatalogClient& catalog, const FollowedChannel& channel, Date now);

// For a channel that looks offline: the tab's verified streams when the tab
// shows something upcoming or live; none otherwise. Undated streams the site
// could not be asked about stay as the tab listed them, noted in
// `keptUnanswered` (see checkUpcomingStreams).
[[nodiscard]] std::optional<std::vector<LiveSnapshot>> reconcileOffline(
    asio::thread_pool& pool, LiveTabAnswer& liveTab, const std::set<std::string>& skipIds,
    const std::set<std::string>& undatableIds, CatalogClient& catalog, const FollowedChannel& channel, Date now,
    std::set<std::string>* keptUnanswered = nullptr);

// The stream is the channel's own: a well-formed channel id on both sides, equal.
bool belongsToChannel(const LiveSnapshot& stream, const FollowedChannel& channel);

}  // namespace telvane
