#pragma once

#include <vector>

#include "TelvaneCore/Support/Date.h"

namespace telvane {

// When a relative-time text ("in 5 min", "late · 3 min") next changes, so a
// clock showing one can sleep until then instead of ticking every second.
namespace BadgeCadence {

inline constexpr double slowest = 60;
// Lands just after the change rather than just before it.
inline constexpr double landingSlack = 0.02;

// Seconds until the next change of any text counting toward or away from one
// of `starts`; `slowest` without starts and never more.
double secondsUntilChange(const std::vector<Date>& starts, Date now);

}  // namespace BadgeCadence

}  // namespace telvane
