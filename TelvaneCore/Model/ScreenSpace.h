#pragma once

#include "TelvaneCore/Model/Geometry.h"

namespace telvane {

// The one conversion between the layout rules' space (origin bottom-left,
// y up) and the window system's (origin top-left, y down). Both share the x
// axis and the origin's row at the top of the reference frame: the main
// screen's whole frame for screen coordinates, or a window's or bar's bounds
// for coordinates inside it. Converting twice gives back what went in.
class ScreenSpace {
public:
    // `height`: the height of the reference frame (the main screen, or the
    // window) in points.
    explicit constexpr ScreenSpace(double height) : height_(height) {}

    constexpr Point pointToTopDown(Point p) const { return {p.x, height_ - p.y}; }
    constexpr Point pointFromTopDown(Point p) const { return {p.x, height_ - p.y}; }

    // A rectangle keeps its size; its bottom-left origin becomes a top-left one.
    constexpr Rect rectToTopDown(const Rect& r) const { return {r.x, height_ - (r.y + r.height), r.width, r.height}; }
    constexpr Rect rectFromTopDown(const Rect& r) const { return {r.x, height_ - (r.y + r.height), r.width, r.height}; }

    constexpr double height() const { return height_; }

private:
    double height_;
};

}  // namespace telvane
