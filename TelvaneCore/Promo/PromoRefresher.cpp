/*
 * Keeps the feed cache in memory and decides when to refresh it. refreshIfDue checks isDue and
 * stamps the attempt under the lock, then fetches and decodes outside it. On success it replaces
 * the cache, clears the failure count and writes the file. On failure it counts one more failure,
 * so the next retry waits longer. current reads the same cache under the lock.
 */
#include "TelvaneCore/Promo/PromoRefresher.h"

#include "TelvaneCore/Store/Persist.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

PromoRefresher::PromoRefresher(PromoStore store, Clock now, Fetch fetch)
    : store_(std::move(store)), now_(std::move(now)), fetch_(std::move(fetch)), cache_(store_.load()) {}

std::vector<PromoItem> PromoRefresher::current() const {
    std::lock_guard guard(lock_);
    if (cache_) return cache_->items;
    return PromoFeed::fallback();
}

std::optional<std::vector<PromoItem>> PromoRefresher::refreshIfDue() {
    const Date t = now_();
    {
        std::lock_guard guard(lock_);
        const std::optional<Date> fetchedAt = cache_ ? std::optional(cache_->fetchedAt) : std::nullopt;
        if (!PromoFeed::isDue(fetchedAt, lastAttempt_, t, failures_)) return std::nullopt;
        // Stamped before fetching, so a second call meanwhile finds nothing due.
        lastAttempt_ = t;
    }
    std::optional<std::vector<PromoItem>> items;
    // A fetch error and a body that does not decode count alike as one failure.
    if (auto bytes = fetch_(std::string(PromoFeed::url))) items = PromoFeed::decode(*bytes);
    if (!items) {
        {
            std::lock_guard guard(lock_);
            ++failures_;
        }
        TelLog::network().notice("promo feed: fetch failed or unreadable; keeping what we had");
        return std::nullopt;
    }
    PromoCache fresh{t, *items};
    {
        std::lock_guard guard(lock_);
        // An empty decoded list replaces the cache too, so current then returns nothing rather
        // than the built-in list.
        cache_ = fresh;
        failures_ = 0;
    }
    // The file is written after the lock is released, from the local copy.
    Persist::write(PromoStore::filename, [&] { return store_.save(fresh); });
    return items;
}

}  // namespace telvane
