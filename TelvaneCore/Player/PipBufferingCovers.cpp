/*
 * Drives the buffering pill, the swap and resume covers and the placeholder still for one player
 * window. Public calls feed events into the PipBuffering::Swap and Placeholder models, and refresh
 * asks PipBuffering::action what the pill should do. Timed steps run as scheduler_ work items that
 * re-check state when they fire. Every change ends in apply, which recomputes look_ from the
 * models and calls `changed`. The still passes through setPlaceholder, loadStill, stillReady, then
 * dropPlaceholder or the timeout, fadeStillOut and removeStill.
 */
#include "TelvaneCore/Player/PipBufferingCovers.h"

#include <type_traits>
#include <variant>

namespace telvane {

using PipBuffering::Placeholder;
using PipBuffering::Swap;

Rect PipBufferingCovers::frame(Size pictureArea) const {
    // A cover or still takes the whole area, and the bare pill is centred: a 400×300 area gives
    // (168, 122).
    if (look_.wholePicture) return {0, 0, pictureArea.width, pictureArea.height};
    return PipBuffering::centred(PipBuffering::pillSize, pictureArea);
}

void PipBufferingCovers::setEnabled(bool enabled) {
    // An unchanged value skips the refresh.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    refresh();
}

void PipBufferingCovers::buffering(bool flag) {
    swap_.apply(Swap::Buffering{flag});
    refresh();
}

void PipBufferingCovers::startSwap(const std::string& title) {
    swap_.apply(Swap::Begin{title});
    // Begin clears resuming in the model, so the resume timeout is cancelled along with it.
    resumeWork_.cancel();
    swapWork_.arm(scheduler_, Swap::timeout, [this] {
        // The swap may have ended before the 12 seconds ran out, and then nothing happens.
        if (!swap_.isSwapping()) return;
        swap_.apply(Swap::Signal::timedOut);
        refresh();
    });
    refresh();
}

void PipBufferingCovers::endSwap() {
    if (!swap_.isSwapping()) return;
    swapWork_.cancel();
    swap_.apply(Swap::Signal::played);
    refresh();
}

void PipBufferingCovers::resumeSeek() {
    swap_.apply(Swap::Signal::resumeSeek);
    resumeWork_.arm(scheduler_, PipBuffering::resumeTimeout, [this] {
        if (!swap_.isResuming()) return;
        swap_.apply(Swap::Signal::resumeTimedOut);
        refresh();
    });
    refresh();
}

void PipBufferingCovers::endResume() {
    if (!swap_.isResuming()) return;
    resumeWork_.cancel();
    swap_.apply(Swap::Signal::resumeLanded);
    refresh();
}

void PipBufferingCovers::refresh() {
    const auto action = PipBuffering::action(swap_.buffering, swap_.isSwapping(), swap_.isResuming(), look_.shown,
                                             enabled_);
    std::visit(
        [this](const auto& step) {
            using Step = std::decay_t<decltype(step)>;
            if constexpr (std::is_same_v<Step, PipBuffering::Show>) {
                // shown is set now, even while a delayed show is still pending, so the next
                // refresh gets None instead of arming again; a Hide before the delay cancels it.
                look_.shown = true;
                if (step.after > 0) {
                    showWork_.arm(scheduler_, step.after, [this] { setShown(true); });
                } else {
                    showWork_.cancel();
                    setShown(true);
                }
            } else if constexpr (std::is_same_v<Step, PipBuffering::Hide>) {
                look_.shown = false;
                showWork_.cancel();
                setShown(false);
            }
        },
        action);
    // A cover shows at once, even over an indicator still waiting out its delay.
    if ((swap_.isSwapping() || swap_.isResuming()) && showWork_.pending()) {
        showWork_.cancel();
        setShown(true);
    }
    apply();
}

void PipBufferingCovers::setShown(bool shown) {
    if (shown) {
        // Cancelling the hide keeps a finishing fade-out from stopping the bars of a pill shown
        // again.
        hideWork_.cancel();
        look_.bouncing = true;
        look_.panelOpacity = 1;
        look_.panelSeconds = PipBuffering::fadeInSeconds;
    } else if (look_.stillOnScreen) {
        // The still keeps the overlay up; only the bars stop.
        look_.bouncing = false;
    } else {
        look_.panelOpacity = 0;
        look_.panelSeconds = PipBuffering::fadeOutSeconds;
        // The bars stop only once the 0.15 s fade ends, and not at all if the pill is shown again
        // by then.
        hideWork_.arm(scheduler_, PipBuffering::fadeOutSeconds, [this] {
            if (look_.shown) return;
            look_.bouncing = false;
            apply();
        });
    }
    apply();
}

void PipBufferingCovers::setPlaceholder(const std::optional<std::string>& url) {
    // No url, or the url already wanted, changes nothing, so the same still is not requested
    // twice.
    if (!url || placeholder_.url == url) return;
    placeholder_.apply(Placeholder::Open{url});
    // A still for an earlier url leaves at once, without fading.
    if (look_.stillOnScreen) removeStill();
    // After 3.5 s the still is given up: a loaded one fades out, and a later stillReady for this
    // url is ignored.
    stillWork_.arm(scheduler_, Placeholder::timeout, [this] {
        if (!placeholder_.isShowing()) return;
        placeholder_.apply(Placeholder::Signal::timedOut);
        fadeStillOut();
    });
    if (loadStill) loadStill(*url);
}

void PipBufferingCovers::stillReady(const std::string& url) {
    // A late answer for an earlier url, or a second answer for the same one, is ignored.
    if (placeholder_.url != url || look_.stillOnScreen) return;
    look_.stillOnScreen = true;
    look_.stillOpacity = Placeholder::opacity;
    look_.stillSeconds = 0;
    // The still and the panel appear at once, with no animation.
    look_.panelOpacity = 1;
    look_.panelSeconds = 0;
    stillRestWork_.arm(scheduler_, Placeholder::restAfterSeconds, [this] {
        if (!placeholder_.isShowing() || !look_.stillOnScreen) return;
        look_.stillOpacity = Placeholder::restingOpacity;
        look_.stillSeconds = Placeholder::fadeSeconds;
        apply();
    });
    apply();
}

void PipBufferingCovers::dropPlaceholder() {
    // There is nothing to drop when no still is wanted or shown.
    if (!placeholder_.isShowing() && !look_.stillOnScreen) return;
    stillWork_.cancel();
    placeholder_.apply(Placeholder::Signal::played);
    fadeStillOut();
}

void PipBufferingCovers::fadeStillOut() {
    stillRestWork_.cancel();
    if (!look_.stillOnScreen) return;
    look_.stillOpacity = 0;
    look_.stillSeconds = Placeholder::fadeSeconds;
    // The still is removed once its 0.3 s fade has run.
    stillFadeWork_.arm(scheduler_, Placeholder::fadeSeconds, [this] { removeStill(); });
    apply();
}

void PipBufferingCovers::removeStill() {
    stillFadeWork_.cancel();
    look_.stillOnScreen = false;
    look_.stillOpacity = 0;
    look_.stillSeconds = 0;
    // With no pill wanted, the panel that the still held up goes at once.
    if (!look_.shown) {
        look_.panelOpacity = 0;
        look_.panelSeconds = 0;
        look_.bouncing = false;
    }
    apply();
}

void PipBufferingCovers::tearDown() {
    showWork_.cancel();
    swapWork_.cancel();
    resumeWork_.cancel();
    hideWork_.cancel();
    stillWork_.cancel();
    stillRestWork_.cancel();
    stillFadeWork_.cancel();
    // The callbacks are cleared and look_ is reset without apply, so no `changed` call follows.
    swap_ = Swap{};
    placeholder_ = Placeholder{};
    changed = nullptr;
    loadStill = nullptr;
    look_ = Look{};
}

void PipBufferingCovers::apply() {
    const bool sheet = swap_.showsSheet();
    look_.cover = swap_.isSwapping() ? Cover::swap : swap_.isResuming() ? Cover::resume : Cover::none;
    // The still alone also needs the whole picture, even without a cover.
    look_.wholePicture = sheet || look_.stillOnScreen;
    look_.sheetOpacity = sheet ? swap_.sheetOpacity() : 0;
    look_.title = look_.cover == Cover::swap ? swap_.title.value_or("") : "";
    look_.titleVisible = sheet && !look_.title.empty();
    look_.loadingText =
        std::string(look_.cover == Cover::resume ? PipBuffering::resumeText : PipBuffering::swapLoadingText);
    look_.loadingVisible = sheet;
    look_.barsVisible = swap_.showsBars();
    // The card hides only when the still alone holds the overlay up and no pill is wanted.
    look_.cardVisible = !(look_.stillOnScreen && !look_.shown);
    if (changed) changed();
}

}  // namespace telvane
