/*
 * Centres a symbol by its ink. scanPixels sizes a bitmap at scanScale pixels per point, and the
 * application draws the symbol's alpha into it. inkBounds then finds the rows and columns that
 * reach inkAlpha and converts them back to points. offset moves the symbol so that the ink's
 * middle lands on the square's middle, in half-point steps, and cacheKey names one such result.
 */
#include "TelvaneCore/Tray/SymbolCentering.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace telvane {

std::optional<std::pair<int, int>> SymbolCentering::scanPixels(const Rect& rect) {
    const double w = std::ceil(rect.width * scanScale);
    const double h = std::ceil(rect.height * scanScale);
    constexpr double most = std::numeric_limits<int>::max();
    // The negated comparisons also reject NaN sizes, and the upper bound keeps the int conversion
    // in range. For example, a 13.1-point width gives ceil(52.4) = 53 pixels.
    if (!(w >= 1) || !(h >= 1) || w > most || h > most) return std::nullopt;
    return std::pair{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<Rect> SymbolCentering::inkBounds(std::span<const std::uint8_t> alpha, int pixelWidth, int pixelHeight,
                                               const Rect& rect) {
    if (pixelWidth < 1 || pixelHeight < 1) return std::nullopt;
    const auto width = static_cast<std::size_t>(pixelWidth);
    const auto height = static_cast<std::size_t>(pixelHeight);
    if (alpha.size() < width * height) return std::nullopt;
    std::size_t minColumn = width, maxColumn = 0, minRow = height, maxRow = 0;
    bool any = false;
    for (std::size_t row = 0; row < height; ++row) {
        for (std::size_t column = 0; column < width; ++column) {
            if (alpha[row * width + column] < inkAlpha) continue;
            any = true;
            minColumn = std::min(minColumn, column);
            maxColumn = std::max(maxColumn, column);
            minRow = std::min(minRow, row);
            maxRow = std::max(maxRow, row);
        }
    }
    if (!any) return std::nullopt;
    const double step = 1 / scanScale;
    // Rows count from the top but the result is bottom-up, so the lowest ink row, maxRow, sets
    // minY. With a 4-point-high rect at y 0, maxRow 11 gives 4 - 12 × 0.25 = 1.
    return Rect{rect.minX() + static_cast<double>(minColumn) * step,
                rect.minY() + rect.height - static_cast<double>(maxRow + 1) * step,
                static_cast<double>(maxColumn - minColumn + 1) * step, static_cast<double>(maxRow - minRow + 1) * step};
}

double SymbolCentering::roundedToHalf(double value) { return std::round(value * 2) / 2; }

Point SymbolCentering::offset(const Rect& ink, double side) {
    return {roundedToHalf(side / 2 - ink.midX()), roundedToHalf(side / 2 - ink.midY())};
}

std::string SymbolCentering::cacheKey(std::string_view name, double side, std::string_view description) {
    // A whole side keeps its ".0", as a double's default text does.
    const std::string sideText =
        side == std::floor(side) && std::abs(side) < 1e15 ? fmt::format("{:.1f}", side) : fmt::format("{}", side);
    return fmt::format("{}@{}#{}", name, sideText, description);
}

}  // namespace telvane
