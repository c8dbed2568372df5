#include "TelvaneUI/Shell/DistributionUpdater.h"

namespace telvane {

void DistributionUpdater::checkForUpdates() {
    lastCheck_ = Date::now();
    if (callbacks_.cycleFinished) callbacks_.cycleFinished();
}

}  // namespace telvane
