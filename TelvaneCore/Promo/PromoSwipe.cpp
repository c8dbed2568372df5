/*
 * Classifies each scroll event of a gesture. The first moving, non-momentum event fixes the axis;
 * vertical gestures pass through, and horizontal ones add up finger travel until a threshold gives
 * one step, after which the rest is consumed. A began phase, the very first event, or a gap longer
 * than quiet seconds starts a fresh gesture.
 */
#include "TelvaneCore/Promo/PromoSwipe.h"

#include <cmath>

namespace telvane {

void PromoSwipe::reset() {
    axis_.reset();
    travelled_ = 0;
    stepped_ = false;
}

PromoSwipe::Outcome PromoSwipe::feed(double dx, double dy, bool precise, bool inverted, Phase phase, double time) {
    // With quiet at 0.35, events at 1.0 and 1.4 seconds belong to two gestures.
    if (phase == Phase::began || !lastEvent_ || time - *lastEvent_ > quiet) reset();
    lastEvent_ = time;

    if (!axis_) {
        const bool moving = dx != 0 || dy != 0;
        if (!moving || phase == Phase::momentum || phase == Phase::momentumEnded) {
            // Momentum never picks an axis; a resting event leaves it open.
            if (phase == Phase::momentumEnded) reset();
            return Outcome::pass();
        }
        // Ties go vertical: dx 3 and dy 3 pick the vertical axis.
        axis_ = std::abs(dy) < std::abs(dx) ? Axis::horizontal : Axis::vertical;
    }

    if (*axis_ == Axis::vertical) {
        if (phase == Phase::momentumEnded) reset();
        return Outcome::pass();
    }

    if (stepped_) {
        if (phase == Phase::momentumEnded) reset();
        return Outcome::consume();
    }
    if (phase == Phase::momentum) return Outcome::consume();
    if (phase == Phase::momentumEnded) {
        reset();
        return Outcome::consume();
    }
    travelled_ += fingerTravel(dx, inverted);
    const double threshold = precise ? preciseThreshold : lineThreshold;
    // For example, with precise, non-inverted dx of -10 three times, travel is 10, 20, 30; the
    // third passes 24 and, being positive, steps -1. Line events need only 1, so one line event
    // steps at once.
    if (std::abs(travelled_) >= threshold) {
        stepped_ = true;
        // Fingers moving left bring the next slide.
        return Outcome::consume(travelled_ < 0 ? 1 : -1);
    }
    return Outcome::consume();
}

}  // namespace telvane
