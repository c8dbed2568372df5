#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include <asio/thread_pool.hpp>

#include "TelvaneCore/Catalog/CatalogClient.h"
#include "TelvaneCore/Catalog/LiveStatusBatch.h"
#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Polling/LoadEvidence.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/SharedValue.h"

namespace telvane {

// What one channel task of a tick returns for the watcher to merge.
struct ChannelLoad {
    std::string key;
    std::vector<LiveSnapshot> streams;  // never empty from loadChannel
    std::optional<Date> discovered;
    std::optional<Date> pageDiscovered;
    bool probeFailed = false;
    FollowedChannel channel;
    std::optional<LiveSnapshot> upload;
    bool uploadAsked = false;
    std::optional<std::vector<LiveSnapshot>> broadcasts;
    bool broadcastsAnswered = false;
    std::set<std::string> readIds;
    std::set<std::string> undatable;
    bool reconciled = false;
    bool confirmed = false;
    bool playerAnswered = false;
    LiveTabStrikeChange liveTabStrikes = LiveTabStrikeChange::unchanged();
    LiveTabAnswer liveTab = LiveTabAnswer::notAsked();
    std::set<std::string> apiEnded;
    bool rescanned = false;
    // Something of the channel was read from the site: a discovery, a fresh
    // answer about a stream, a readable live tab. Unreadable answers read nothing.
    bool read = false;

    bool operator==(const ChannelLoad&) const = default;
};

// The arguments of one live channel's load, as the channel task computes them.
struct ChannelLoadRequest {
    FollowedChannel channel;
    LiveSnapshot snapshot;
    std::vector<LiveSnapshot> knownStreams;
    std::optional<Date> lastDiscover;
    Date now;
    bool force = false;
    bool alertsEnabled = true;
    bool pageDiscover = false;
    bool reconcile = false;
    LiveTabStrikeChange::Counts strikes;
    std::optional<Date> lastReadableLiveAnswer;
    // The tick's batch and undatable ids, shared by every channel's request.
    SharedValue<std::optional<LiveStatusBatch>> batch;
    bool rescan = false;
    bool backstop = false;
    SharedValue<std::set<std::string>> undatableIds;
};

// One live channel's load: a discovery, or a refresh of the known streams
// with its strike, rescan and backstop passes, then the offline reconcile.
// Never fails: catalog failures fold into the result. Blocks; nested
// re-reads run on `pool` (the caller may itself run on it).
ChannelLoad loadChannel(asio::thread_pool& pool, CatalogClient& catalog, const ChannelLoadRequest& request);

// Names a video or carries any of the three stream dates.
bool holdsStream(const LiveSnapshot& snapshot);

LiveTabStrikeChange nextStrikeCounts(const LiveTabStrikeChange::Counts& current, bool channelAnswered,
                                     const std::set<std::string>& answeredIds, const LiveTabStrikeChange& computed);

}  // namespace telvane
