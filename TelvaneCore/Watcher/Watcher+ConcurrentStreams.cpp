/*
 * Fills in a channel's list of simultaneous live streams when the polled list holds fewer live
 * entries than the channel has shown before. Per channel key, highWaterLive keeps the most live
 * streams seen, and enumeratedFor keeps the leading video already looked up. A lead video is
 * therefore enumerated once, until the live count drops. The free live-tab listing comes first; it
 * is taken from the load when the load already asked for it. The catalog's own enumeration runs
 * only when that listing shows fewer live streams than the poll. Both catalog calls run with the
 * watcher's lock released.
 */
#include <algorithm>
#include <map>

#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Model/StreamChoice.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneCore/Watcher/Watcher.h"

namespace telvane {

namespace {

// Counts the entries that classify as live at now, as an int so it compares directly with the
// stored high-water count.
int liveCount(const std::vector<LiveSnapshot>& streams, Date now) {
    return static_cast<int>(std::count_if(
        streams.begin(), streams.end(), [&](const LiveSnapshot& s) { return classify(s, now) == StreamPhase::live; }));
}

// Runs a catalog request with the watcher's lock released; the lock is held
// again on return. The client is the one the watcher holds when asking.
template <class Request>
auto withoutLock(std::unique_lock<std::mutex>& lock, std::shared_ptr<CatalogClient> catalog, Request request)
    -> decltype(request(*catalog)) {
    // With no client, nothing is asked and the lock is left untouched; the request's result type
    // must be an optional for this return to compile.
    if (!catalog) return std::nullopt;
    // Only a lock that was held is let go, so only a lock that was let go is taken again.
    const bool held = lock.owns_lock();
    if (held) lock.unlock();
    auto answer = request(*catalog);
    if (held) lock.lock();
    return answer;
}

}  // namespace

std::vector<LiveSnapshot> Watcher::completeConcurrentStreams(std::unique_lock<std::mutex>& lock,
                                                             std::vector<LiveSnapshot> streams,
                                                             const FollowedChannel& channel, const ChannelLoad* load,
                                                             Date now) {
    const std::string key = ChannelKey::normalize(channel.handle);
    const LiveSnapshot best = bestSnapshot(streams, now);
    const int known = liveCount(streams, now);

    int expected = 0;
    if (const auto it = state_.highWaterLive.find(key); it != state_.highWaterLive.end()) expected = it->second;
    // Fewer live than before: look again for the current leading video.
    if (known < expected) state_.enumeratedFor.erase(key);
    expected = std::max(expected, known);
    state_.highWaterLive.insert_or_assign(key, expected);

    if (!best.videoId || classify(best, now) != StreamPhase::live) return streams;
    // With a high water of 3 or more, a look is due while fewer than that many are live; below 3,
    // it is due whenever fewer than 2 are live. Expected 3 with 2 known looks; expected 2 with 2
    // known does not.
    const bool needed = expected >= 3 ? known < expected : known < 2;
    if (!needed) return streams;
    // A lead video already enumerated for this key is not enumerated again until the key is
    // erased, by a drop in the live count or a tick cut short.
    if (const auto it = state_.enumeratedFor.find(key);
        it != state_.enumeratedFor.end() && it->second == *best.videoId) {
        return streams;
    }
    state_.enumeratedFor.insert_or_assign(key, *best.videoId);

    // Polled streams keep their order first, then found streams with new video ids are appended;
    // entries without an id are dropped from both. The high water is reset to the merged, bounded
    // list's live count, which can lower it.
    const auto merge = [&](const std::vector<LiveSnapshot>& found) {
        std::map<std::string, LiveSnapshot> byId;
        std::vector<std::string> order;
        for (const auto& s : streams) {
            if (s.videoId && byId.try_emplace(*s.videoId, s).second) order.push_back(*s.videoId);
        }
        for (const auto& t : compactPollStreams(found, now)) {
            if (!t.videoId || byId.contains(*t.videoId)) continue;
            // A stream the Data API called ended is not brought back.
            if (load != nullptr && load->apiEnded.contains(*t.videoId)) continue;
            byId.emplace(*t.videoId, t);
            order.push_back(*t.videoId);
        }
        std::vector<LiveSnapshot> merged;
        merged.reserve(order.size());
        for (const auto& id : order) merged.push_back(byId.at(id));
        merged = boundedStreams(std::move(merged), now);
        state_.highWaterLive.insert_or_assign(key, liveCount(merged, now));
        return merged;
    };

    // A look the tick's deadline cut short was not made: the next tick looks again.
    const auto unlessCut = [&](bool answered) {
        if (!answered && tickStop_.stop_requested()) state_.enumeratedFor.erase(key);
    };
    std::optional<std::vector<LiveSnapshot>> fromTab;
    if (load == nullptr || !load->liveTab.wasAsked()) {
        fromTab = withoutLock(lock, boundTo(state_.catalog, tickStop_),
                              [&](CatalogClient& catalog) { return catalog.enumerateLiveStreamsFree(channel); });
        unlessCut(fromTab.has_value());
    } else {
        fromTab = load->liveTab.streams();
    }
    // The tab listing is merged alone when it shows at least as many live streams as the poll did;
    // otherwise the enumeration, which is given the polled streams, is tried.
    if (fromTab && liveCount(*fromTab, now) >= known) return merge(*fromTab);

    auto found = withoutLock(lock, boundTo(state_.catalog, tickStop_),
                             [&](CatalogClient& catalog) { return catalog.enumerateLiveStreams(channel, streams); });
    unlessCut(found.has_value());
    // When the enumeration gives no answer, the tab listing is merged anyway, even with fewer live
    // streams.
    if (!found) found = std::move(fromTab);
    if (!found || found->empty()) return streams;
    return merge(*found);
}

}  // namespace telvane
