#pragma once

#include "TelvaneCore/Promo/PromoNavigation.h"

namespace telvane {

// The banner's moving state: which slide shows, which way the next change
// travels, whether the pointer rests on the banner, and how many moves the
// viewer made (each one restarts the automatic advance's wait). Lives as
// long as the banner it belongs to.
struct PromoRotator {
    int position = 0;
    bool hovering = false;
    int manualMoves = 0;
    PromoDirection direction = PromoDirection::forward;

    // A viewer's step (controls, keys, swipes, accessibility), wrapping.
    void move(int by, int count);
    // A viewer's click on a page dot.
    void select(int dot, int count);
    // The automatic advance: nothing moves while the pointer rests on the
    // banner or with fewer than two slides; never counts as a manual move.
    void advance(int count, bool hovered);

    // The shown slide's index for `count` slides.
    int shown(int count) const;

    bool operator==(const PromoRotator&) const = default;
};

}  // namespace telvane
