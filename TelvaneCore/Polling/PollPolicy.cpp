/*
 * Timing rules for polling: how long to wait before the next check of a stream or the next tick,
 * and whether discovery, reconciling and rescans are due. Hashes of channel keys and tick start
 * times spread channels and ticks over fixed, repeatable offsets. hasElapsed underlies the should-
 * checks.
 */
#include "TelvaneCore/Polling/PollPolicy.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "TelvaneCore/Model/PhaseRule.h"
#include "TelvaneCore/Polling/ScheduleWake.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

std::uint64_t fnv1a64(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char ch : bytes) {
        hash ^= static_cast<unsigned char>(ch);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// Lowercased first, so keys that differ only in case hash alike.
std::uint64_t stableHash(std::string_view text) { return fnv1a64(text::lowercased(text)); }

namespace PollPolicy {

namespace {

// Whole seconds since 1970 as an unsigned number; dates before 1970 or not
// finite (never produced) seed as 0, dates past the range as its top.
std::uint64_t unixSeed(Date date) {
    const double seconds = std::trunc(date.unixSeconds());
    if (!(seconds > 0)) return 0;
    constexpr double top = 18446744073709549568.0;  // largest double below 2^64
    if (seconds >= top) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(seconds);
}

double discoveryInterval(bool alertsEnabled) { return alertsEnabled ? alertingDiscoverInterval : discoverInterval; }

}  // namespace

bool hasElapsed(double interval, Date since, Date now) {
    const double elapsed = now - since;
    // A negative elapsed time (clock set back) counts as elapsed, so a check is not held off until
    // the clock catches up.
    return elapsed < 0 || elapsed >= interval;
}

// Example: 5 s gives 1 s, 300 s gives 30 s, 1000 s gives 60 s.
double tolerance(double delay) { return std::min(std::max(delay * 0.1, 1.0), 60.0); }

double reportedDelay(double delay) { return std::min(std::max(std::ceil(delay), 1.0), longestDelay); }

// A due time more than longestDelay ahead is treated as due, like a past one.
bool isDue(Date due, Date now) { return now >= due || due - now > longestDelay; }

double dailyUploadDelay(std::string_view channelKey) {
    // Adds 0 to 30 whole minutes chosen by the key's hash.
    return dailyUploadMinInterval + 60.0 * static_cast<double>(stableHash(channelKey) % 31);
}

double tickJitter(std::uint64_t seed) {
    const auto steps = static_cast<std::uint64_t>(tickJitterSpan * 10);
    // Tenths of a second in [0, tickJitterSpan), picked from the hash of the seed's decimal text.
    return static_cast<double>(stableHash(std::to_string(seed)) % steps) / 10.0;
}

double nextTickDelay(std::span<const double> rowIntervals, Date startedAt, Date now) {
    double base = discoverInterval;
    bool any = false;
    double smallest = 0;
    for (const double interval : rowIntervals) {
        if (std::isnan(interval)) continue;
        smallest = any ? std::min(smallest, interval) : interval;
        any = true;
    }
    // Example: intervals 45, NaN and 20 give 20, which is then clamped into [tickFloor,
    // discoverInterval]; with no interval, discoverInterval is used.
    if (any) base = std::clamp(smallest, tickFloor, discoverInterval);
    const double jitter = tickJitter(unixSeed(startedAt));
    // A clock set back during the tick must not postpone the next one by the
    // size of the jump: a negative duration counts as none.
    const double elapsed = now - startedAt;
    const double took = elapsed > 0 ? elapsed : 0;
    return std::max(base + jitter - took, tickFloor);
}

double spreadWindow(double tickInterval) {
    if (std::isnan(tickInterval)) return 0;
    return std::max(std::min(tickInterval - spreadMargin, maxSpreadWindow), 0.0);
}

double spreadOffset(std::string_view channelKey, double window) {
    if (!(window > 0)) return 0;
    // Windows are at most 10 s; the cap only keeps the conversion defined.
    const double slotCount = std::min(std::max(window * 10, 1.0), 1e15);
    const auto slots = static_cast<std::uint64_t>(slotCount);
    // Example: window 2.5 gives 25 slots and an offset of 0.0 to 2.4 s on a tenth-second grid.
    return static_cast<double>(stableHash(channelKey) % slots) / 10.0;
}

double nextDelay(StreamPhase phase, std::optional<Date> scheduledStart, Date now, bool hasVideoId, bool alertsEnabled) {
    if (phase == StreamPhase::live) return liveInterval;
    // An upcoming stream without a start time is polled as if it started now.
    if (phase == StreamPhase::upcoming && hasVideoId) return ScheduleWake::pollDelay(scheduledStart.value_or(now), now);
    return discoveryInterval(alertsEnabled);
}

bool shouldDiscover(const LiveSnapshot& snapshot, std::optional<Date> lastDiscover, Date now, bool force,
                    bool alertsEnabled) {
    if (force) return true;
    if (lastDiscover && !hasElapsed(discoveryInterval(alertsEnabled), *lastDiscover, now)) return false;
    // Without a video id, discovery is due whenever the rate limit allows; with one, only once the
    // stream is offline or ended.
    if (!snapshot.videoId) return true;
    const StreamPhase phase = classify(snapshot, now);
    return phase == StreamPhase::offline || phase == StreamPhase::ended;
}

bool shouldReconcileOffline(std::optional<Date> lastReconcile, Date now, bool force, double interval) {
    return force || !lastReconcile || hasElapsed(interval, *lastReconcile, now);
}

bool shouldRescanConcurrent(std::optional<Date> lastRescan, Date now) {
    return !lastRescan || hasElapsed(concurrentRescanInterval, *lastRescan, now);
}

bool shouldPageDiscover(std::optional<Date> lastPageDiscover, Date now, bool force, bool probeFailed) {
    if (force) return true;
    // A page discovery that never ran starts only after a probe failure, which also switches to
    // pageFallbackInterval.
    if (!lastPageDiscover) return probeFailed;
    return hasElapsed(probeFailed ? pageFallbackInterval : pageDiscoverInterval, *lastPageDiscover, now);
}

}  // namespace PollPolicy

}  // namespace telvane
