/*
 * Drives one window's recovery from media errors. An unsupported source first gets a one-time
 * waiver of the codec reject list. Otherwise PlaybackRecovery gives a step, and a delayed reload
 * is armed with H.264 forced; when the steps run out, the decoder failure shows. The two flags are
 * references into the window's decode state, and installed keeps the web view's scripts and decode
 * note in step with them.
 */
#include "TelvaneCore/Player/PipMediaRecovery.h"

#include <variant>

#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

void PipMediaRecovery::recoverFromMediaError(std::int64_t code, const std::string& text) {
    const auto& log = TelLog::player();
    // Code 4 with a list to waive reloads at once and records no attempt. A second code 4 takes
    // the counted path, since the waiver holds until resetRecovery.
    if (code == unsupportedSource && waiveCodecRejects()) {
        log.error("media error {} with a codec reject list installed \u2014 taking the list off and reloading once",
                  code);
        reloadForRecovery();
        return;
    }
    // record counts this error at the scheduler's time; any result other than a Step means the
    // attempts are spent.
    const auto decision = recovery_.record(scheduler_.now());
    if (const auto* step = std::get_if<PlaybackRecovery::Step>(&decision)) {
        log.error("media decode error {} ({}) \u2014 reload {}/{} in {:f}s, quality capped at {}", code, text,
                  step->attempt, PlaybackRecovery::maxAttempts, step->delay, step->quality);
        forceH264();
        // reloadForRecovery cancels this item first, so a direct reload drops any timed reload
        // still pending.
        reload_.arm(scheduler_, step->delay, [this] { reloadForRecovery(); });
        return;
    }
    // Cancelled before the card, since a queued reload would clear the card.
    reload_.cancel();
    log.error("media decode error {} \u2014 {} reloads did not fix it; giving up", code, PlaybackRecovery::maxAttempts);
    host_.showFailure(PlaybackFailure::decoder);
}

void PipMediaRecovery::resetRecovery() {
    reload_.cancel();
    recovery_.reset();
    restoreCodecRejects();
}

bool PipMediaRecovery::waiveCodecRejects() {
    if (!host_.holdsScripts() || rejectsWaived_) return false;
    // Nothing to take off.
    if (host_.standardRejects().empty()) return false;
    rejectsWaived_ = true;
    // The waived set replaces a forced H.264 set, so its flag is cleared.
    forcedH264_ = false;
    installed(PlayerPageLoader::ScriptSet::waived);
    return true;
}

void PipMediaRecovery::forceH264() {
    if (!host_.holdsScripts() || forcedH264_) return;
    forcedH264_ = true;
    installed(PlayerPageLoader::ScriptSet::forcedH264);
}

void PipMediaRecovery::restoreCodecRejects() {
    // With neither flag set, nothing is installed.
    if (!host_.holdsScripts() || (!forcedH264_ && !rejectsWaived_)) return;
    forcedH264_ = false;
    rejectsWaived_ = false;
    installed(PlayerPageLoader::ScriptSet::standard);
}

void PipMediaRecovery::installed(PlayerPageLoader::ScriptSet set) {
    host_.installScriptSet(set);
    host_.refreshDecodeNote();
}

void PipMediaRecovery::reloadForRecovery() {
    reload_.cancel();
    host_.startSwapCover();
    host_.reloadPage();
}

}  // namespace telvane
