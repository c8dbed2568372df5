#pragma once

#include <cstdint>
#include <optional>

namespace telvane {

// The process's own load, as the statistics overlay shows it.
struct PipProcessUsage {
    std::optional<double> cpuPercent;  // of one core: several busy cores exceed 100
    std::optional<std::uint64_t> memoryBytes;
    std::optional<double> gpuPercent;

    // Processor time and a monotonic clock, read at the same moment.
    struct Sample {
        std::uint64_t cpuNanos = 0;
        std::uint64_t wallNanos = 0;
        bool operator==(const Sample&) const = default;
    };

    bool isEmpty() const { return !cpuPercent && !memoryBytes && !gpuPercent; }
    // Not clamped; nothing when the wall clock did not advance or processor time went back.
    [[nodiscard]] static std::optional<double> cpuPercentBetween(const Sample& from, const Sample& to);

    bool operator==(const PipProcessUsage&) const = default;
};

}  // namespace telvane
