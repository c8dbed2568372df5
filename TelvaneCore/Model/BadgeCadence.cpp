/*
 * Works out how long a clock can sleep before any relative-time label for the given start times
 * changes. It takes the soonest change over all starts, adds a small slack, and caps the result at
 * `slowest`.
 */
#include "TelvaneCore/Model/BadgeCadence.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace telvane::BadgeCadence {

double secondsUntilChange(const std::vector<Date>& starts, Date now) {
    if (starts.empty()) return slowest;
    double soonest = std::numeric_limits<double>::infinity();
    for (const Date start : starts) {
        const double d = start.secondsSinceReferenceDate - now.secondsSinceReferenceDate;
        double value = 0;
        if (d > 0) {
            // Seconds while under a minute ahead, minutes beyond.
            const double whole = std::trunc(d);
            const double step = whole < 60 ? 1 : 60;
            // For example, d = 125.4 gives 5.4 s to the next whole minute, and d = 42.7 gives 0.7
            // s to the next second.
            value = d - step * std::trunc(whole / step);
        } else {
            // For a start already passed, d = -30 gives 30 s, d = -90 gives 30 s, and d = 0 gives
            // 60 s.
            value = d + (std::trunc(-d / 60) + 1) * 60;
        }
        soonest = std::min(soonest, value);
    }
    return std::min(soonest + landingSlack, slowest);
}

}  // namespace telvane::BadgeCadence
