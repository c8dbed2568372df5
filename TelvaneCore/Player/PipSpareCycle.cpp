/*
 * Keeps at most one spare web view, using three timers: host preparation after launch, a build
 * after a delay, and a drop once the view sits unused for 180 s. Each build request goes through
 * arm, which asks PipSpare::shouldBuild. build waits out a hold, and take and the memory pressure
 * watch pass the spare on or let it go.
 */
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneCore/Player/PipSpareCycle.h"

#include "TelvaneCore/Player/PipSpare.h"

#include <utility>

namespace telvane {

PipSpareCycle::PipSpareCycle(PipScheduler& scheduler, PipSpareHost& host, std::filesystem::path pressureFile)
    : scheduler_(scheduler), host_(host), pressureFile_(std::move(pressureFile)) {}

void PipSpareCycle::start() {
    if (armed_) return;
    armed_ = true;
    watchMemoryPressure();
    prepareWork_.arm(scheduler_, PipSpare::launchDelaySeconds, [this] { host_.prepareSpare(); });
}

void PipSpareCycle::warmUp() {
    if (!armed_) return;
    // Without a spare, warming turns into a build request 4 s out.
    if (!hasSpare_) return arm(PipSpare::replaceDelaySeconds);
    host_.warmSpare();
    // Each warm-up restarts the 180 s idle timer.
    keepFor(PipSpare::idleDropSeconds);
}

void PipSpareCycle::offerToPlay() {
    if (armed_ && hasSpare_) warmUp();
}

void PipSpareCycle::arm(double delay) {
    // Refused when disarmed, when a spare is held, when a build is pending, or within 300 s of a
    // pressure drop.
    if (!PipSpare::shouldBuild(armed_, hasSpare_, buildWork_.pending(), droppedForPressureAt_, scheduler_.now()))
        return;
    buildWork_.arm(scheduler_, delay, [this] { build(); });
}

void PipSpareCycle::holdBuilds(bool held) {
    if (held == held_) return;
    held_ = held;
    // exchange reads and clears the flag, so a build put off by a hold runs once, 1 s after the
    // hold ends.
    if (!held && std::exchange(dueWhileHeld_, false)) arm(PipSpare::afterHoldDelaySeconds);
}

void PipSpareCycle::build() {
    if (!armed_ || hasSpare_) return;
    if (held_) {
        dueWhileHeld_ = true;
        return;
    }
    // A failed build leaves no spare and schedules no retry.
    if (!host_.buildSpare()) return;
    hasSpare_ = true;
    TelLog::player().info("open: spare web view built");
    keepFor(PipSpare::idleDropSeconds);
}

void PipSpareCycle::keepFor(double seconds) {
    idleWork_.arm(scheduler_, seconds, [this] { dropUnused(); });
}

void PipSpareCycle::dropUnused() {
    if (!hasSpare_) return;
    drop();
    TelLog::player().info("open: spare web view dropped unused after {:g} s", PipSpare::idleDropSeconds);
}

bool PipSpareCycle::take() {
    if (!hasSpare_) return false;
    // The window now owns the view, so it is not released, and its idle drop is cancelled.
    hasSpare_ = false;
    idleWork_.cancel();
    arm(PipSpare::replaceDelaySeconds);
    return true;
}

void PipSpareCycle::watchMemoryPressure() {
    if (pressure_) return;
    pressure_ =
        std::make_unique<MemoryPressureWatch>(scheduler_, pressureFile_, [this](Date now) { dropForPressure(now); });
    if (!pressure_->start())
        TelLog::player().info("open: no memory pressure from the kernel; the spare web view is never given up");
}

void PipSpareCycle::dropForPressure(Date now) {
    // The time is kept even when nothing is dropped, so builds stay blocked for 300 s.
    droppedForPressureAt_ = now;
    // With nothing held and no build pending, drop is skipped, and any pending host preparation
    // still runs.
    if (!hasSpare_ && !buildWork_.pending()) return;
    drop();
    TelLog::player().notice("open: spare web view dropped under memory pressure");
}

void PipSpareCycle::drop() {
    // Cancels a deferred build and all three timers before it lets the view go.
    dueWhileHeld_ = false;
    buildWork_.cancel();
    prepareWork_.cancel();
    idleWork_.cancel();
    if (!hasSpare_) return;
    hasSpare_ = false;
    host_.releaseSpare();
}

}  // namespace telvane
