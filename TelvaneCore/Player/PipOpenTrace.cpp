/*
 * Measures an open's elapsed time from its request, and remembers which stages were already marked
 * so that each stage yields its time only once.
 */
#include "TelvaneCore/Player/PipOpenTrace.h"

#include <cmath>

namespace telvane {

std::int64_t PipOpenTrace::elapsedMs(Date at) const {
    const double ms = std::round((at - requestedAt) * 1000);
    if (!(ms > 0)) return 0;  // also a time that is not a number
    constexpr double most = 9.0e18;
    // Clamped below the int64 limit so that the cast cannot overflow.
    return ms >= most ? static_cast<std::int64_t>(most) : static_cast<std::int64_t>(ms);
}

std::optional<std::int64_t> PipOpenTrace::mark(Stage stage, Date at) {
    if (!marked_.insert(stage).second) return std::nullopt;
    return elapsedMs(at);
}

}  // namespace telvane
