/*
 * Decides when one window's applied ceiling changes: each call folds in the dropped-frame report
 * and takes a fresh verdict, lowering at once and raising only after a dwell and a cooldown.
 */
#include "TelvaneCore/Player/PipDecode+Governor.h"

#include <algorithm>
#include <cmath>

namespace telvane::PipDecode {

namespace {

// Less than `span` seconds after `since`; a clock that went back counts as passed.
bool within(Date since, Date now, double span) {
    const double elapsed = now - since;
    return elapsed >= 0 && elapsed < span;
}

}  // namespace

void Governor::takeDroppedReport(const Inputs& inputs, Date now) {
    if (!inputs.dropped) return;
    const auto& report = *inputs.dropped;
    // Reports over too few frames or with no finite ratio are ignored; a ratio between the two
    // thresholds leaves the rung where it is.
    if (report.frames < droppedMinimumFrames || !std::isfinite(report.ratio)) return;
    if (report.ratio <= droppedRecoverRatio) {
        droppedRung = 0;
        lastDroppedStep.reset();
    } else if (report.ratio >= droppedBackoffRatio) {
        if (lastDroppedStep && within(*lastDroppedStep, now, droppedStepCooldown)) return;
        // One rung per cooldown, capped at the maximum, however many bad reports arrive.
        droppedRung = std::min(droppedRung + 1, maxDroppedRung);
        lastDroppedStep = now;
    }
}

Verdict Governor::apply(Verdict verdict, Date now) {
    applied = verdict.level;
    appliedReason = verdict.reason;
    lastChange = now;
    pendingUpLevel.reset();
    pendingUpSince.reset();
    return verdict;
}

std::optional<Verdict> Governor::accept(const Inputs& inputs, Date now) {
    takeDroppedReport(inputs, now);

    // NaN never equals itself, so compare as bits of meaning: both NaN is no change.
    const bool spanChanged = lastSpan && *lastSpan != inputs.windowPixelSpan &&
                             !(std::isnan(*lastSpan) && std::isnan(inputs.windowPixelSpan));
    lastSpan = inputs.windowPixelSpan;

    Verdict v = ceiling(inputs, droppedRung);
    // The first verdict is applied at once, with no dwell.
    if (!applied) return apply(std::move(v), now);
    if (v.level == *applied) {
        pendingUpLevel.reset();
        pendingUpSince.reset();
        return std::nullopt;
    }
    // A lower rank is a lower ceiling, so a drop and any change of window span skip the wait.
    if (spanChanged || rank(v.level) < rank(*applied)) return apply(std::move(v), now);

    if (pendingUpLevel != v.level) {
        pendingUpLevel = v.level;
        pendingUpSince = now;
    }
    // A different raised level restarts the dwell. A raise first seen at 100 with the last change
    // at 110 passes the dwell at 145 but waits out the cooldown until 155.
    if (within(*pendingUpSince, now, upDwell)) return std::nullopt;
    if (lastChange && within(*lastChange, now, upCooldown)) return std::nullopt;
    return apply(std::move(v), now);
}

}  // namespace telvane::PipDecode
