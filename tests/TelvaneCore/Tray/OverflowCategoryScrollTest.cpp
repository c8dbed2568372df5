/*
 * Checks the thin scroll indicator drawn for overflowing categories. It covers the indicator's
 * geometry from viewport height, content height and offset, the offset read from reported scroll
 * metrics, and the fill colours for each palette.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Tray/OverflowCategoryScroll.h"

using namespace telvane;
// The directives below stay within this file when its folder compiles as one unit.
namespace overflow_category_scroll_test {
using namespace telvane::OverflowCategoryScroll;

TEST(OverflowCategoryScroll, Indicator) {
    struct Case {
        double viewport, content, offset;
        ThinOverflowScroller expected;
        const char* what;
    };
    // Worked from the first rows: a 200-pt viewport gives a 188-pt track, a thumb of 188·200/400 =
    // 94 and 94 of travel. An offset of 100 out of 200 scrollable moves the thumb 47. Offsets past
    // the end clamp, and the thumb and travel have floors of 14 and 1.
    const Case cases[] = {
        {200, 400, 0, {188, 94, 94, 0}, "at the top"},
        {200, 400, 100, {188, 94, 94, 47}, "half way"},
        {200, 400, 200, {188, 94, 94, 94}, "at the bottom"},
        {200, 400, 900, {188, 94, 94, 94}, "past the bottom"},
        {200, 4000, 0, {188, 14, 174, 0}, "the thumb never thinner than 14"},
        {10, 400, 900, {1, 14, 1, 1}, "a tiny area: the thumb overhangs and moves 1 pt"},
        {200, 100, 50, {188, 188, 1, 1}, "content shorter than the area"},
        {200, 1, 0, {188, 188, 1, 0}, "before the first report"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ThinOverflowScroller::of(c.viewport, c.content, c.offset), c.expected) << c.what;
    }
}

TEST(OverflowCategoryScroll, ReportedOffset) {
    struct Case {
        double minY, offset;
    };
    // The offset is minY negated and never below 0.
    const Case cases[] = {{0, 0}, {-30, 30}, {12, 0}};
    for (const auto& c : cases) EXPECT_EQ((ScrollMetrics{400, c.minY}.offset()), c.offset) << c.minY;

    EXPECT_EQ(indicator(200, {400, -100}).thumbY, 47);
    EXPECT_EQ(indicator(200, {400, 40}).thumbY, 0);  // pulled down past the top
    EXPECT_EQ(indicator(200, ScrollMetrics{}), ThinOverflowScroller::of(200, 1, 0));
}

TEST(OverflowCategoryScroll, Fills) {
    EXPECT_EQ(ThinOverflowScroller::trackFill(ThemePalette::paper), black.withAlpha(0.024));
    EXPECT_EQ(ThinOverflowScroller::thumbFill(ThemePalette::paper), black.withAlpha(0.09));
    EXPECT_EQ(ThinOverflowScroller::trackFill(ThemePalette::slate), white.withAlpha(0.04));
    EXPECT_EQ(ThinOverflowScroller::thumbFill(ThemePalette::slate), white.withAlpha(0.15));
}

}  // namespace overflow_category_scroll_test
