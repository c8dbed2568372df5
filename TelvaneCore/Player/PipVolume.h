#pragma once

#include <string>

#include "TelvaneCore/Model/Geometry.h"

namespace telvane {

// A player window's volume: a whole percentage 0…100, moved by scrolling in
// steps that grow with the level, and the sizes of its display and badge.
namespace PipVolume {

inline constexpr int minimum = 0;
inline constexpr int maximum = 100;
inline constexpr int unmuteLevel = 50;  // a click on the mute badge
inline constexpr double notchPercent = 10;
inline constexpr double minStepPercent = 2;
inline constexpr double precisePercentPerPoint = 0.6;
inline constexpr double flickThresholdPoints = 18;
inline constexpr double flickGain = 2.5;
inline constexpr double osdIdleSeconds = 0.85;
inline constexpr double osdFontHeightFraction = 0.55;
inline constexpr double osdWidestLabelEms = 3.2;  // "100%"
inline constexpr double osdScrimOpacity = 0.35;
inline constexpr double osdBlurAlpha = 0.6;
inline constexpr Size muteBadgeSize{36, 32};
inline constexpr double muteBadgeInset = 12;
inline constexpr double muteBadgeChromeGap = 44;

int clamp(int level);
bool isMuted(int level);
// "0%" … "100%".
std::string percentLabel(int level);

// The delta with "up is louder" whatever the scrolling direction setting.
double upIsLouder(double deltaY, bool naturalScrolling);

// One wheel notch at a level: 2 up to level 24, then level ÷ 10, at most 10.
double stepPercent(int level);
// Precise scrolling's factor at a level: 0.2 when quiet, up to 1.
double curveFactor(int level);

double osdFontPoints(Size windowSize);

// In window coordinates with y up: 12 from the left, its top 44 below the chrome.
Rect muteBadgeFrame(Size windowSize, double chromeHeight);

}  // namespace PipVolume

// Carries the unapplied part of scrolling from one event to the next.
struct VolumeScroll {
    double carry = 0;  // percent

    // The new level for one scroll event (delta > 0 is louder). Wheel events
    // move 1 to 3 notches; precise ones move by distance, flicks faster.
    // Reaching 0 or 100 clears the carry.
    int apply(double deltaY, bool precise, int level);

    bool operator==(const VolumeScroll&) const = default;
};

}  // namespace telvane
