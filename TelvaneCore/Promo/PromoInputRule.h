#pragma once

#include <optional>

#include "TelvaneCore/Promo/PromoSwipe.h"

namespace telvane {

// Whether a key or scroll event belongs to the banner: the arrow keys while
// the pointer rests on it in the key window (never while text is being
// edited or with a command modifier), and horizontal swipes and wheel turns
// over it; vertical scrolling is left to the list beneath.
namespace PromoInputRule {

struct Event {
    enum class Kind { keyDown, scroll, other };
    enum class Key { left, right, other };

    Kind kind = Kind::other;
    // The banner is in a window and the event was sent to that window.
    bool bannerWindow = false;
    bool windowIsKey = false;
    // Keys: where the pointer is now; scrolls: where the event happened.
    bool overBanner = false;
    bool editingText = false;
    bool commandModifier = false;  // Control, Alt or Meta; Shift does not count
    Key key = Key::other;
    // Scrolls, as PromoSwipe reads them.
    double dx = 0;
    double dy = 0;
    bool precise = false;
    bool inverted = false;
    PromoSwipe::Phase phase = PromoSwipe::Phase::none;
    double time = 0;
};

struct Decision {
    bool swallow = false;  // the event goes no further
    std::optional<int> step;
    bool operator==(const Decision&) const = default;
};

// Feeds a scroll over the banner to `swipe`; everything else leaves it alone.
Decision decide(const Event& event, PromoSwipe& swipe);

}  // namespace PromoInputRule

}  // namespace telvane
