#include "TelvaneCore/Player/PipScheduler.h"

#include <utility>

namespace telvane {

void PipWorkItem::arm(PipScheduler& scheduler, double seconds, std::function<void()> work) {
    cancel();
    scheduler_ = &scheduler;
    // The token is cleared before the work runs, so the work may arm it again.
    token_ = scheduler.after(seconds, [this, work = std::move(work)] {
        token_ = 0;
        work();
    });
}

void PipWorkItem::cancel() {
    if (token_ != 0 && scheduler_ != nullptr) scheduler_->cancel(token_);
    token_ = 0;
}

}  // namespace telvane
