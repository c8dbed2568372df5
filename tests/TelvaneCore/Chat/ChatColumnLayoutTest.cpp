/*
 * Checks that ChatColumnLayout::of splits a column into four rectangles at sizes from roomy down
 * to zero, and that no width or height ever drops below zero.
 */
#include "TelvaneCore/Chat/ChatColumnLayout.h"

#include <gtest/gtest.h>

#include "GeometryPrinters.h"

namespace telvane {
namespace {

struct ColumnCase {
    Size column;
    ChatColumnLayout layout;
};

TEST(ChatColumnLayout, PlacesTheHeaderTheEdgeAndTheChatNeverNegative) {
    // At 380 wide the inset rectangle is 355 wide (380 less 25). At 20 wide that would be −5, so
    // it is 0, while the 28-high strip's y may go negative.
    const ColumnCase cases[] = {
        {{380, 1000}, {{1, 972, 379, 28}, {12, 7, 355, 14}, {0, 0, 1, 1000}, {1, 0, 379, 972}}},
        // Narrower than the title's insets, shorter than the header.
        {{20, 20}, {{1, -8, 19, 28}, {12, 7, 0, 14}, {0, 0, 1, 20}, {1, 0, 19, 0}}},
        {{0, 0}, {{1, -28, 0, 28}, {12, 7, 0, 14}, {0, 0, 1, 0}, {1, 0, 0, 0}}},
    };
    for (const ColumnCase& c : cases)
        EXPECT_EQ(ChatColumnLayout::of(c.column), c.layout) << ::testing::PrintToString(c.column);
}

}  // namespace
}  // namespace telvane
