/*
 * Derives processor load as processor time per wall time between two samples, in percent; 2 s of
 * CPU over 1 s of wall time gives 200.
 */
#include "TelvaneCore/Player/PipProcessUsage.h"

namespace telvane {

std::optional<double> PipProcessUsage::cpuPercentBetween(const Sample& from, const Sample& to) {
    if (to.wallNanos <= from.wallNanos || to.cpuNanos < from.cpuNanos) return std::nullopt;
    return static_cast<double>(to.cpuNanos - from.cpuNanos) * 100.0 /
           static_cast<double>(to.wallNanos - from.wallNanos);
}

}  // namespace telvane
