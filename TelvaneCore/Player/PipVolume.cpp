/*
 * Turns scroll events into whole volume percentages: wheel notches move by a step that grows with
 * the level, precise scrolling moves by distance scaled by a curve, and VolumeScroll carries
 * fractions between events. It also sizes the level display's font and places the mute badge.
 */
#include "TelvaneCore/Player/PipVolume.h"

#include <algorithm>
#include <cmath>

namespace telvane {

namespace {

// The level ÷ 10, rounded half away from zero.
double tenths(int level) { return std::round(PipVolume::clamp(level) / 10.0); }

}  // namespace

int PipVolume::clamp(int level) { return std::clamp(level, minimum, maximum); }

bool PipVolume::isMuted(int level) { return level <= 0; }

std::string PipVolume::percentLabel(int level) { return std::to_string(clamp(level)) + "%"; }

double PipVolume::upIsLouder(double deltaY, bool naturalScrolling) { return naturalScrolling ? -deltaY : deltaY; }

// Level 24 gives 2.4, rounded to 2, the floor; level 25 rounds to 3; 100 gives 10.
double PipVolume::stepPercent(int level) { return std::clamp(tenths(level), minStepPercent, notchPercent); }

double PipVolume::curveFactor(int level) {
    const double r = tenths(level);
    // Level 30 gives 0.3; level 20 and under stay at 0.2.
    return r <= 2 ? 0.2 : std::min(r, 10.0) / 10;
}

double PipVolume::osdFontPoints(Size windowSize) {
    // A 320×180 window: 320 ÷ 3.2 = 100 against max(99, 72) = 99, so 99 points.
    return std::min(windowSize.width / osdWidestLabelEms, std::max(windowSize.height * osdFontHeightFraction, 72.0));
}

Rect PipVolume::muteBadgeFrame(Size windowSize, double chromeHeight) {
    return {muteBadgeInset, windowSize.height - chromeHeight - muteBadgeChromeGap, muteBadgeSize.width,
            muteBadgeSize.height};
}

int VolumeScroll::apply(double deltaY, bool precise, int level) {
    double change = 0;
    if (precise) {
        const double gain = std::abs(deltaY) > PipVolume::flickThresholdPoints ? PipVolume::flickGain : 1;
        change = deltaY * PipVolume::precisePercentPerPoint * gain * PipVolume::curveFactor(level);
    } else if (deltaY != 0) {
        // At level 50 one wheel notch up adds 5; a large delta still moves at most 3 notches.
        const double notches = std::clamp(std::round(std::abs(deltaY)), 1.0, 3.0);
        change = notches * (deltaY > 0 ? 1 : -1) * PipVolume::stepPercent(level);
    }
    const double total = change + carry;
    // The nudge keeps 2.9999999 from losing a step.
    const double whole = std::trunc(total > 0 ? total + 0.000001 : total - 0.000001);
    // The fraction left over carries into the next event: two precise moves of 1.5 give 1, then 2.
    carry = total - whole;
    const double next = level + whole;
    if (next <= PipVolume::minimum) {
        carry = 0;
        return PipVolume::minimum;
    }
    // Level and step are whole, so anything over 99 is 100 or more and pins to the maximum.
    if (next > 99) {
        carry = 0;
        return PipVolume::maximum;
    }
    return static_cast<int>(next);
}

}  // namespace telvane
