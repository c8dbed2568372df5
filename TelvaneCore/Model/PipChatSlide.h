#pragma once

#include <array>

namespace telvane {

// The motion of a chat column and of the small windows that slide with it:
// a fast start that settles gently when opening, a slow start that speeds
// up when closing. Control points are (x1, y1, x2, y2) of a cubic timing
// curve from (0, 0) to (1, 1), single precision as the platform keeps them.
namespace PipChatSlide {

enum class Direction { open, close };

using ControlPoints = std::array<float, 4>;

inline constexpr double openSeconds = 0.38;
inline constexpr double closeSeconds = 0.30;
inline constexpr ControlPoints openControlPoints{0.22f, 1.0f, 0.36f, 1.0f};
inline constexpr ControlPoints closeControlPoints{0.64f, 0.0f, 0.78f, 0.0f};
// Longest wait for the chat page to paint before a held drawer slides out anyway.
inline constexpr double paintBackstopSeconds = 4;
// The content's fade-in when the page paints and no held drawer waits for it.
inline constexpr double paintedFadeSeconds = 0.18;
// A painted chat's content as its drawer slides out.
inline constexpr double contentFadeInSeconds = 0.2;
inline constexpr double contentFadeInDelay = 0.08;
inline constexpr double contentFadeOutSeconds = 0.12;
// The arrival highlight when a drawer has slid out.
inline constexpr double bloomSeconds = 0.28;
inline constexpr float bloomOpacity = 0.55f;

double seconds(Direction direction);
ControlPoints controlPoints(Direction direction);

// The eased position at the linear fraction `x` of the slide's time:
// 0 at or below 0, 1 at or above 1.
double progress(Direction direction, double x);

}  // namespace PipChatSlide

}  // namespace telvane
