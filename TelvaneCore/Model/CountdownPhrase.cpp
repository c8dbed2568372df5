/*
 * Turns the seconds until a start into a short countdown phrase, rounding down at every step.
 */
#include "TelvaneCore/Model/CountdownPhrase.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace telvane {

std::string countdownPhrase(Date start, Date now) {
    const double d = start - now;
    // The negated test also sends NaN to "starting soon".
    if (!(d > 0)) return "starting soon";
    // Far-off (or absurd) starts are held to a range that converts safely.
    const long long s = static_cast<long long>(std::floor(std::min(d, 1e15)));
    // A fraction such as 0.4 s floors to 0 and is shown as "in 1s".
    if (s < 60) return fmt::format("in {}s", std::max(s, 1LL));
    if (s < 120) return "in 1 min";
    if (s < 3600) return fmt::format("in {} min", s / 60);
    if (s < 86400) {
        // Example: 7500 s is 2 h with 300 s left over, giving "in 2h 5m".
        const long long minutes = (s % 3600) / 60;
        if (minutes == 0) return fmt::format("in {}h", s / 3600);
        return fmt::format("in {}h {}m", s / 3600, minutes);
    }
    if (s < 172800) return "in 1 day";
    // Example: 200000 s is 2 whole days, giving "in 2 days".
    return fmt::format("in {} days", s / 86400);
}

}  // namespace telvane
