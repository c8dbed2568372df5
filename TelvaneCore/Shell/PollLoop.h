#pragma once

#include <optional>

namespace telvane {

// The bookkeeping of the application's poll loop: one tick at a time, a
// forced request that arrives during a tick remembered and run after it,
// and how far a timer-driven tick may stagger its channel loads.
struct PollLoop {
    // What became of one request for a tick.
    enum class Admission { run, remembered, dropped };

    bool ticking = false;
    bool pendingForce = false;
    // The delay of the timer armed last (also an offline retry); never cleared.
    std::optional<double> armedDelay;

    // While a tick runs a forced request is remembered (once, however many
    // come) and an unforced one is dropped.
    Admission admit(bool forceDiscover);
    // After a tick: whether one forced tick follows; the mark is taken.
    bool takePendingForce();

    // 0 for a forced tick and for the first one; otherwise the armed delay
    // less 20 s, within 0 to 10 s.
    double spread(bool forceDiscover) const;
};

}  // namespace telvane
