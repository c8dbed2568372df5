#pragma once

#include <vector>

namespace telvane {

// How a dragged card or section looks while it moves: the reorder spring's
// curve (TrayDragMotion's response and damping) and the dragged section's
// shadow, for a renderer that has neither springs nor shadow effects.
namespace DragLook {

// The spring's step response: 0 at the start, 1 at rest (overshooting a
// little on the way), from a standing start.
double springProgress(double seconds);
// After this the spring is within a thousandth of its rest.
inline constexpr double springSeconds = 0.5;

inline constexpr double shadowOpacity = 0.28;
inline constexpr double shadowRadius = 12;
inline constexpr double shadowOffsetX = 0;
inline constexpr double shadowOffsetY = 5;

// A coverage mask, row by row.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<float> alpha;

    bool operator==(const Mask&) const = default;
};

// Room the blur spreads into on every side.
int shadowMargin(double radius);
// The mask blurred the way a shadow of `radius` blurs (a Gaussian whose
// standard deviation is half the radius), grown by shadowMargin on every side.
Mask blurred(const Mask& mask, double radius);

}  // namespace DragLook

}  // namespace telvane
