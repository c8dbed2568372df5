#pragma once

#include <array>

#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Model/ScreenCorner.h"

namespace telvane {

// A toast's motion: it slides sideways towards its corner's side edge while
// fading; never vertically. Control points are (x1, y1, x2, y2) of a cubic
// timing curve.
namespace ToastSlide {

enum class Direction { enter, exit };

using ControlPoints = std::array<float, 4>;

inline constexpr double enterSeconds = 0.34;
inline constexpr double exitSeconds = 0.26;
// Decelerates hard into rest; accelerates away.
inline constexpr ControlPoints enterControlPoints{0.16f, 1.0f, 0.3f, 1.0f};
inline constexpr ControlPoints exitControlPoints{0.7f, 0.0f, 0.84f, 0.0f};
inline constexpr double travel = 10;

double seconds(Direction direction);
ControlPoints controlPoints(Direction direction);

// Towards the side edge of the corner's side; height always 0.
Size offset(ScreenCorner corner);

// Where an entering toast starts and a leaving one ends.
Point launchOrigin(Point resting, ScreenCorner corner);

}  // namespace ToastSlide

}  // namespace telvane
