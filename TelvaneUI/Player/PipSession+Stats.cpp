#include "TelvaneUI/Player/PipSession.h"

#include <QWindow>

#include "TelvaneUI/Player/PlayerWindow.h"

namespace telvane {

void PipSession::attachStatsOverlay() {
    if (!state_.showsStats() || statsOverlay_ || !window_ || torn()) return;
    QPointer<PipSession> self(this);
    statsOverlay_ = std::make_unique<PipStatsOverlay>();
    // The shelf's statistics pill reads the overlay: it follows each change at once.
    statsOverlay_->onChange = [self] {
        if (!self) return;
        self->refreshShelf();
        emit self->statsChanged();
    };
    refreshDecodeNote();
    if (usageSampler_) return;
    usageSampler_ = std::make_unique<ProcessUsageSampler>(ProcessUsageProbe(), shared_.usageClock);
    // A window out of sight samples nothing; Linux tells no finer occlusion than exposure.
    usageSampler_->shouldSample = [self] { return self && self->playerWindowVisible(); };
    usageSampler_->start([self](const PipProcessUsage& usage) {
        if (self) self->receiveUsage(usage);
    });
}

void PipSession::dropStatsOverlay() {
    statsOverlay_.reset();
    if (usageSampler_) usageSampler_->stop();
    usageSampler_.reset();
}

void PipSession::receiveUsage(const PipProcessUsage& usage) {
    if (statsOverlay_) statsOverlay_->receiveUsage(usage);
}

}  // namespace telvane
