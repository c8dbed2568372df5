#pragma once

#include <optional>
#include <vector>

#include "TelvaneCore/Promo/PromoItem.h"
#include "TelvaneCore/Promo/PromoSlide.h"

namespace telvane {

// What one lap of the banner holds, how long a slide stays, how tall the
// banner is, when it folds to its strip, and which page dot is lit.
namespace PromoRotation {

inline constexpr double expandedHeight = 100;
inline constexpr double collapsedHeight = 24;
inline constexpr int maxDots = 8;

// One slide per item, in feed order.
std::vector<PromoSlide> lap(const std::vector<PromoItem>& products);

double interval(bool reducesMotion);
// 0: the slide changes without animation.
double pushSeconds(bool reducesMotion);

double height(bool shown, bool collapsed);

// The viewer's collapse always wins; an overflowing list folds the banner
// only until the viewer reveals it.
bool folded(bool userCollapsed, bool listOverflows, bool revealed);

struct Pager {
    int dots = 0;
    std::optional<int> lit;
    bool operator==(const Pager&) const = default;
};

// Dots to draw and the dot to light; past 8 slides a dot stands for a run
// of neighbouring slides.
Pager pager(int slides, int current);

}  // namespace PromoRotation

}  // namespace telvane
