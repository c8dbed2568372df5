#pragma once

#include <optional>

#include "TelvaneCore/Support/Date.h"

namespace telvane {

// How often a save's progress is published: progress only grows, by at least
// a step and after at least an interval, except that the first value and the
// end always go out.
namespace DownloadProgressRate {

inline constexpr double minimumInterval = 0.25;  // seconds
inline constexpr double minimumStep = 0.01;

bool shouldPublish(std::optional<double> previous, std::optional<Date> lastPublishedAt, double next, Date now);

}  // namespace DownloadProgressRate

}  // namespace telvane
