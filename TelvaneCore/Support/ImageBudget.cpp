#include "TelvaneCore/Support/ImageBudget.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace telvane::ImageBudget {

namespace {

constexpr std::int64_t maxBytes = std::numeric_limits<std::int64_t>::max();

// Whole pixels from a rounded double, kept inside the 64-bit range.
std::int64_t wholePixels(double value) {
    if (!std::isfinite(value)) return 0;
    const double rounded = std::round(value);
    if (rounded >= 9.2e18) return maxBytes;
    if (rounded <= -9.2e18) return -1;
    return static_cast<std::int64_t>(rounded);
}

// The nearest whole number not below `value`. A product such as 720 × (240 ÷ 720)
// lands a hair above 240 in binary; that noise must not cost a whole pixel.
double ceilWhole(double value) {
    const double nearest = std::round(value);
    if (std::abs(value - nearest) <= 1e-9 * std::max(1.0, std::abs(value))) return nearest;
    return std::ceil(value);
}

}  // namespace

std::int64_t cost(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) return 0;
    std::int64_t bytes = 0;
    if (__builtin_mul_overflow(width, height, &bytes) || __builtin_mul_overflow(bytes, bytesPerPixel, &bytes)) {
        return maxBytes;
    }
    return bytes;
}

std::int64_t cost(Size pixelSize) { return cost(wholePixels(pixelSize.width), wholePixels(pixelSize.height)); }

Size targetPixelSize(Size points, double scale) {
    if (!(points.width > 0) || !(points.height > 0)) return {};
    const double s = scale > 1 ? scale : 1.0;
    return {ceilWhole(points.width * s), ceilWhole(points.height * s)};
}

Size fittedPixelSize(Size source, Size target) {
    if (!(source.width > 0) || !(source.height > 0)) return {};
    if (!(target.width > 0) || !(target.height > 0)) return source;
    const double k = std::max(target.width / source.width, target.height / source.height);
    if (k >= 1) return source;  // never scaled up
    return {std::max(1.0, ceilWhole(source.width * k)), std::max(1.0, ceilWhole(source.height * k))};
}

}  // namespace telvane::ImageBudget
