/*
 * Turns a window's current values into a preference record and hands on what changed since the
 * last one. The hand-on happens either after the debounce that schedule arms or at once through
 * flush.
 */
#include "TelvaneCore/Player/PipPrefsSaver.h"

#include "TelvaneCore/Player/PipChromeBar.h"

namespace telvane {

PipPrefs PipPrefsSaver::record(const Window& w) {
    std::optional<PipRect> frame;
    if (!w.pinned && w.frame) frame = w.restoreFrame ? w.restoreFrame : w.frame;
    return PipPrefs(w.volume, w.pinned, frame, w.chatOpen, w.chatWidth, w.playbackRate, w.quality, w.qualityChosen,
                    w.audioOnly, w.resumeVideoId, w.resumeSeconds);
}

void PipPrefsSaver::schedule() {
    work_.arm(scheduler_, PipChromeMotion::prefsDebounceSeconds, [this] { snapshot(); });
}

void PipPrefsSaver::snapshot() {
    PipPrefs current = record(window_());
    const PipPrefsDelta delta = PipPrefsDelta::between(lastSubmitted_, current, scheduler_.now());
    // Stored before the callback runs, so the next delta is measured from this record whatever the
    // callback does.
    lastSubmitted_ = std::move(current);
    if (!delta.isEmpty() && onPrefsChanged) onPrefsChanged(delta);
}

void PipPrefsSaver::flush() {
    work_.cancel();
    snapshot();
}

}  // namespace telvane
