#pragma once

#include <cstdint>

namespace telvane {

// The arithmetic the image caches share: what a decoded picture costs in
// memory, how many pixels fill a point size on a display, and how far a large
// picture is scaled down before it is stored. All pure.
namespace ImageBudget {

// Red, green, blue and alpha of a decoded bitmap.
inline constexpr std::int64_t bytesPerPixel = 4;

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

// Bytes of a decoded width × height bitmap; 0 when either side is 0 or less.
// Saturates at the largest 64-bit value rather than overflowing.
std::int64_t cost(std::int64_t width, std::int64_t height);

// As above, each side first rounded to the nearest whole pixel (halves away
// from zero). A side that is not a finite number costs nothing.
std::int64_t cost(Size pixelSize);

// The whole pixels that fill `points` on a display of `scale` (never below 1);
// 0 × 0 for an empty size.
Size targetPixelSize(Size points, double scale);

// The smallest size, in whole pixels, at which `source` still covers `target`
// in both directions; never larger than the source. 0 × 0 for an empty source;
// the source itself for an empty target.
Size fittedPixelSize(Size source, Size target);

}  // namespace ImageBudget

}  // namespace telvane
