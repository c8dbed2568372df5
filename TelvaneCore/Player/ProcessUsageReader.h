#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "TelvaneCore/Player/PipProcessUsage.h"

namespace telvane {

namespace fs = std::filesystem;

// Reads this process's processor time and resident memory from the proc
// file system under `root` ("self/stat", "self/statm").
class ProcessUsageReader {
public:
    explicit ProcessUsageReader(fs::path root = "/proc");
    // Clock ticks per second and page size given, for reading other machines' numbers.
    ProcessUsageReader(fs::path root, std::uint64_t ticksPerSecond, std::uint64_t pageSize);

    // User plus system time in nanoseconds; nothing when unreadable.
    [[nodiscard]] std::optional<std::uint64_t> cpuNanos() const;
    [[nodiscard]] std::optional<std::uint64_t> memoryBytes() const;
    // Processor time paired with the caller's monotonic reading.
    [[nodiscard]] std::optional<PipProcessUsage::Sample> sample(std::uint64_t wallNanos) const;

private:
    fs::path root_;
    std::uint64_t ticksPerSecond_;
    std::uint64_t pageSize_;
};

}  // namespace telvane
