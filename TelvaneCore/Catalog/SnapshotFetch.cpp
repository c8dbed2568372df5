/*
 * Re-reads live snapshots for a list of videos and returns them keyed by the caller's positions.
 * refreshFetch turns the catalog's refresh into the per-video step. refreshSnapshots calls it
 * directly for one item, or through mapSnapshotsConcurrently for several.
 */
#include "TelvaneCore/Catalog/SnapshotFetch.h"

#include "TelvaneCore/Support/BoundedMap.h"

namespace telvane {

void mapSnapshotsConcurrently(asio::thread_pool& pool, const std::vector<SnapshotFetchItem>& items,
                              const SnapshotFetch& fetch, int maxConcurrent, std::map<int, LiveSnapshot>& results) {
    boundedMap<SnapshotFetchItem, std::optional<LiveSnapshot>>(
        pool, items, [&fetch](const SnapshotFetchItem& item) { return fetch(item.videoId); }, maxConcurrent,
        [&](std::size_t index, std::optional<LiveSnapshot> answer) {
            // `index` counts into `items`, so the answer lands under that item's position.
            if (answer) results.insert_or_assign(items[index].position, std::move(*answer));
        });
}

SnapshotFetch refreshFetch(CatalogClient& catalog, const FollowedChannel& channel) {
    // The catalog is captured by reference and must outlive the returned function; the channel is
    // copied.
    return [&catalog, channel](const std::string& videoId) -> std::optional<LiveSnapshot> {
        auto answer = catalog.refresh(videoId, channel);
        if (!answer) return std::nullopt;
        return std::move(*answer);
    };
}

std::map<int, LiveSnapshot> refreshSnapshots(asio::thread_pool& pool, CatalogClient& catalog,
                                             const FollowedChannel& channel,
                                             const std::vector<SnapshotFetchItem>& items) {
    std::map<int, LiveSnapshot> results;
    const SnapshotFetch fetch = refreshFetch(catalog, channel);
    // A single item skips the pool entirely; an empty list makes no request and returns an empty
    // map.
    if (items.size() == 1) {
        if (auto answer = fetch(items.front().videoId)) results.emplace(items.front().position, std::move(*answer));
    } else if (items.size() > 1) {
        mapSnapshotsConcurrently(pool, items, fetch, snapshotFetchWidth, results);
    }
    return results;
}

}  // namespace telvane
