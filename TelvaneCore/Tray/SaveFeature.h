#pragma once

namespace telvane {

// Saving a copy of a video from a card is switched off in this build: no save
// can start, and no card builds its save button. The looks below are what that
// button would draw from.
namespace SaveFeature {
inline constexpr bool isEnabled = false;
}  // namespace SaveFeature

// The symbol of a save in progress breathes between full and dimmed opacity.
namespace TraySavePulse {

inline constexpr double dimmedOpacity = 0.4;
// One way; the swing repeats and reverses for as long as the symbol shows.
inline constexpr double swingSeconds = 0.8;

constexpr double opacity(bool dim) { return dim ? dimmedOpacity : 1.0; }
// Read as the symbol comes on screen; with reduced motion it never dims.
constexpr bool dimsOnAppear(bool reduceMotion) { return !reduceMotion; }

}  // namespace TraySavePulse

// A save's progress ring: a faint track and an arc from the top, clockwise.
namespace TraySaveRing {

inline constexpr double ringSide = 11;
inline constexpr double margin = 1;  // on every side, so the whole is 13 pt
inline constexpr double lineWidth = 2;
inline constexpr double trackOpacity = 0.25;
inline constexpr double progressSeconds = 0.3;
// A save that has not begun still shows a stub at the top.
inline constexpr double shortestArc = 0.02;

// The fraction of the circle drawn; a progress that is not a number draws
// the whole circle.
double shownFraction(double progress);

}  // namespace TraySaveRing

}  // namespace telvane
