#include <gtest/gtest.h>

#include "TelvaneCore/Promo/PromoRotator.h"

using namespace telvane;

TEST(PromoRotator, ManualMovesWrapSetTheDirectionAndCount) {
    PromoRotator r;
    r.move(-1, 2);
    EXPECT_EQ(r.position, 1);
    EXPECT_EQ(r.direction, PromoDirection::back);
    r.move(1, 2);
    EXPECT_EQ(r.position, 0);
    EXPECT_EQ(r.direction, PromoDirection::forward);
    // One slide: nothing shows differently, but the move still counts.
    r.move(1, 1);
    EXPECT_EQ(r.position, 0);
    EXPECT_EQ(r.manualMoves, 3);

    // Past eight slides a dot stands for a run: dot 1 of 10 is slide 2.
    r.select(1, 10);
    EXPECT_EQ(r.position, 2);
    EXPECT_EQ(r.direction, PromoDirection::forward);
    r.select(0, 10);
    EXPECT_EQ(r.direction, PromoDirection::back);
    EXPECT_EQ(r.manualMoves, 5);
}

TEST(PromoRotator, TheAdvanceWaitsForThePointerAndNeedsTwoSlides) {
    PromoRotator r;
    r.position = 2;
    r.direction = PromoDirection::back;
    r.advance(3, true);
    EXPECT_TRUE(r.hovering);
    EXPECT_EQ(r.position, 2);
    r.advance(3, false);
    EXPECT_FALSE(r.hovering);
    EXPECT_EQ(r.position, 0);
    EXPECT_EQ(r.direction, PromoDirection::forward);
    r.advance(1, false);
    EXPECT_EQ(r.position, 0);
    EXPECT_EQ(r.manualMoves, 0);
}

TEST(PromoRotator, TheShownSlideIsThePositionWithinTheCount) {
    PromoRotator r;
    r.position = 7;
    EXPECT_EQ(r.shown(5), 2);  // a list that shrank under the banner
    EXPECT_EQ(r.shown(1), 0);
    EXPECT_EQ(r.shown(0), 0);
}
