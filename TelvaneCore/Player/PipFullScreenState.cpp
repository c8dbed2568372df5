/*
 * Drives one window through windowed, entering, full and exiting, moving it between its saved
 * frame and the chosen screen's frame. Every move bumps generation_ and records landingTarget_.
 * land acts only for the current generation, so a stale animation end or backstop does nothing,
 * and land completes the phase change. Entering starts desktop watching and the idle-pointer
 * check; finishExit and dropForClose stop them and clear the frames. An action deferred by a
 * chrome button runs once the exit has landed.
 */
#include "TelvaneCore/Player/PipFullScreenState.h"

#include <cmath>

#include <utility>

#include "TelvaneCore/Player/PipWindowPolicy.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {

namespace {

// A backstop for a move whose completion never comes.
constexpr double landingBackstopSeconds = PipFullScreen::seconds + 0.1;

long wholePoints(double value) { return std::lround(value); }

}  // namespace

std::vector<Rect> PipFullScreenState::screenFrames() const {
    return screensProvider ? screensProvider() : host_.platformScreenFrames();
}

bool PipFullScreenState::appActive() const {
    return appActiveProvider ? appActiveProvider() : host_.platformAppActive();
}

// Order matters: a non-toggle key, or a text field holding focus, returns false so the key goes
// on. A repeat, a missing panel or a closing window swallows the key without acting. Windowed and
// exiting both enter, so the key reverses an exit mid-move.
bool PipFullScreenState::handleKey(const PipInputAdapter::KeyInput& key, bool isRepeat, bool textHasFocus) {
    if (!PipFullScreen::isToggle(key.keyCode, key.shift, key.command, key.option, key.control)) return false;
    if (textHasFocus) return false;
    if (isRepeat || !host_.hasPanel() || host_.tornOrClosing()) return true;
    if (phase_ == Phase::entering || phase_ == Phase::full) {
        exit(ExitReason::key, true);
    } else {
        enter();
    }
    return true;
}

void PipFullScreenState::enter() {
    if (!host_.hasPanel()) return;
    // Entering again during an exit drops any chrome action that was waiting for that exit.
    afterExit_ = nullptr;
    // Only from windowed is a screen chosen and the current frame saved. Entering from exiting
    // keeps the saved frame and the screen already filled.
    if (phase_ == Phase::windowed) {
        const Rect window = host_.panelFrame();
        const auto target = PipFullScreen::targetFrame(window, screenFrames());
        if (!target) return;
        restoreFrame_ = window;
        filling_ = *target;
        watching_ = true;
        host_.watchDesktop(true);
        armPointerCheck();
    }
    if (!filling_) return;
    phase_ = Phase::entering;
    refreshWindow();
    TelLog::player().notice("full screen: enter (key) {} filling {}x{}, pinned={}, chat={}", host_.videoId(),
                            wholePoints(filling_->width), wholePoints(filling_->height), host_.pinned(),
                            host_.hasChatWindow());
    moveTo(*filling_, true);
}

void PipFullScreenState::exit(ExitReason reason, bool animated) {
    // With no saved frame there is nowhere to return to, so the call is ignored.
    if (phase_ == Phase::windowed || !restoreFrame_) return;
    phase_ = Phase::exiting;
    TelLog::player().notice("full screen: exit ({}) {} back to {}x{}", textOf(reason), host_.videoId(),
                            wholePoints(restoreFrame_->width), wholePoints(restoreFrame_->height));
    moveTo(*restoreFrame_, animated);
}

bool PipFullScreenState::deferUntilExited(std::function<void()> action) {
    if (phase_ == Phase::windowed) return false;
    afterExit_ = std::move(action);
    // While already exiting, the running exit is reused and only the stored action is replaced, so
    // the last of several presses wins.
    if (phase_ != Phase::exiting) exit(ExitReason::chrome, true);
    return true;
}

void PipFullScreenState::moveTo(const Rect& frame, bool animated) {
    if (!host_.hasPanel()) return;
    // A new generation per move makes land ignore the completion and backstop of any earlier move.
    const int generation = ++generation_;
    landingTarget_ = frame;
    if (animated && !host_.reducesMotion()) {
        // The animation's completion holds only a weak pointer to self_, which dies with this
        // object, so a late completion after destruction does nothing.
        std::weak_ptr<PipFullScreenState*> weak = self_;
        host_.animatePanelFrame(frame, [weak, generation] {
            if (const auto self = weak.lock()) (*self)->land(generation);
        });
        // Both the completion and the backstop call land. Whichever comes first lands; the other
        // finds landingTarget_ empty and returns.
        backstop_.arm(scheduler_, landingBackstopSeconds, [this, generation] { land(generation); });
        return;
    }
    // Without animation, or when the user reduces motion, the frame is set at once and the move
    // lands within this same call.
    host_.setPanelFrame(frame);
    land(generation);
}

void PipFullScreenState::land(int generation) {
    if (generation != generation_ || host_.tornOrClosing() || !landingTarget_) return;
    if (!host_.hasPanel()) return;
    // Taking the target clears it, so a second landing for the same generation stops at the check
    // above.
    const Rect target = *std::exchange(landingTarget_, std::nullopt);
    backstop_.cancel();
    // Snaps the window onto the target in case the animation ended somewhere else.
    if (host_.panelFrame() != target) host_.setPanelFrame(target);
    if (phase_ == Phase::entering) {
        phase_ = Phase::full;
    } else if (phase_ == Phase::exiting) {
        finishExit();
    }
}

void PipFullScreenState::finishExit() {
    if (!host_.hasPanel()) return;
    // The phase and watchers are reset before showWindowed and the deferred action run, so the
    // action sees a windowed state. exchange empties afterExit_ first, so the action runs once
    // even if it enters again.
    phase_ = Phase::windowed;
    stopWatching();
    restoreFrame_.reset();
    filling_.reset();
    host_.showWindowed();
    if (auto action = std::exchange(afterExit_, nullptr)) action();
}

void PipFullScreenState::refreshWindow() {
    if (phase_ == Phase::windowed || !host_.hasPanel()) return;
    const int level = PipFullScreen::stackingLevel(host_.pinned(), appActive());
    // Level above normal means on top, which happens while pinned or while the program is active.
    host_.showFilling(level > PipWindowPolicy::normalLevel);
}

void PipFullScreenState::dropForClose() {
    if (phase_ == Phase::windowed) return;
    TelLog::player().notice("full screen: exit (close) {}", host_.videoId());
    // Bumping the generation turns any move in flight into a no-op landing; the window is not
    // moved back.
    ++generation_;
    phase_ = Phase::windowed;
    restoreFrame_.reset();
    filling_.reset();
    landingTarget_.reset();
    afterExit_ = nullptr;
    backstop_.cancel();
    stopWatching();
}

void PipFullScreenState::screensChanged() {
    if (phase_ == Phase::windowed || !filling_) return;
    if (!PipFullScreen::screenChangeEnds(*filling_, screenFrames())) return;
    // Exits without animation, then has the host bring the window back onto a screen if the
    // restored frame is off every screen.
    exit(ExitReason::screenChange, false);
    host_.rescueAfterScreenChange();
}

void PipFullScreenState::stopWatching() {
    if (watching_) host_.watchDesktop(false);
    watching_ = false;
    pointerWork_.cancel();
    // Shows the pointer only if this object had hidden it.
    if (std::exchange(pointerIdle_, false)) host_.setPointerHidden(false);
}

void PipFullScreenState::armPointerCheck() {
    pointerWork_.arm(scheduler_, PipFullScreen::cursorIdleSeconds, [this] { pointerCheckFired(); });
}

void PipFullScreenState::pointerCheckFired() {
    // Hides the pointer only in the full phase and with the pointer over the window; otherwise
    // nothing happens until a later pointer move arms the check again.
    if (phase_ != Phase::full || !host_.hasPanel() || !host_.pointerInsidePanel()) return;
    host_.setPointerHidden(true);
    pointerIdle_ = true;
    host_.pointerIdleChanged();
}

void PipFullScreenState::pointerMoved() {
    if (phase_ == Phase::windowed) return;
    armPointerCheck();
    // Only a pointer that was hidden is shown again and reported; other moves just arm the check
    // again.
    if (!std::exchange(pointerIdle_, false)) return;
    host_.setPointerHidden(false);
    host_.pointerIdleChanged();
}

}  // namespace telvane
