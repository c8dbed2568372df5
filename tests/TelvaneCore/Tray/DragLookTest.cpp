/*
 * Checks the drag animation helpers. It samples the spring progress curve and caps its overshoot.
 * It also checks the shadow blur, which grows a mask by a margin on every side while keeping its
 * summed alpha.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "TelvaneCore/Tray/DragLook.h"

using namespace telvane;

TEST(DragLook, SpringStartsAtRestSettlesWithoutVisibleOvershoot) {
    EXPECT_EQ(DragLook::springProgress(-1), 0);
    EXPECT_EQ(DragLook::springProgress(0), 0);
    // Response 0.34 s, damping 0.86: most of the way within a tenth of a second.
    EXPECT_NEAR(DragLook::springProgress(0.05), 0.25, 0.01);
    EXPECT_NEAR(DragLook::springProgress(0.10), 0.60, 0.01);
    EXPECT_NEAR(DragLook::springProgress(0.20), 0.946, 0.01);
    double highest = 0;
    // Samples every 10 ms over two seconds; the peak must stay under 1.01, so any overshoot is
    // below one percent.
    for (double t = 0; t <= 2; t += 0.01) highest = std::max(highest, DragLook::springProgress(t));
    EXPECT_LT(highest, 1.01);
    EXPECT_NEAR(DragLook::springProgress(DragLook::springSeconds), 1, 0.001);
}

TEST(DragLook, ShadowBlurSpreadsAMaskKeepingItsWeight) {
    EXPECT_EQ(DragLook::shadowMargin(12), 18);
    EXPECT_EQ(DragLook::shadowMargin(0), 0);
    const DragLook::Mask dot{1, 1, {1}};
    EXPECT_EQ(DragLook::blurred(dot, 0), dot);

    const DragLook::Mask square{4, 4, std::vector<float>(16, 1.0F)};
    const auto out = DragLook::blurred(square, 12);
    // A blur of 12 gives a margin of 18 per side, so the 4 by 4 mask grows to 4 + 36 = 40 each
    // way.
    ASSERT_EQ(out.width, 4 + 36);
    ASSERT_EQ(out.height, 4 + 36);
    // Sixteen opaque cells sum to 16; spreading them may not gain or lose more than 0.05 of that
    // weight.
    EXPECT_NEAR(std::accumulate(out.alpha.begin(), out.alpha.end(), 0.0), 16, 0.05);
    const auto at = [&](int x, int y) { return out.alpha[static_cast<std::size_t>(y * out.width + x)]; };
    // Symmetric about the centre, highest there, fading to the edges.
    EXPECT_FLOAT_EQ(at(19, 19), at(20, 20));
    EXPECT_FLOAT_EQ(at(5, 19), at(34, 19));
    EXPECT_GT(at(19, 19), at(10, 19));
    EXPECT_LT(at(0, 0), 0.001F);
}
