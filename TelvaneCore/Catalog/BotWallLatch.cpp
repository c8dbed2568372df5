/*
 * Keeps the bot-wall state under one mutex. A walled answer starts the hold and stamps the probe
 * time. A player answer clears both. holdsFanOut lets one caller through in each reprobe window.
 */
#include "TelvaneCore/Catalog/BotWallLatch.h"

#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

// Every walled answer restamps lastAsked_, so a re-probe that meets the wall again restarts the
// window; only the first one logs.
void BotWallLatch::recordWalled(Date now) {
    std::lock_guard lock(mutex_);
    lastAsked_ = now;
    if (walledSince_) return;
    walledSince_ = now;
    TelLog::catalog().notice(
        "bot wall: latched — per-video refresh stops until a player answer comes back; the live "
        "tab decides");
}

void BotWallLatch::recordAnswer(Date) {
    std::lock_guard lock(mutex_);
    if (!walledSince_) return;
    walledSince_.reset();
    lastAsked_.reset();
    TelLog::catalog().notice("bot wall: lifted — a player answer came back; per-video refresh resumes");
}

bool BotWallLatch::holdsFanOut(Date now) {
    std::lock_guard lock(mutex_);
    if (!walledSince_) return false;
    if (lastAsked_) {
        // Example: a last ask at 1000 and now at 1300 gives 300, under 600, so the fan-out is
        // held; at 1700 it gives 700, so this caller probes and restamps.
        const double elapsed = now - *lastAsked_;
        if (elapsed >= 0 && elapsed < reprobeInterval) return true;
    }
    // A window has passed (or the clock went back): this caller re-probes.
    lastAsked_ = now;
    return false;
}

}  // namespace telvane
