#include "TelvaneCore/Player/ProcessUsageProbe.h"

#include <algorithm>
#include <system_error>

#include "TelvaneCore/Support/FileIO.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane {

namespace fs = std::filesystem;

ProcessUsageProbe::ProcessUsageProbe(ProcessTree tree, fs::path root)
    : tree_(std::move(tree)), root_(std::move(root)) {}

void ProcessUsageProbe::reset() {
    previous_.clear();
    previousWall_.reset();
    pids_.clear();
    pidsRefreshed_.reset();
}

PipProcessUsage ProcessUsageProbe::sample(std::uint64_t nowNanos) {
    return sample([nowNanos] { return nowNanos; });
}

void ProcessUsageProbe::listProcesses(std::uint64_t nowNanos) {
    pids_ = {tree_.root()};
    std::ranges::copy(tree_.descendants(), std::back_inserter(pids_));
    pidsRefreshed_ = nowNanos;
    std::erase_if(previous_, [&](const auto& entry) { return std::ranges::find(pids_, entry.first) == pids_.end(); });
}

PipProcessUsage ProcessUsageProbe::sample(const std::function<std::uint64_t()>& clock) {
    // Without a list there is nothing to read: it is made first, and the
    // reading is timed once it is made.
    const bool unlisted = pids_.empty();
    if (unlisted) listProcesses(0);
    const std::uint64_t nowNanos = clock();
    if (unlisted) pidsRefreshed_ = nowNanos;

    std::map<int, std::uint64_t> current;
    std::uint64_t memory = 0;
    bool read = false;
    for (const int pid : pids_) {
        const ProcessUsageReader process = tree_.reader().ofProcess(pid);
        const auto cpu = process.cpuNanos();
        if (!cpu) continue;  // gone since the list was built
        current[pid] = *cpu;
        memory += process.memoryBytes().value_or(0);
        read = true;
    }
    std::uint64_t delta = 0;
    for (const auto& [pid, cpu] : current) {
        // A new process, or a reused id whose time went back, adds nothing yet.
        const auto before = previous_.find(pid);
        if (before != previous_.end() && before->second <= cpu) delta += cpu - before->second;
    }
    const auto oldWall = previousWall_;
    previous_ = std::move(current);
    previousWall_ = nowNanos;

    PipProcessUsage usage;
    if (read && oldWall && *oldWall < nowNanos)
        usage.cpuPercent = static_cast<double>(delta) * 100.0 / static_cast<double>(nowNanos - *oldWall);
    if (read) usage.memoryBytes = memory;
    usage.gpuPercent = gpuBusyPercent(root_);
    // The list is made again after the reading, for the next: a process
    // found now is first read then.
    if (nowNanos - *pidsRefreshed_ >= refreshNanos || nowNanos < *pidsRefreshed_) listProcesses(nowNanos);
    return usage;
}

std::optional<double> ProcessUsageProbe::gpuBusyPercent(const fs::path& root) {
    std::optional<double> busiest;
    std::error_code ec;
    for (fs::directory_iterator it(root / "sys/class/drm", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // "card0", not its connectors ("card0-HDMI-A-1").
        if (!name.starts_with("card") || name.find('-') != std::string::npos) continue;
        const auto bytes = readFileBytes(it->path() / "device/gpu_busy_percent", 64);
        if (!bytes) continue;
        const auto value = text::wholeNumber(text::trimmed(*bytes));
        if (!value || *value < 0) continue;
        const double percent = static_cast<double>(*value);
        if (!busiest || percent > *busiest) busiest = percent;
    }
    return busiest;
}

}  // namespace telvane
