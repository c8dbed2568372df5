/*
 * Pure rules for the banner's rotation. They cover one slide per item, the stay and push times,
 * the banner's height and folding, and which page dot is lit.
 */
#include "TelvaneCore/Promo/PromoRotation.h"

#include <algorithm>

namespace telvane::PromoRotation {

std::vector<PromoSlide> lap(const std::vector<PromoItem>& products) {
    std::vector<PromoSlide> slides;
    slides.reserve(products.size());
    for (const auto& item : products) slides.push_back(PromoSlide::product(item));
    return slides;
}

// Reduced motion doubles how long each slide stays.
double interval(bool reducesMotion) { return reducesMotion ? 12 : 6; }

double pushSeconds(bool reducesMotion) { return reducesMotion ? 0 : 0.5; }

double height(bool shown, bool collapsed) {
    if (!shown) return 0;
    return collapsed ? collapsedHeight : expandedHeight;
}

bool folded(bool userCollapsed, bool listOverflows, bool revealed) {
    return userCollapsed || (listOverflows && !revealed);
}

Pager pager(int slides, int current) {
    if (slides <= 0) return {};
    const int dots = std::min(slides, maxDots);
    // The current index is normalised first, so -1 with 5 slides becomes 4. It is then scaled onto
    // the dots: 12 slides at position 11 light 11 × 8 / 12 = 7, the last dot.
    const long long position = ((static_cast<long long>(current) % slides) + slides) % slides;
    return Pager{dots, static_cast<int>(position * dots / slides)};
}

}  // namespace telvane::PromoRotation
