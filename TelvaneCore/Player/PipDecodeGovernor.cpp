/*
 * Drives one window's quality cap from events and timers over the shared decode state: a debounced
 * decision runs the governor and pushes or refuses its verdict through the host; a window hidden
 * for 2 s drops to the audio-only level when power or heat is short; a reveal decides again at
 * once, pins a level after 10 s if the picture is still at the audio-only level, and relaxes a
 * held level 5 s after a restore.
 */
#include "TelvaneCore/Player/PipDecodeGovernor.h"

#include <utility>

#include "TelvaneCore/Player/PipPlayback.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

using PipDecode::Reason;

void PipDecodeGovernor::scheduleQualityCap() {
    if (host_ == nullptr || host_->playsSavedCopy()) return;
    qualityCapWork_.arm(scheduler_, PipDecode::qualityDebounceSeconds, [this] { evaluateCap(scheduler_.now()); });
}

void PipDecodeGovernor::evaluateCap(Date now) {
    if (quiet()) return;
    if (decode.buriedLowPower) {
        // While hidden only a drop is looked for; ordinary verdicts wait for the reveal.
        if (decode.buriedDropped) return;
        // A refused drop leaves buriedDropped false, so each later evaluation while hidden tries
        // again.
        if (const auto why = PipDecode::buriedDropReason(host_->decodeInputs())) dropWhileHidden(*why);
        return;
    }
    const auto verdict = decode.governor.accept(host_->decodeInputs(), now);
    // Cleared once the governor has counted it, so one report moves the rung only once.
    decode.lastDropped.reset();
    if (!verdict) return;
    // The governor already counts a refused verdict as applied, so the same level is not offered
    // again until the ceiling changes.
    if (!PipDecode::allowsMidPlayPush(verdict->reason, host_->decodeInputs().thermal, decode.steering)) {
        refuse(verdict->level, verdict->reason);
        return;
    }
    // A fresh verdict supersedes any pending relax or floor check.
    cancelRestore();
    if (!decode.restorePending) {
        host_->pushQuality(verdict->level, verdict->reason, false);
        return;
    }
    decode.restorePending = false;
    const auto before = std::exchange(decode.qualityBeforeDrop, std::nullopt);
    // After a restore the pre-drop level, lowered to the verdict, is pushed with hold, and the
    // verdict's own level is asked for again 5 s later without hold.
    host_->pushQuality(PipPlayback::lowered(before, verdict->level), verdict->reason, true);
    scheduleRestoreRelax(verdict->level, verdict->reason);
}

void PipDecodeGovernor::refuse(const std::string& level, Reason reason) {
    decode.note = PipDecodeNote{level, reason, decode.forcedH264, false};
    host_->refreshDecodeNote();
    if (steeringRefused_ == reason) return;
    steeringRefused_ = reason;
    TelLog::player().notice("steering off: {} would have pushed {}, left at {}", textOf(reason), level,
                            decode.currentLevel().value_or("unknown"));
}

void PipDecodeGovernor::dropWhileHidden(const std::string& why) {
    const std::string tiny(PipPlayback::audioOnlyQuality);
    // Under the restricted steering this is allowed only at critical heat; a refused drop leaves
    // the window playing as it was.
    if (!PipDecode::allowsMidPlayPush(Reason::buried, host_->decodeInputs().thermal, decode.steering)) {
        refuse(tiny, Reason::buried);
        return;
    }
    decode.buriedDropped = true;
    // Remembered so the restore can return to it.
    decode.qualityBeforeDrop = decode.currentLevel();
    TelLog::player().notice("PiP fully occluded \u2014 dropping to low power, audio stays on ({})", why);
    host_->pushQuality(tiny, Reason::buried, false);
}

void PipDecodeGovernor::observeOcclusion() {
    if (host_ == nullptr || !host_->hasPlayerWindow() || observing_) return;
    host_->watchPlayerWindow(true);
    observing_ = true;
}

void PipDecodeGovernor::occlusionChanged() {
    occlusionWork_.cancel();
    if (quiet()) return;
    if (host_->playerWindowVisible()) {
        revealed();
        return;
    }
    // The drop waits 2 s so a brief cover does not trigger it; each change cancels the pending
    // check first.
    occlusionWork_.arm(scheduler_, PipDecode::occlusionDropDelay, [this] { hiddenCheck(); });
}

void PipDecodeGovernor::hiddenCheck() {
    if (quiet() || decode.buriedLowPower || host_->playerWindowVisible()) return;
    cancelRestore();
    // Marked buried even when nothing is short, so later cap evaluations look only for a drop
    // reason instead of pushing ordinary verdicts.
    decode.buriedLowPower = true;
    if (const auto why = PipDecode::buriedDropReason(host_->decodeInputs())) {
        dropWhileHidden(*why);
        return;
    }
    TelLog::player().notice("PiP fully occluded \u2014 keeping quality, audio uninterrupted (nothing is short)");
}

void PipDecodeGovernor::revealed() {
    if (host_ == nullptr || !decode.buriedLowPower) return;
    decode.buriedLowPower = false;
    if (!decode.buriedDropped) {
        TelLog::player().notice("PiP revealed \u2014 nothing to restore");
        return;
    }
    decode.buriedDropped = false;
    TelLog::player().notice("PiP revealed \u2014 restoring quality");
    // A fresh governor has no applied level, so the evaluation below yields a verdict at once
    // instead of waiting out the dwell.
    decode.freshGovernor();
    evaluateCap(scheduler_.now());
    if (quiet()) return;
    // Armed after the evaluation, whose cancelRestore would otherwise cancel it.
    restorePinWork_.arm(scheduler_, PipDecode::restorePinDelay, [this] { floorCheck(); });
}

void PipDecodeGovernor::floorCheck() {
    if (quiet() || decode.buriedLowPower) return;
    const auto before = std::exchange(decode.qualityBeforeDrop, std::nullopt);
    const auto current = decode.currentLevel();
    // Nothing to pin when the picture already left the audio-only level.
    if (!current || *current != PipPlayback::audioOnlyQuality) return;
    const auto& governor = decode.governor;
    if (!governor.applied || !governor.appliedReason) return;
    const std::string level = *governor.applied;
    const Reason reason = *governor.appliedReason;
    const std::string pinned = PipPlayback::lowered(before, level);
    if (pinned == PipPlayback::audioOnlyQuality) return;
    TelLog::player().notice("PiP revealed \u2014 still on the floor after {}s, pinning {}",
                            static_cast<long>(PipDecode::restorePinDelay), pinned);
    // Cleared so the state pushes the pinned level even if it equals its last push.
    decode.applied.reset();
    host_->pushQuality(pinned, reason, true);
    scheduleRestoreRelax(level, reason);
}

void PipDecodeGovernor::scheduleRestoreRelax(std::string level, Reason reason) {
    restoreRelaxWork_.arm(scheduler_, PipDecode::restoreRelaxDelay, [this, level = std::move(level), reason] {
        if (quiet() || decode.buriedLowPower) return;
        // Cleared so the push is not skipped as a repeat of the hold.
        decode.applied.reset();
        host_->pushQuality(level, reason, false);
    });
}

void PipDecodeGovernor::cancelRestore() {
    restoreRelaxWork_.cancel();
    restorePinWork_.cancel();
}

void PipDecodeGovernor::stop() {
    if (observing_ && host_ != nullptr) host_->watchPlayerWindow(false);
    observing_ = false;
    occlusionWork_.cancel();
    // The window is going: a decision due later would find nothing to decide.
    qualityCapWork_.cancel();
}

}  // namespace telvane
