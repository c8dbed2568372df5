/*
 * Tracks whether the pointer is over the window and over the picker, and keeps one linger item on
 * the scheduler. Every hide goes through lingerEnded, which starts the linger again while the
 * pointer is still within the frame.
 */
#include "TelvaneCore/Player/PipChromeHover.h"

#include "TelvaneCore/Player/PipChromeBar.h"

namespace telvane {

void PipChromeHover::pointerEntered() {
    inside_ = true;
    // Cancelling here keeps a linger armed before this entry from hiding the chrome.
    linger_.cancel();
    host_.setChromeShown(true);
    host_.tellPageHover(true);
}

void PipChromeHover::pointerLeft() {
    inside_ = false;
    // The page keeps its hover while the pointer is over the picker.
    if (!overPicker_) host_.tellPageHover(false);
    scheduleHide();
    host_.hideVolumeDisplay();
}

void PipChromeHover::windowShown() {
    if (!inside_ && !overPicker_) scheduleHide();
}

void PipChromeHover::pickerLeft() {
    overPicker_ = false;
    if (!inside_) scheduleHide();
}

void PipChromeHover::scheduleHide() {
    linger_.arm(scheduler_, PipChromeMotion::lingerSeconds, [this] { lingerEnded(); });
}

void PipChromeHover::lingerEnded() {
    if (inside_ || overPicker_) return;
    if (host_.pointerWithinFrame()) {
        // Waits a full linger again rather than polling.
        scheduleHide();
        return;
    }
    host_.setChromeShown(false);
    host_.tellPageHover(false);
}

PipChromeViews PipChromeViews::of(const Inputs& in) {
    return {
        .bar = in.shown,
        .arrows = in.shown && !in.failure && in.pageCount > 1,
        .like = in.shown && !in.likeHidden,
        .liveChip = in.shown && in.chipHasFrame && in.chipWanted,
    };
}

}  // namespace telvane
