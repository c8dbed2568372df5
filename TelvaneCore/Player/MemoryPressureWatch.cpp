/*
 * Polls a memory pressure file on the scheduler. start takes a first reading and, only if one
 * reads, arms the repeating poll. Each poll compares the new reading with the previous one over
 * the seconds between them, and calls onShort with the poll time when MemoryPressure::wasShort
 * says memory ran short.
 */
#include "TelvaneCore/Player/MemoryPressureWatch.h"

namespace telvane {

MemoryPressureWatch::MemoryPressureWatch(PipScheduler& scheduler, std::filesystem::path file,
                                         std::function<void(Date)> onShort)
    : scheduler_(scheduler), file_(std::move(file)), onShort_(std::move(onShort)) {}

bool MemoryPressureWatch::start() {
    if (watching()) return true;
    last_ = MemoryPressure::read(file_);
    if (!last_) return false;
    lastAt_ = scheduler_.now();
    next_.arm(scheduler_, MemoryPressure::pollSeconds, [this] { poll(); });
    return true;
}

void MemoryPressureWatch::poll() {
    const Date now = scheduler_.now();
    // Re-armed before reading, so a failed read below still leaves the next poll scheduled.
    next_.arm(scheduler_, MemoryPressure::pollSeconds, [this] { poll(); });
    // A reading that fails once (a busy kernel) is skipped, not the end of the watch.
    auto reading = MemoryPressure::read(file_);
    if (!reading) return;
    const bool wasShort = last_ && MemoryPressure::wasShort(*last_, *reading, now - lastAt_);
    last_ = std::move(reading);
    lastAt_ = now;
    if (wasShort && onShort_) onShort_(now);
}

}  // namespace telvane
