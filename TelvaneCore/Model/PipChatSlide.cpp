/*
 * Turns a slide's linear time fraction into an eased position. It solves the cubic timing curve's
 * x for its parameter, then evaluates the curve's y at that parameter. The direction picks the
 * duration and the control points from the header's constants.
 */
#include "TelvaneCore/Model/PipChatSlide.h"

#include <cmath>

namespace telvane::PipChatSlide {

double seconds(Direction direction) { return direction == Direction::open ? openSeconds : closeSeconds; }

ControlPoints controlPoints(Direction direction) {
    return direction == Direction::open ? openControlPoints : closeControlPoints;
}

namespace {

// One coordinate of a cubic curve whose end points are 0 and 1, at parameter t.
double bezier(double t, double p1, double p2) {
    const double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

}  // namespace

double progress(Direction direction, double x) {
    // The negated test also sends NaN to 0.
    if (!(x > 0)) return 0;
    if (x >= 1) return 1;
    const ControlPoints points = controlPoints(direction);
    const double x1 = points[0];
    const double y1 = points[1];
    const double x2 = points[2];
    const double y2 = points[3];
    // The fraction itself is the first guess, since the curve's x runs from 0 to 1 as t does.
    double t = x;
    // Newton's method first; bisection when it does not settle.
    for (int i = 0; i < 8; ++i) {
        const double error = bezier(t, x1, x2) - x;
        if (std::abs(error) < 1e-7) return bezier(t, y1, y2);
        const double slope = 3 * (1 - t) * (1 - t) * x1 + 6 * t * (1 - t) * (x2 - x1) + 3 * t * t * (1 - x2);
        // A near-flat slope would throw Newton's step far away, so bisection takes over.
        if (std::abs(slope) < 1e-6) break;
        t -= error / slope;
    }
    double lo = 0;
    double hi = 1;
    // Bisection restarts from x inside 0..1, because Newton's t may have left that range.
    t = x;
    for (int i = 0; i < 40; ++i) {
        const double at = bezier(t, x1, x2);
        if (std::abs(at - x) < 1e-7) return bezier(t, y1, y2);
        if (at < x) {
            lo = t;
        } else {
            hi = t;
        }
        t = (lo + hi) * 0.5;
    }
    // After 40 halvings the bracket is far narrower than the tolerance, so the last t is used.
    return bezier(t, y1, y2);
}

}  // namespace telvane::PipChatSlide
