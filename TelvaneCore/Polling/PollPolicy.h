#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// FNV-1a, 64 bits, over the bytes as given.
std::uint64_t fnv1a64(std::string_view bytes);

// FNV-1a, 64 bits, of the text after full Unicode lower-casing in the root
// locale: the same number for a channel on every run and every machine.
std::uint64_t stableHash(std::string_view text);

// How often each followed channel is looked at and how the poll loop is
// paced. All durations are seconds.
namespace PollPolicy {

inline constexpr double discoverInterval = 1800;
inline constexpr double alertingDiscoverInterval = 120;
inline constexpr double liveInterval = 120;
inline constexpr double farUpcomingInterval = 900;
inline constexpr double midUpcomingInterval = 300;
inline constexpr double nearUpcomingInterval = 60;
inline constexpr double imminentInterval = 15;
inline constexpr double offlineRetryInterval = 60;
inline constexpr double confirmationGap = 600;
inline constexpr double longestDelay = 3600;
inline constexpr double dailyUploadMinInterval = 1800;
inline constexpr double dailyUploadMaxInterval = 3600;
inline constexpr double tickJitterSpan = 8;
inline constexpr double tickFloor = 15;
inline constexpr double maxSpreadWindow = 10;
inline constexpr double spreadMargin = 20;
inline constexpr double farUpcomingThreshold = 7200;
inline constexpr double midUpcomingThreshold = 1800;
inline constexpr double pageDiscoverInterval = 86400;
inline constexpr double probeReconcileInterval = 1800;
inline constexpr double quietReconcileInterval = 14400;
inline constexpr double concurrentRescanInterval = 900;
inline constexpr double pageFallbackInterval = 600;

// At least `interval` since `since`; a `since` after `now` (the clock was
// set back) counts as elapsed, so nothing waits for the clock to catch up.
bool hasElapsed(double interval, Date since, Date now);

// The poll timer's tolerance: a tenth of the delay, within 1 to 60 s.
double tolerance(double delay);

// Rounded up to whole seconds, within 1 to `longestDelay`.
double reportedDelay(double delay);

// Reached, or implausibly far ahead (the clock went back).
bool isDue(Date due, Date now);

// 1800 to 3600 s in whole minutes, fixed per channel key.
double dailyUploadDelay(std::string_view channelKey);

// 0.0 to 7.9 s in steps of 0.1.
double tickJitter(std::uint64_t seed);

// The delay before the next tick: the smallest row interval (15 to 1800 s,
// 1800 s without rows) plus the jitter of the tick's start, less the time
// the tick took, never below `tickFloor`.
double nextTickDelay(std::span<const double> rowIntervals, Date startedAt, Date now);

// How far a tick may stagger its channel loads: 0 to 10 s.
double spreadWindow(double tickInterval);

// A channel's fixed wait inside a tick, in steps of 0.1 s below `window`.
double spreadOffset(std::string_view channelKey, double window);

// The delay a row reports until its channel is polled again.
double nextDelay(StreamPhase phase, std::optional<Date> scheduledStart, Date now, bool hasVideoId, bool alertsEnabled);

bool shouldDiscover(const LiveSnapshot& snapshot, std::optional<Date> lastDiscover, Date now, bool force,
                    bool alertsEnabled);
bool shouldReconcileOffline(std::optional<Date> lastReconcile, Date now, bool force, double interval);
bool shouldRescanConcurrent(std::optional<Date> lastRescan, Date now);
bool shouldPageDiscover(std::optional<Date> lastPageDiscover, Date now, bool force, bool probeFailed);

}  // namespace PollPolicy

}  // namespace telvane
