/*
 * Turns steps, dot clicks and pointer positions into slide and dot indices that always stay in
 * range.
 */
#include "TelvaneCore/Promo/PromoNavigation.h"

#include <algorithm>
#include <cmath>

#include "TelvaneCore/Promo/PromoRotation.h"

namespace telvane::PromoNavigation {

PromoDirection direction(int delta) { return delta < 0 ? PromoDirection::back : PromoDirection::forward; }

PromoDirection direction(int from, int to) { return to < from ? PromoDirection::back : PromoDirection::forward; }

int step(int current, int by, int slides) {
    if (slides <= 0) return 0;
    const long long sum = static_cast<long long>(current) + by;
    // The sum is taken in long long so that current + by cannot overflow. The second modulo brings
    // negatives into range: current 0, by -1, 5 slides gives -1 % 5 = -1, then (-1 + 5) % 5 = 4.
    return static_cast<int>(((sum % slides) + slides) % slides);
}

int slideForDot(int dot, int slides) {
    if (slides <= 0) return 0;
    const int dots = std::min(slides, PromoRotation::maxDots);
    const long long clamped = std::clamp(dot, 0, dots - 1);
    // Rounds dot × slides / dots up. For 12 slides and 8 dots, dot 3 gives (36 + 7) / 8 = 5, and
    // pager(12, 5) lights 5 × 8 / 12 = 3, so the chosen slide lights the clicked dot.
    return static_cast<int>((clamped * slides + dots - 1) / dots);
}

int dot(double x, int dots, double pitch) {
    // Written as !(pitch > 0) so that a NaN pitch is refused too.
    if (dots <= 0 || !(pitch > 0)) return 0;
    const double index = std::floor(x / pitch);
    // A negative x, or a NaN one, lands on the first dot.
    if (!(index >= 0)) return 0;
    if (index >= dots - 1) return dots - 1;
    return static_cast<int>(index);
}

}  // namespace telvane::PromoNavigation
