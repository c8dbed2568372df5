#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "TelvaneCore/Player/MemoryPressure.h"
#include "TelvaneCore/Player/MemoryPressureWatch.h"
#include "TelvaneCore/Player/PipScheduler.h"

namespace telvane {

// What the spare's keeper does to the web view itself.
class PipSpareHost {
public:
    virtual ~PipSpareHost() = default;
    // Readies what a build needs without holding a view (the engine's check).
    virtual void prepareSpare() {}
    // Makes the spare and loads the empty page into it; false when no view could be made.
    virtual bool buildSpare() = 0;
    // Loads the page that preconnects to the site into the spare.
    virtual void warmSpare() = 0;
    // Stops the spare's loading, takes its message handler off and lets it go.
    virtual void releaseSpare() = 0;
};

// The one spare player web view kept ready for the next window. It is built
// on the user's intent: some seconds after the tray panel shows or the
// pointer comes onto a toast that offers to play (and after each take, for
// the next window); a toast that only shows warms a spare already held and
// builds none, since most toasts are never clicked and the first view starts
// the web engine for the rest of the run. The spare is warmed while it
// waits, given up when nobody took or warmed it for a few minutes, and when
// memory runs short, after which none is built for five minutes.
// Main thread only.
class PipSpareCycle {
public:
    PipSpareCycle(PipScheduler& scheduler, PipSpareHost& host,
                  std::filesystem::path pressureFile = std::filesystem::path(MemoryPressure::kernelFile));

    // At start-up, once: arms, watches memory pressure and readies the host
    // after the launch delay; builds nothing by itself.
    void start();
    // The user may open a player soon (the tray panel shows, the pointer is
    // on a toast that offers to play): the spare is warmed and kept longer,
    // or one is built soon.
    void warmUp();
    // A toast offers to play: a spare already held is warmed and kept
    // longer; none is built.
    void offerToPlay();
    void arm(double delay);
    // While the user looks at the panel, a build that comes due waits: the
    // web engine's first start takes the main thread for a second or more,
    // and the panel would freeze under the pointer. It runs once the hold ends.
    void holdBuilds(bool held);
    // Whether the window opening now gets the spare; when it does, the host
    // hands its view over and the next one is built after the replace delay.
    [[nodiscard]] bool take();
    // Memory ran short at `now`.
    void dropForPressure(Date now);
    // Nothing held, nothing pending (also at quit).
    void drop();

    bool armed() const { return armed_; }
    bool hasSpare() const { return hasSpare_; }
    bool buildPending() const { return buildWork_.pending(); }
    // A build came due during a hold and waits for its end.
    bool buildHeld() const { return dueWhileHeld_; }
    // A spare is held and goes when nobody takes or warms it in time.
    bool idleDropPending() const { return idleWork_.pending(); }
    std::optional<Date> droppedForPressureAt() const { return droppedForPressureAt_; }
    // Whether the kernel's pressure is read (none where it is not offered).
    bool watchesPressure() const { return pressure_ && pressure_->watching(); }

private:
    void build();
    void keepFor(double seconds);
    void dropUnused();
    void watchMemoryPressure();

    PipScheduler& scheduler_;
    PipSpareHost& host_;
    std::filesystem::path pressureFile_;
    bool armed_ = false;
    bool hasSpare_ = false;
    bool held_ = false;
    bool dueWhileHeld_ = false;
    PipWorkItem buildWork_;
    PipWorkItem prepareWork_;
    PipWorkItem idleWork_;
    std::optional<Date> droppedForPressureAt_;
    std::unique_ptr<MemoryPressureWatch> pressure_;
};

}  // namespace telvane
