/*
 * Runs a window's close once. `fading_` blocks a second close, `torn_` blocks a second tear-down,
 * and the deadline and the fade's end race to tearDown.
 */
#include "TelvaneCore/Player/PipCloseState.h"

#include <fmt/format.h>

#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

bool PipCloseState::close(bool animated, PipClose::Reason reason) {
    if (torn_ || fading_) return false;
    fading_ = true;
    logClose(reason);
    // These three steps run before either path, so a close with no fade still ends the ramp, saves
    // the settings and reports to the owner.
    host_.endRamp();
    host_.flushPrefs();
    host_.reportClosed(host_.videoId());
    // An animated close of a window with no panel tears down at once.
    if (animated && host_.hasPanel()) {
        bridge_.fadeVolumeOut(PipClose::fadeMilliseconds);  // sent even before "ready"
        deadline_.arm(scheduler_, PipClose::deadlineSeconds, [this] { tearDown(); });
        host_.fadeOutWindow();
    } else {
        tearDown();
    }
    return true;
}

std::string PipCloseState::closeLine(const std::string& videoId, PipClose::Reason reason) {
    return fmt::format("close: {} reason={}", videoId, textOf(reason));
}

void PipCloseState::logClose(PipClose::Reason reason) const {
    TelLog::player().notice("{}", closeLine(host_.videoId(), reason));
}

bool PipCloseState::tearDown() {
    if (torn_) return false;
    torn_ = true;
    // The deadline is cancelled so a fade that finished first leaves nothing pending.
    deadline_.cancel();
    host_.tearDown();
    return true;
}

}  // namespace telvane
