#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "TelvaneCore/Support/Date.h"

namespace telvane {

// Remembers which hosts answered 429 (too many requests) and holds every
// further request to such a host until the time its Retry-After gave, at
// most maximumHold ahead; an answer without a readable Retry-After holds for
// defaultHold. Hosts are URLTarget keys ("scheme://host:port"). Shared by
// every request of a catalog, so every operation is atomic.
class RetryAfterLatch {
public:
    static constexpr double maximumHold = 3600;
    static constexpr double defaultHold = 300;

    // How long a Retry-After value received at `now` asks for: delay seconds
    // or an HTTP date, capped at maximumHold; defaultHold when absent or
    // unreadable; 0 for a time already past.
    static double holdSeconds(const std::optional<std::string>& retryAfter, Date now);

    void recordTooManyRequests(const std::string& host, const std::optional<std::string>& retryAfter, Date now);
    // The end of the hold on `host`, while one stands at `now`. A hold that
    // lies further ahead than maximumHold (the clock went back) is dropped.
    [[nodiscard]] std::optional<Date> heldUntil(const std::string& host, Date now);

private:
    std::mutex mutex_;
    std::map<std::string, Date> until_;
};

}  // namespace telvane
