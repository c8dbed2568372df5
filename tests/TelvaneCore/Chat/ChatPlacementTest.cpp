/*
 * Tests ChatPlacement, a value with three kinds: drawer, parked and column. A column placement
 * remembers whether it came from parked, so outOfColumn returns there. The tests also check each
 * kind's Look and whether it reports its width.
 */
#include "TelvaneCore/Chat/ChatPlacement.h"

#include <gtest/gtest.h>

namespace telvane {
namespace {

TEST(ChatPlacement, MovesInAndOutOfTheColumnBackToWhereItWas) {
    struct Case {
        const char* name;
        ChatPlacement from;
        ChatPlacement into;
        ChatPlacement outOf;
    };
    const Case cases[] = {
        {"drawer", ChatPlacement::drawer(), ChatPlacement::column(false), ChatPlacement::drawer()},
        {"parked", ChatPlacement::parked(), ChatPlacement::column(true), ChatPlacement::parked()},
        {"column from a drawer", ChatPlacement::column(false), ChatPlacement::column(false), ChatPlacement::drawer()},
        {"column from parked", ChatPlacement::column(true), ChatPlacement::column(true), ChatPlacement::parked()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.from.intoColumn(), c.into) << c.name;
        EXPECT_EQ(c.from.outOfColumn(), c.outOf) << c.name;
        // A round trip into and out of the column returns a drawer or parked placement to itself.
        // A column placement returns to the placement its flag remembers.
        EXPECT_EQ(c.from.intoColumn().outOfColumn(), c.from.isColumn() ? c.outOf : c.from) << c.name;
    }
    EXPECT_NE(ChatPlacement::column(true), ChatPlacement::column(false));
    // A default-constructed placement is a drawer.
    EXPECT_EQ(ChatPlacement(), ChatPlacement::drawer());
}

TEST(ChatPlacement, EachPlacementsPanel) {
    using Look = ChatPlacement::Look;
    struct Case {
        ChatPlacement placement;
        Look look;
        bool reportsWidth;
    };
    // Both column placements share one Look and report no width, so the remembered flag does not
    // change how the panel looks. Only parked has 0 as its second field.
    const Case cases[] = {
        {ChatPlacement::drawer(), Look{false, 1, true, true, false, false}, true},
        {ChatPlacement::parked(), Look{false, 0, false, false, false, true}, true},
        {ChatPlacement::column(true), Look{true, 1, true, true, true, false}, false},
        {ChatPlacement::column(false), Look{true, 1, true, true, true, false}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.placement.look(), c.look);
        EXPECT_EQ(c.placement.reportsWidth(), c.reportsWidth);
    }
}

}  // namespace
}  // namespace telvane
