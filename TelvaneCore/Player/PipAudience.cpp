/*
 * Keeps a window's audience figures current from partial readings, and times its refreshes with
 * jitter.
 */
#include "TelvaneCore/Player/PipAudience.h"

#include <algorithm>

namespace telvane {

PipAudience PipAudience::updated(const AudienceReading& reading) const {
    PipAudience next = *this;
    if (reading.viewers) {
        // A viewers reading of any other kind clears watching; when there is no viewers reading at
        // all, watching is kept.
        next.watching = reading.viewers->kind == AudienceReading::Viewers::Kind::watching
                            ? std::optional(reading.viewers->count)
                            : std::nullopt;
    }
    if (reading.subscribers) next.subscribers = reading.subscribers;
    if (reading.likes) next.likes = reading.likes;
    return next;
}

double PipAudience::secondsUntilRefresh(std::optional<Date> lastRefresh, Date now, double interval) {
    if (!lastRefresh) return 0;
    // Example: with an interval of 15, a refresh 4 s ago leaves 11, and one 20 s ago leaves 0.
    return std::max(interval - (now - *lastRefresh), 0.0);
}

double PipAudience::jitteredRefreshSeconds(double unit) {
    // Not a number counts as the bottom of the range.
    const double u = unit > 0 ? std::min(unit, 1.0) : 0.0;
    // A unit of 0.5 gives 15 s. A unit of 1, or any value above it, gives 15 × 1.15 = 17.25 s.
    return refreshSeconds * (1 - refreshJitter + 2 * refreshJitter * u);
}

}  // namespace telvane
