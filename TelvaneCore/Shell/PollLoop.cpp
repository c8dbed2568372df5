/*
 * Implements PollLoop's admission of tick requests, the hand-off of a remembered forced request,
 * and the stagger window for timer ticks.
 */
#include "TelvaneCore/Shell/PollLoop.h"

#include "TelvaneCore/Polling/PollPolicy.h"

namespace telvane {

PollLoop::Admission PollLoop::admit(bool forceDiscover) {
    if (!ticking) return Admission::run;
    if (!forceDiscover) return Admission::dropped;
    pendingForce = true;
    return Admission::remembered;
}

bool PollLoop::takePendingForce() {
    const bool pending = pendingForce;
    pendingForce = false;
    return pending;
}

double PollLoop::spread(bool forceDiscover) const {
    // No armed delay yet means the first tick, which loads every channel at once.
    if (forceDiscover || !armedDelay) return 0;
    return PollPolicy::spreadWindow(*armedDelay);
}

}  // namespace telvane
