/*
 * Sizes player windows on the aspect ratio, raising any width below the least width.
 */
#include "TelvaneCore/Model/PipAspect.h"

#include <algorithm>
#include <cmath>

namespace telvane {

Size PipAspect::windowSize(double width) const {
    const double w = std::max(width, minWidth);
    return {w, w / widthOverHeight()};
}

Size PipAspect::minWindowSize() const { return {minWidth, minWidth / widthOverHeight()}; }

Size PipAspect::constrain(Size proposed) const {
    const double r = widthOverHeight();
    const double minHeight = minWidth / r;
    const double w1 = std::max(proposed.width, minWidth);
    const double h1 = w1 / r;
    const double h2 = std::max(proposed.height, minHeight);
    const double w2 = std::max(h2 * r, minWidth);
    const double byWidth = std::abs(w1 - proposed.width) + std::abs(h1 - proposed.height);
    const double byHeight = std::abs(w2 - proposed.width) + std::abs(h2 - proposed.height);
    // Widescreen example: 500×200 becomes 500×281.25 by width (changes 81.25) or 355.6×200 by
    // height (changes 144.4), so width wins; equal changes also go to width.
    return byHeight < byWidth ? Size{w2, h2} : Size{w1, h1};
}

}  // namespace telvane
