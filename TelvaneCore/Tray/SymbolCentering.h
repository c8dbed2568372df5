#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "TelvaneCore/Model/Geometry.h"

namespace telvane {

// Centring an icon by its visible ink rather than its image bounds, so a
// glyph whose drawing sits off-centre in its box still looks centred in a
// square button. The drawing itself happens at the application edge.
namespace SymbolCentering {

inline constexpr double pointSize = 13;       // the size symbols are drawn at
inline constexpr double scanScale = 4;        // pixels per point of the ink scan
inline constexpr std::uint8_t inkAlpha = 25;  // anti-aliasing fringes below this are not ink

// The scan bitmap's pixel size for a rectangle; none when a side is below 1 pixel.
[[nodiscard]] std::optional<std::pair<int, int>> scanPixels(const Rect& rect);

// The ink of a scan: `alpha` holds one byte a pixel, rows from the top. The
// result is in points, bottom-up like the drawing space of `rect`; none
// when no pixel reaches inkAlpha.
[[nodiscard]] std::optional<Rect> inkBounds(std::span<const std::uint8_t> alpha, int pixelWidth, int pixelHeight,
                                            const Rect& rect);

// Doubles, rounds halves away from zero, halves.
double roundedToHalf(double value);

// Where the symbol's box goes in a square of `side` so its ink is centred.
Point offset(const Rect& ink, double side);

// "name@22.0#description": one cache entry per name, side and description.
std::string cacheKey(std::string_view name, double side, std::string_view description);

}  // namespace SymbolCentering

}  // namespace telvane
