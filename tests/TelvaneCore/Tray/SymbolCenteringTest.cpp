#include "TelvaneCore/Tray/SymbolCentering.h"

#include <gtest/gtest.h>

#include <vector>

namespace telvane {
namespace {

// A scan of w × h pixels with the given pixels (column, row from the top) set to `alpha`.
std::vector<std::uint8_t> scan(int w, int h, std::initializer_list<std::pair<int, int>> ink, std::uint8_t alpha = 255) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h), 0);
    for (auto [column, row] : ink) pixels[static_cast<std::size_t>(row * w + column)] = alpha;
    return pixels;
}

TEST(SymbolCentering, InkBoundsInPointsBottomUp) {
    const Rect box{0, 0, 4, 4};  // 16 × 16 pixels
    struct Case {
        const char* name;
        std::vector<std::uint8_t> pixels;
        std::optional<Rect> expected;
    };
    const std::vector<Case> cases = {
        {"one pixel at the top left", scan(16, 16, {{0, 0}}), Rect{0, 3.75, 0.25, 0.25}},
        {"one pixel at the bottom right", scan(16, 16, {{15, 15}}), Rect{3.75, 0, 0.25, 0.25}},
        {"a centred block", scan(16, 16, {{6, 6}, {9, 9}}), Rect{1.5, 1.5, 1, 1}},
        {"nothing reaches the ink alpha", scan(16, 16, {{3, 3}, {12, 12}}, 24), std::nullopt},
        {"alpha 25 is ink", scan(16, 16, {{3, 3}}, 25), Rect{0.75, 3, 0.25, 0.25}},
        {"empty", scan(16, 16, {}), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SymbolCentering::inkBounds(c.pixels, 16, 16, box), c.expected) << c.name;

    // Fringes of alpha 24 or less do not widen the ink.
    auto fringed = scan(16, 16, {{6, 6}, {9, 9}});
    fringed[0] = 24;
    fringed[16 * 16 - 1] = 10;
    EXPECT_EQ(SymbolCentering::inkBounds(fringed, 16, 16, box), (Rect{1.5, 1.5, 1, 1}));
    // A buffer shorter than its size says is no scan.
    EXPECT_EQ(SymbolCentering::inkBounds(std::vector<std::uint8_t>(10, 255), 16, 16, box), std::nullopt);
}

TEST(SymbolCentering, OffsetsRoundToHalfPoints) {
    struct Case {
        Rect ink;
        double side;
        Point expected;
    };
    const std::vector<Case> cases = {
        // Ink exactly centred in a 13 × 13 box: (side − 13) / 2 = 4.5.
        {{0, 0, 13, 13}, 22, {4.5, 4.5}},
        {{1, 2, 10, 8}, 22, {5, 5}},
        {{0.25, 0, 12.5, 13}, 22, {4.5, 4.5}},
        // 11 − 6.375 = 4.625 rounds to 4.5; 11 − 6.125 = 4.875 rounds to 5.
        {{0, 0, 12.75, 12.25}, 22, {4.5, 5}},
        // Halves of a half point round away from zero: 11 − 6.25 = 4.75 → 5, −0.25 → −0.5.
        {{0, 0, 12.5, 22.5}, 22, {5, -0.5}},
    };
    for (const auto& c : cases) EXPECT_EQ(SymbolCentering::offset(c.ink, c.side), c.expected);
}

TEST(SymbolCentering, ScanSizeAndCacheKey) {
    EXPECT_EQ(SymbolCentering::scanPixels({0, 0, 13, 13}), (std::pair{52, 52}));
    EXPECT_EQ(SymbolCentering::scanPixels({0, 0, 13.1, 0.3}), (std::pair{53, 2}));
    EXPECT_EQ(SymbolCentering::scanPixels({0, 0, 0.2, 13}), (std::pair{1, 52}));
    EXPECT_EQ(SymbolCentering::scanPixels({0, 0, 0, 13}), std::nullopt);
    EXPECT_EQ(SymbolCentering::cacheKey("pin", 22, ""), "pin@22.0#");
    EXPECT_EQ(SymbolCentering::cacheKey("pin", 22.5, "Pin"), "pin@22.5#Pin");
}

}  // namespace
}  // namespace telvane
