/*
 * Checks ImageBudget's memory arithmetic: the byte cost of a pixel size at four bytes per pixel,
 * the pixel size a point size needs at a display scale, and the size a source is shrunk to so that
 * it still covers a target. Each function must saturate instead of overflowing, give zero for
 * zero, negative or NaN sizes, and absorb floating-point error that would push a result one pixel
 * off.
 */
#include "TelvaneCore/Support/ImageBudget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace telvane {
namespace ImageBudget {
// Found by argument lookup, so failures show sizes.
void PrintTo(const Size& s, std::ostream* os) { *os << s.width << " x " << s.height; }
}  // namespace ImageBudget

namespace {

using ImageBudget::Size;

TEST(ImageBudget, CostOfWholePixels) {
    EXPECT_EQ(ImageBudget::cost(1920, 1080), 1920 * 1080 * 4);
    EXPECT_EQ(ImageBudget::cost(0, 1080), 0);
    EXPECT_EQ(ImageBudget::cost(-1, 5), 0);
    EXPECT_EQ(ImageBudget::cost(5, -1), 0);
    EXPECT_EQ(ImageBudget::cost(1, 1), ImageBudget::bytesPerPixel);
}

TEST(ImageBudget, CostOfAPixelSizeRoundsHalvesAway) {
    // Each side is rounded half away from zero before multiplying: 99.5 becomes 100 and 100.4
    // becomes 100, so 100 × 100 × 4 = 40000.
    EXPECT_EQ(ImageBudget::cost(Size{99.5, 100.4}), 40000);
    EXPECT_EQ(ImageBudget::cost(Size{0.4, 100}), 0);
    EXPECT_EQ(ImageBudget::cost(Size{0.5, 1}), 4);
    EXPECT_EQ(ImageBudget::cost(Size{-0.4, 100}), 0);
}

TEST(ImageBudget, CostNeverOverflows) {
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    // (max / 2) × 3 × 4 overflows int64, so the cost saturates at the maximum, while a NaN side
    // counts as zero.
    EXPECT_EQ(ImageBudget::cost(max / 2, 3), max);
    EXPECT_EQ(ImageBudget::cost(Size{1e300, 1e300}), max);
    EXPECT_EQ(ImageBudget::cost(Size{std::nan(""), 10}), 0);
}

TEST(ImageBudget, TargetPixelSize) {
    struct Case {
        Size points;
        double scale;
        Size expected;
    };
    // Points times scale are rounded up: 120.3 × 2 = 240.6 gives 241, and 67.5 × 2 gives exactly
    // 135. 100 ÷ 3 × 3 must give 100, not 101.
    const std::vector<Case> cases = {
        {{120.3, 67.5}, 2, {241, 135}}, {{120.3, 67.5}, 0.5, {121, 68}},  // a scale below 1 counts as 1
        {{120, 67}, 1, {120, 67}},      {{0, 67.5}, 2, {0, 0}},
        {{120, -1}, 2, {0, 0}},         {{100.0 / 3.0, 10}, 3, {100, 30}},  // binary noise above a whole number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.points) + " @" + std::to_string(c.scale));
        EXPECT_EQ(ImageBudget::targetPixelSize(c.points, c.scale), c.expected);
    }
}

TEST(ImageBudget, FittedPixelSize) {
    struct Case {
        Size source;
        Size target;
        Size expected;
    };
    // The source is scaled by the larger of the two target-to-source ratios so it covers the
    // target, and is never enlarged. For 1280 × 720 into 240 × 240, the height ratio 1/3 wins, and
    // the width 426.67 rounds up to 427. A zero source side gives 0 × 0, and a zero target side
    // leaves the source unchanged.
    const std::vector<Case> cases = {
        {{1280, 720}, {240, 135}, {240, 135}},
        {{1280, 720}, {240, 240}, {427, 240}},
        {{1280, 720}, {2560, 1440}, {1280, 720}},  // never scaled up
        {{4000, 1}, {10, 10}, {4000, 1}},
        {{1000, 1000}, {1, 1}, {1, 1}},
        {{1000, 10}, {1, 1}, {100, 1}},
        {{0, 720}, {240, 135}, {0, 0}},
        {{1280, 720}, {0, 135}, {1280, 720}},
        {{25, 25}, {7, 7}, {7, 7}},  // 25 × (7 ÷ 25) is a hair above 7 in binary
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.source) + " into " + testing::PrintToString(c.target));
        EXPECT_EQ(ImageBudget::fittedPixelSize(c.source, c.target), c.expected);
    }
}

// Covering the target exactly on one side: that side comes out as the target.
TEST(ImageBudget, FittedPixelSizeHitsTheTargetSideExactly) {
    // Source heights are twice the widths and the target height is 1, so the width ratio always
    // wins. The fitted width must then equal the target exactly, with no extra pixel from ratio
    // error.
    for (int source = 2; source <= 600; ++source) {
        for (int target = 1; target < source; ++target) {
            const Size fitted =
                ImageBudget::fittedPixelSize(Size{double(source), double(source * 2)}, Size{double(target), 1});
            ASSERT_EQ(fitted.width, target) << source << " into " << target;
        }
    }
}

}  // namespace
}  // namespace telvane
