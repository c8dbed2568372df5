#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Player/PipProcessUsage.h"

namespace telvane {

namespace fs = std::filesystem;

// Reads this process's processor time and resident memory from the proc
// file system under `root` ("self/stat", "self/statm"), or another process's
// ("<pid>/stat", "<pid>/statm").
class ProcessUsageReader {
public:
    explicit ProcessUsageReader(fs::path root = "/proc");
    // Clock ticks per second and page size given, for reading other machines' numbers.
    ProcessUsageReader(fs::path root, std::uint64_t ticksPerSecond, std::uint64_t pageSize);

    // The same reader pointed at the process `pid` under its root.
    [[nodiscard]] ProcessUsageReader ofProcess(int pid) const;
    const fs::path& root() const { return root_; }

    // User plus system time in nanoseconds; nothing when unreadable.
    [[nodiscard]] std::optional<std::uint64_t> cpuNanos() const;
    [[nodiscard]] std::optional<std::uint64_t> memoryBytes() const;
    // Processor time paired with the caller's monotonic reading.
    [[nodiscard]] std::optional<PipProcessUsage::Sample> sample(std::uint64_t wallNanos) const;
    // The parent's process id; nothing when unreadable.
    [[nodiscard]] std::optional<int> parentPid() const;

private:
    // The fields of "stat" after the command name, from the state on.
    [[nodiscard]] std::optional<std::vector<std::string>> statFields() const;

    fs::path root_;
    std::string process_ = "self";
    std::uint64_t ticksPerSecond_;
    std::uint64_t pageSize_;
};

}  // namespace telvane
