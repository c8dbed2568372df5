#include <gtest/gtest.h>

#include "TelvaneCore/Tray/ReorderStack.h"

using namespace telvane;

TEST(ReorderStack, Empty) {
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
    EXPECT_EQ(stack.listHeight(), 156);

    struct Case {
        const char* what;
        double got;
        double expected;
    };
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
    const ReorderStack stack{{40, 60, 40}, 8};
    struct Case {
        long from;
        double visualOffset;
        long current;
        long target;
        const char* what;
    };
    const Case cases[] = {
        {0, 10, 0, 0, "centre 30, below the first threshold 38"},
        {0, 40, 0, 1, "centre 60, past 38, below 96"},
        {0, 80, 0, 2, "centre 100, past 96"},
        {0, 12, 1, 1, "held over slot 1, threshold drops to 22: stays"},
        {0, 1, 1, 0, "held over slot 1, centre 21 goes back"},
        {2, -60, 2, 2, "dragged up: centre 76 not yet a gap past item 1's midpoint 78"},
        {2, -70, 2, 1, "dragged up: centre 66 is"},
        {2, -200, 2, 0, "far up"},
        {4, 10, 0, 4, "from outside"},
    };
    for (const auto& c : cases) EXPECT_EQ(stack.targetIndex(c.from, c.visualOffset, c.current), c.target) << c.what;
}
