#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Promo/PromoItem.h"
#include "TelvaneCore/Promo/PromoStore.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/Result.h"

namespace telvane {

// Decides when the feed is fetched (at most once a day; a failed attempt is
// retried after a back-off of minutes that grows with each failure in a row)
// and keeps the cache in memory. It never reaches the
// network itself: the application hands it the fetch. Safe from any thread;
// at most one fetch is in flight.
class PromoRefresher {
public:
    // Fetches a document at an address; any thread.
    using Fetch = std::function<Result<std::string>(const std::string& url)>;

    // Reads the cache file at once; an unreadable one is simply no cache.
    PromoRefresher(PromoStore store, Clock now, Fetch fetch);

    // The cached items (also an empty list), or the built-in list without a cache.
    std::vector<PromoItem> current() const;

    // The new items when a fetch was due and succeeded (an empty list
    // included); nothing otherwise. Blocks while fetching.
    [[nodiscard]] std::optional<std::vector<PromoItem>> refreshIfDue();

private:
    const PromoStore store_;
    const Clock now_;
    const Fetch fetch_;
    mutable std::mutex lock_;  // guards cache_, lastAttempt_ and failures_
    std::optional<PromoCache> cache_;
    std::optional<Date> lastAttempt_;
    int failures_ = 0;  // failed attempts since the last success
};

}  // namespace telvane
