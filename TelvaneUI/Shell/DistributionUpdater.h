#pragma once

#include <QMessageBox>
#include <QPointer>

#include "TelvaneUI/Shell/Updater.h"

namespace telvane {

// On Linux the distribution's packages update the program: a check finds
// nothing and says so in a small window, and nothing is ever downloaded.
class DistributionUpdater : public Updater {
public:
    DistributionUpdater() = default;
    ~DistributionUpdater() override;
    DistributionUpdater(const DistributionUpdater&) = delete;
    DistributionUpdater& operator=(const DistributionUpdater&) = delete;

    void start(Callbacks callbacks) override { callbacks_ = std::move(callbacks); }
    bool automaticallyChecks() const override { return false; }
    void setAutomaticallyChecks(bool) override {}
    bool automaticallyDownloads() const override { return false; }
    void setAutomaticallyDownloads(bool) override {}
    std::optional<Date> lastUpdateCheckDate() const override { return lastCheck_; }
    void checkForUpdates() override;
    bool installsUpdates() const override { return false; }

    // The answer's window while it is open.
    QMessageBox* answer() const { return answer_; }

private:
    void showAnswer();

    Callbacks callbacks_;
    std::optional<Date> lastCheck_;
    QPointer<QMessageBox> answer_;
};

}  // namespace telvane
