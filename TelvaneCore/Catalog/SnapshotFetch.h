#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <asio/thread_pool.hpp>

#include "TelvaneCore/Catalog/CatalogClient.h"
#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Model/LiveSnapshot.h"

namespace telvane {

// One video to re-read and the caller's position to find its answer again.
struct SnapshotFetchItem {
    int position = 0;
    std::string videoId;
};

using SnapshotFetch = std::function<std::optional<LiveSnapshot>(const std::string& videoId)>;

// Every re-read caller allows this many requests in flight.
inline constexpr int snapshotFetchWidth = 4;

// Fetches the items, started in order and at most `maxConcurrent` (at least
// one) in flight, on `pool` and the calling thread. Present answers land in
// `results` by position as they arrive, so a later answer of a repeated
// position wins; absent answers leave no entry.
void mapSnapshotsConcurrently(asio::thread_pool& pool, const std::vector<SnapshotFetchItem>& items,
                              const SnapshotFetch& fetch, int maxConcurrent, std::map<int, LiveSnapshot>& results);

// The per-video step of the re-reading callers: the catalog's refresh, a
// failure counting as no answer.
SnapshotFetch refreshFetch(CatalogClient& catalog, const FollowedChannel& channel);

// Re-reads the items through `catalog`: one item directly, two or more
// through mapSnapshotsConcurrently at the usual width.
std::map<int, LiveSnapshot> refreshSnapshots(asio::thread_pool& pool, CatalogClient& catalog,
                                             const FollowedChannel& channel,
                                             const std::vector<SnapshotFetchItem>& items);

}  // namespace telvane
