#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "TelvaneCore/Player/PipProcessUsage.h"
#include "TelvaneCore/Player/ProcessTree.h"

namespace telvane {

// One reading after another of the program and the processes it started
// (the web engine's renderers among them): processor time since the last
// reading as a percent of one core, resident memory, and how busy the GPU
// is. The list of processes is built again after a reading that finds it
// five seconds old; a process adds processor time from its second reading
// on. Not thread-safe: one owner samples it.
class ProcessUsageProbe {
public:
    static constexpr std::uint64_t refreshNanos = 5'000'000'000;

    explicit ProcessUsageProbe(ProcessTree tree = ProcessTree(), std::filesystem::path root = "/");

    // A reading at `nowNanos` of a monotonic clock.
    PipProcessUsage sample(std::uint64_t nowNanos);
    // A reading timed by `clock` (monotonic nanoseconds), asked just before
    // the processes' counters are read: the walk of /proc that lists them,
    // slow on a busy machine, is not taken as time they had to run.
    PipProcessUsage sample(const std::function<std::uint64_t()>& clock);
    // Back to a new probe's state: the next reading has no processor share.
    void reset();

    const std::vector<int>& processes() const { return pids_; }

    // The busiest GPU under <root>/sys/class/drm ("card*/device/gpu_busy_percent",
    // which amdgpu and some others give); nothing when none says.
    [[nodiscard]] static std::optional<double> gpuBusyPercent(const std::filesystem::path& root);

private:
    void listProcesses(std::uint64_t nowNanos);

    ProcessTree tree_;
    std::filesystem::path root_;
    std::map<int, std::uint64_t> previous_;
    std::optional<std::uint64_t> previousWall_;
    std::vector<int> pids_;
    std::optional<std::uint64_t> pidsRefreshed_;
};

}  // namespace telvane
