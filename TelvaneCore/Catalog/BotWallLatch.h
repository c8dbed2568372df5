#pragma once

#include <mutex>
#include <optional>

#include "TelvaneCore/Support/Date.h"

namespace telvane {

// Remembers that the site answered a player request with its sign-in wall.
// While the wall stands the per-video refresh fan-out is held, with one
// fan-out let through every reprobeInterval to see whether the wall is gone.
// Shared by every channel load of a tick, so every operation is atomic.
class BotWallLatch {
public:
    static constexpr double reprobeInterval = 600;

    void recordWalled(Date now);
    void recordAnswer(Date now);
    // True while the fan-out is to be held. The caller that gets false after a
    // window has passed is the re-probe; it stamps the next window.
    [[nodiscard]] bool holdsFanOut(Date now);

private:
    std::mutex mutex_;
    std::optional<Date> walledSince_;
    std::optional<Date> lastAsked_;
};

}  // namespace telvane
