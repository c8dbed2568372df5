/*
 * Checks ReorderStack, the geometry of dragging one item through a vertical list of given heights
 * and a fixed gap. originY gives a slot's top, travel the distance between two slots, and offset
 * how far a passed neighbour shifts. clampedOffset keeps a drag inside the list, and targetIndex
 * picks the slot under a dragged item with hysteresis. Indexes outside the list yield 0 offsets,
 * and targetIndex returns the start index.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Tray/ReorderStack.h"

using namespace telvane;

TEST(ReorderStack, Empty) {
    // With no items every measure is 0, whatever index or offset is asked for.
    const ReorderStack empty{{}, 8};
    EXPECT_EQ(empty.count(), 0);
    EXPECT_EQ(empty.listHeight(), 0);
    EXPECT_EQ(empty.originY(3), 0);
    EXPECT_EQ(empty.clampedOffset(50, 0), 0);
    EXPECT_EQ(empty.travel(0, 0), 0);
    EXPECT_EQ(empty.targetIndex(0, 30, 0), 0);
}

TEST(ReorderStack, ThreeItems) {
    const ReorderStack stack{{40, 60, 40}, 8};
    // 40 + 60 + 40 items and two 8 pt gaps give 156.
    EXPECT_EQ(stack.listHeight(), 156);

    struct Case {
        const char* what;
        double got;
        double expected;
    };
    // originY(2) = 40 + 8 + 60 + 8 = 116. Index 9 clamps to 3, one past the end: 156 + 8 = 164.
    // travel(1, 2) is 48, because item 1 moves past item 2's 40 pt and one gap. offset(1, 0, 2) is
    // -48, because the neighbour moves up by dragged item 0's 40 pt plus the gap.
    const Case cases[] = {
        {"origin of 0", stack.originY(0), 0},
        {"origin of 2", stack.originY(2), 116},
        {"origin clamped to 3", stack.originY(9), 164},
        {"origin clamped to 0", stack.originY(-4), 0},
        {"travel down", stack.travel(0, 2), 116},
        {"travel up", stack.travel(2, 0), -116},
        {"travel one down", stack.travel(1, 2), 48},
        {"travel outside", stack.travel(0, 3), 0},
        {"travel to itself", stack.travel(1, 1), 0},
        {"shift up while dragged down", stack.offset(1, 0, 2), -48},
        {"shift of the last passed", stack.offset(2, 0, 2), -48},
        {"dragged item itself", stack.offset(0, 0, 2), 0},
        {"shift down while dragged up", stack.offset(0, 2, 0), 48},
        {"unpassed item", stack.offset(2, 0, 1), 0},
        {"dragged from outside", stack.offset(1, 5, 2), 0},
        {"clamped at the top", stack.clampedOffset(-500, 1), -48},
        {"clamped at the bottom", stack.clampedOffset(500, 1), 48},
        {"inside stays", stack.clampedOffset(-20, 1), -20},
        {"clamp from outside", stack.clampedOffset(30, 3), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST(ReorderStack, TargetWithHysteresis) {
    // Item 0 (40 pt) rests centred at 20, 88 or 136 as it stands first, second
    // or last; item 2 (40 pt) at 20, 68 or 136. The slot changes one gap past
    // the halfway line between two resting places.
    const ReorderStack stack{{40, 60, 40}, 8};
    struct Case {
        long from;
        double visualOffset;
        long current;
        long target;
        const char* what;
    };
    const Case cases[] = {
        {0, 40, 0, 0, "down 40: not yet a gap past the halfway line 54"},
        {0, 45, 0, 1, "down 45: past it"},
        {0, 100, 0, 2, "down 100: a gap past the halfway line 112"},
        {0, 116, 0, 2, "held at the bottom edge"},
        {0, 30, 1, 1, "held over slot 1, the line back is a gap above 54: stays"},
        {0, 20, 1, 0, "held over slot 1, back to the top"},
        {2, -40, 2, 2, "up 40: not yet a gap past the halfway line 102"},
        {2, -45, 2, 1, "up 45: past it"},
        {2, -116, 2, 0, "held at the top edge: the first slot is in reach"},
        {2, -200, 2, 0, "far up"},
        {4, 10, 0, 4, "from outside"},
    };
    for (const auto& c : cases) EXPECT_EQ(stack.targetIndex(c.from, c.visualOffset, c.current), c.target) << c.what;
}

TEST(ReorderStack, EqualItemsReachBothEnds) {
    // Dragged to the list's edge, an item of the same height as its
    // neighbours takes the end slot; it moves a slot after the same travel up
    // as down.
    const ReorderStack stack{{44, 44, 44}, 8};
    // Step between slots is 44 + 8 = 52, halfway 26, and one gap past it is 34. So 34 moves a slot
    // and 33 does not, going either way, and -35 does.
    EXPECT_EQ(stack.targetIndex(2, stack.clampedOffset(-500, 2), 2), 0);
    EXPECT_EQ(stack.targetIndex(0, stack.clampedOffset(500, 0), 0), 2);
    EXPECT_EQ(stack.targetIndex(1, 34, 1), 2);
    EXPECT_EQ(stack.targetIndex(1, 33, 1), 1);
    EXPECT_EQ(stack.targetIndex(1, -33, 1), 1);
    EXPECT_EQ(stack.targetIndex(1, -35, 1), 0);
}
