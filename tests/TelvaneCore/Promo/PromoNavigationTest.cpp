/*
 * Tests carousel navigation: wrapping steps, mapping a pager dot to a slide and a point to a dot,
 * and the direction of a move. slideForDot is checked against PromoRotation::pager, so that the
 * slide chosen for a dot lights that dot.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Promo/PromoNavigation.h"
#include "TelvaneCore/Promo/PromoRotation.h"

using namespace telvane;

TEST(PromoNavigation, StepWrapsAroundBothEnds) {
    struct Case {
        int current, by, slides, expected;
    };
    // The result is (current + by) modulo slides, kept non-negative: 2+7 gives 4, and 1-13 = -12
    // gives 3. A zero or negative count gives 0.
    const Case cases[] = {
        {4, 1, 5, 0}, {0, -1, 5, 4}, {2, 7, 5, 4}, {3, 1, 0, 0}, {1, -13, 5, 3}, {0, 0, 1, 0}, {3, 1, -4, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PromoNavigation::step(c.current, c.by, c.slides), c.expected)
            << c.current << " by " << c.by << " of " << c.slides;
    }
}

TEST(PromoNavigation, ADotShowsTheFirstSlideThatLightsIt) {
    // Ten slides share eight dots. A dot out of range is clamped to the first or last slide, and
    // with four slides each dot is its own slide.
    const int forTen[] = {0, 2, 3, 4, 5, 7, 8, 9};
    for (int dot = 0; dot < 8; ++dot) EXPECT_EQ(PromoNavigation::slideForDot(dot, 10), forTen[dot]) << dot;
    EXPECT_EQ(PromoNavigation::slideForDot(12, 10), 9);
    EXPECT_EQ(PromoNavigation::slideForDot(-1, 10), 0);
    EXPECT_EQ(PromoNavigation::slideForDot(3, 4), 3);
    EXPECT_EQ(PromoNavigation::slideForDot(0, 0), 0);
    // The slide a dot shows lights that same dot, for every count.
    for (int slides = 1; slides <= 20; ++slides) {
        // For each count, a dot's slide lights that dot while the slide before it does not, so the
        // slide is the first to light it.
        const int dots = PromoRotation::pager(slides, 0).dots;
        for (int dot = 0; dot < dots; ++dot) {
            const int slide = PromoNavigation::slideForDot(dot, slides);
            EXPECT_EQ(PromoRotation::pager(slides, slide).lit, dot) << slides << " slides, dot " << dot;
            if (slide > 0) {
                EXPECT_NE(PromoRotation::pager(slides, slide - 1).lit, dot);
            }
        }
    }
}

TEST(PromoNavigation, DotUnderAPoint) {
    struct Case {
        double x;
        int dots;
        double pitch;
        int expected;
    };
    // The dot is floor(x / pitch) clamped to 0..dots-1: 20/9 gives 2 and 8.99 gives 0. A zero
    // pitch or no dots gives 0.
    const Case cases[] = {
        {20, 8, 9, 2}, {-3, 8, 9, 0}, {100, 8, 9, 7}, {20, 8, 0, 0}, {20, 0, 9, 0}, {8.99, 8, 9, 0}, {9, 8, 9, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(PromoNavigation::dot(c.x, c.dots, c.pitch), c.expected) << c.x;
}

TEST(PromoNavigation, Direction) {
    EXPECT_EQ(PromoNavigation::direction(0), PromoDirection::forward);
    EXPECT_EQ(PromoNavigation::direction(1), PromoDirection::forward);
    EXPECT_EQ(PromoNavigation::direction(-1), PromoDirection::back);
    // Going to a lower index is back; staying at the same index counts as forward.
    EXPECT_EQ(PromoNavigation::direction(3, 1), PromoDirection::back);
    EXPECT_EQ(PromoNavigation::direction(7, 0), PromoDirection::back);
    EXPECT_EQ(PromoNavigation::direction(0, 7), PromoDirection::forward);
    EXPECT_EQ(PromoNavigation::direction(2, 2), PromoDirection::forward);
}
