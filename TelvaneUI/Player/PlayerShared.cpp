/*
 * Chooses the scheduler a player window's timers run on.
 */
#include "TelvaneUI/Player/PlayerShared.h"

#include "TelvaneUI/Support/QtPipScheduler.h"

namespace telvane {

std::unique_ptr<PipScheduler> PlayerShared::schedulerOr(std::unique_ptr<PipScheduler> given) const {
    if (given) return given;
    if (makeScheduler) return makeScheduler();
    // Last resort: a Qt scheduler that reads the shared clock.
    return std::make_unique<QtPipScheduler>(clock);
}

}  // namespace telvane
