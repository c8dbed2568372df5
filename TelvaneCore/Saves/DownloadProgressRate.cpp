#include "TelvaneCore/Saves/DownloadProgressRate.h"

#include <cmath>

namespace telvane {

bool DownloadProgressRate::shouldPublish(std::optional<double> previous, std::optional<Date> lastPublishedAt,
                                         double next, Date now) {
    if (!std::isfinite(next)) return false;
    if (!previous) return next > -1;
    if (!(next > *previous)) return false;
    if (next >= 1 || !lastPublishedAt) return true;
    // A hair under the step, so 0.10 -> 0.11 is not lost to rounding.
    return next - *previous >= minimumStep - 1e-9 && now - *lastPublishedAt >= minimumInterval;
}

}  // namespace telvane
