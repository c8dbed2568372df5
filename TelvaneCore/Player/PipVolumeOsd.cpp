/*
 * Keeps the volume display's view and mute badge, calling `changed` after each change: `show` puts
 * text up at full opacity and arms a hide after the idle time, `hide` starts the fade to 0, and
 * `fadedOut` takes the display off screen once the window reports that fade's end. It also sizes
 * and places the label.
 */
#include "TelvaneCore/Player/PipVolumeOsd.h"

#include <algorithm>

#include "TelvaneCore/Player/PipChromeBar.h"
#include "TelvaneCore/Player/PipVolume.h"

namespace telvane {

namespace {

// Wider labels than "100%" shrink in proportion, to a floor.
constexpr int widestFullSizeCharacters = 4;
constexpr double smallestLabelPoints = 11;
constexpr double labelLineHeight = 1.15;

}  // namespace

PipVolumeOsd::LabelStyle PipVolumeOsd::labelStyle(Size bounds, int characters, double drawnWidthPerPoint,
                                                  double clearTop) {
    // A 320×180 display starts at 99 points; six characters would take it to 66, never under 11.
    double points = PipVolume::osdFontPoints(bounds);
    if (characters > widestFullSizeCharacters)
        points = std::max(points * widestFullSizeCharacters / characters, smallestLabelPoints);
    if (drawnWidthPerPoint > 0) {
        const double room = bounds.width - 2 * PipVolume::muteBadgeInset;
        points = std::max(std::min(points, room / drawnWidthPerPoint), smallestLabelPoints);
    }
    const double below = std::max(bounds.height - clearTop, 0.0);
    if (clearTop > 0) points = std::max(std::min(points, below / labelLineHeight), smallestLabelPoints);
    // With no clear line, 99 points give a 113.85-high frame whose y is (180 − 113.85) ÷ 2 ≈ 33.1.
    const double height = std::min(points * labelLineHeight, below);
    // Centred in the window where that is clear of the top, else just below it.
    return {points, Rect{0, std::max((bounds.height - height) * 0.5, clearTop), bounds.width, height}};
}

void PipVolumeOsd::showMuteBadge(bool shown) {
    // Only a real change is announced.
    if (view_.muteBadgeShown == shown) return;
    view_.muteBadgeShown = shown;
    announce();
}

void PipVolumeOsd::refresh(int level) {
    showMuteBadge(level <= 0);
    if (level < 1) {
        hide();
        return;
    }
    show(PipVolume::percentLabel(level));
}

void PipVolumeOsd::show(std::string text) {
    view_.text = std::move(text);
    view_.shown = true;
    view_.alpha = 1;
    view_.fadeSeconds = PipChromeMotion::osdShowSeconds;
    hideWork_.arm(scheduler_, PipVolume::osdIdleSeconds, [this] { hide(); });
    announce();
}

void PipVolumeOsd::hide() {
    hideWork_.cancel();
    // Already off screen and faded, there is nothing to do; otherwise `shown` stays true until
    // `fadedOut`.
    if (!view_.shown && view_.alpha == 0) return;
    view_.alpha = 0;
    view_.fadeSeconds = PipChromeMotion::osdHideSeconds;
    announce();
}

void PipVolumeOsd::fadedOut() {
    // A show since the hide set alpha back to 1, so the display stays on screen.
    if (view_.alpha != 0 || !view_.shown) return;
    view_.shown = false;
    announce();
}

void PipVolumeOsd::announce() {
    if (changed) changed();
}

}  // namespace telvane
