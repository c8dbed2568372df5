/*
 * Moves the banner's position through PromoNavigation and records which way each change travels.
 * The viewer's moves and dot clicks count toward manualMoves; advance, the automatic step, does
 * not.
 */
#include "TelvaneCore/Promo/PromoRotator.h"

namespace telvane {

void PromoRotator::move(int by, int count) {
    direction = PromoNavigation::direction(by);
    position = PromoNavigation::step(position, by, count);
    ++manualMoves;
}

void PromoRotator::select(int dot, int count) {
    const int target = PromoNavigation::slideForDot(dot, count);
    direction = PromoNavigation::direction(position, target);
    position = target;
    ++manualMoves;
}

void PromoRotator::advance(int count, bool hovered) {
    hovering = hovered;
    // The hover state is recorded even when nothing moves.
    if (hovered || count < 2) return;
    direction = PromoDirection::forward;
    position = PromoNavigation::step(position, 1, count);
}

int PromoRotator::shown(int count) const {
    // A divisor of 1 for fewer than two slides keeps the modulo defined, and 0 or 1 slides always
    // shows index 0.
    const int divisor = count < 2 ? 1 : count;
    return ((position % divisor) + divisor) % divisor;
}

}  // namespace telvane
