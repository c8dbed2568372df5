#pragma once

#include "TelvaneUI/Shell/Updater.h"

namespace telvane {

// On Linux the distribution's packages update the program: a check finds
// nothing, and nothing is ever downloaded.
class DistributionUpdater : public Updater {
public:
    void start(Callbacks callbacks) override { callbacks_ = std::move(callbacks); }
    bool automaticallyChecks() const override { return false; }
    void setAutomaticallyChecks(bool) override {}
    bool automaticallyDownloads() const override { return false; }
    void setAutomaticallyDownloads(bool) override {}
    std::optional<Date> lastUpdateCheckDate() const override { return lastCheck_; }
    void checkForUpdates() override;

private:
    Callbacks callbacks_;
    std::optional<Date> lastCheck_;
};

}  // namespace telvane
