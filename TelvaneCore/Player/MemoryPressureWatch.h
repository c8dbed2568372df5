#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "TelvaneCore/Player/MemoryPressure.h"
#include "TelvaneCore/Player/PipScheduler.h"

namespace telvane {

// Reads the kernel's memory pressure every few seconds on a scheduler and
// tells each reading that finds memory was short since the one before.
// Where the kernel offers no such file it never starts and never tells.
class MemoryPressureWatch {
public:
    MemoryPressureWatch(PipScheduler& scheduler, std::filesystem::path file, std::function<void(Date)> onShort);

    // False, and nothing watched, when the file gives no reading now.
    bool start();
    bool watching() const { return next_.pending(); }

private:
    void poll();

    PipScheduler& scheduler_;
    std::filesystem::path file_;
    std::function<void(Date)> onShort_;
    std::optional<MemoryPressure::Reading> last_;
    Date lastAt_;
    PipWorkItem next_;
};

}  // namespace telvane
