/*
 * Turns the Retry-After of a 429 answer into a hold on its host and tells whether a host is still
 * held. holdSeconds reads the value as delay seconds or as an HTTP date. recordTooManyRequests
 * stores `now` plus that hold in `until_` under the mutex and only ever lengthens a hold that
 * stands. heldUntil reads the hold back and erases it once it has run out or lies implausibly far
 * ahead.
 */
#include "TelvaneCore/Catalog/RetryAfterLatch.h"

#include <algorithm>
#include <cmath>

#include <curl/curl.h>

#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

namespace {

bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool hasLetter(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

}  // namespace

double RetryAfterLatch::holdSeconds(const std::optional<std::string>& retryAfter, Date now) {
    if (!retryAfter) return defaultHold;
    const std::string value = text::trimmed(*retryAfter);
    if (allDigits(value)) {
        // Too many digits for a number is a very long wait, not a garbled one.
        const auto seconds = text::wholeNumber(value);
        // For example "120" gives 120, while "7200" is capped to maximumHold, 3600.
        return seconds ? std::min(static_cast<double>(*seconds), maximumHold) : maximumHold;
    }
    // An HTTP date, in any of its three forms; libcurl reads them all.
    if (!hasLetter(value)) return defaultHold;
    const time_t date = curl_getdate(value.c_str(), nullptr);
    // curl_getdate gives -1 when it cannot read the date.
    if (date == -1) return defaultHold;
    const double ahead = Date::fromUnix(static_cast<double>(date)) - now;
    // A date already past gives a negative difference, clamped to 0, which recordTooManyRequests
    // takes as no hold.
    return std::clamp(ahead, 0.0, maximumHold);
}

void RetryAfterLatch::recordTooManyRequests(const std::string& host, const std::optional<std::string>& retryAfter,
                                            Date now) {
    const double seconds = holdSeconds(retryAfter, now);
    // Written as a negation so that NaN is refused along with zero.
    if (!(seconds > 0)) return;
    const Date wanted = now + seconds;
    std::lock_guard lock(mutex_);
    const auto it = until_.find(host);
    // A stored end more than maximumHold ahead (the clock went back) does not count as standing,
    // so it is overwritten below.
    const bool standing = it != until_.end() && it->second > now && it->second - now <= maximumHold;
    // A shorter answer never shortens a hold that already stands.
    if (standing && it->second >= wanted) return;
    until_[host] = wanted;
    // Only a new hold is logged; lengthening a standing one, say from 100 to 300 seconds ahead, is
    // silent.
    if (standing) return;
    TelLog::network().notice("rate limit: {} answered 429 — requests to it held for {} s", host,
                             static_cast<long>(std::lround(seconds)));
}

std::optional<Date> RetryAfterLatch::heldUntil(const std::string& host, Date now) {
    std::lock_guard lock(mutex_);
    const auto it = until_.find(host);
    if (it == until_.end()) return std::nullopt;
    const double left = it->second - now;
    if (left > 0 && left <= maximumHold) return it->second;
    // Holds that ended, or lie too far ahead, are erased here as they are read.
    until_.erase(it);
    return std::nullopt;
}

}  // namespace telvane
