#include "TelvaneCore/Model/ScreenSpace.h"

#include <gtest/gtest.h>

#include "GeometryPrinters.h"

namespace telvane {
namespace {

// A main screen 1920 × 1080 and a second display above it, flush left.
TEST(ScreenSpace, RectanglesFlipAboutTheReferenceHeight) {
    const ScreenSpace space(1080);
    struct Case {
        Rect upward;
        Rect topDown;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}},             // the main screen itself
        {{20, 20, 400, 225}, {20, 835, 400, 225}},            // bottom-left window
        {{1500, 835, 400, 225}, {1500, 20, 400, 225}},        // top-right window
        {{0, 1080, 2560, 1440}, {0, -1440, 2560, 1440}},      // display above the main one
        {{-1280, -200, 1280, 800}, {-1280, 480, 1280, 800}},  // display left of and lower than it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(space.rectToTopDown(c.upward), c.topDown) << c.upward.x << "," << c.upward.y;
        EXPECT_EQ(space.rectFromTopDown(c.topDown), c.upward) << c.upward.x << "," << c.upward.y;
    }
}

TEST(ScreenSpace, PointsFlipAndRoundTrip) {
    const ScreenSpace space(900);
    EXPECT_EQ(space.pointToTopDown({100, 0}), (Point{100, 900}));
    EXPECT_EQ(space.pointToTopDown({100, 900}), (Point{100, 0}));
    EXPECT_EQ(space.pointFromTopDown({5, 1000}), (Point{5, -100}));
    for (Point p : {Point{0, 0}, Point{12.5, 33.25}, Point{-40, 2000}}) {
        EXPECT_EQ(space.pointFromTopDown(space.pointToTopDown(p)), p);
    }
}

// Inside a window the same flip applies with the window's height: the mute
// badge 44 points below a 36-point chrome bar of a 225-point window sits 80
// points from the window's top edge.
TEST(ScreenSpace, WindowLocalRectangles) {
    const ScreenSpace window(225);
    EXPECT_EQ(window.rectToTopDown({12, 225 - 36 - 44, 36, 32}), (Rect{12, 48, 36, 32}));
}

TEST(Geometry, ContainsIsHalfOpenAndOverlapSigned) {
    const Rect r{0, 0, 100, 50};
    EXPECT_TRUE(r.contains({0, 0}));
    EXPECT_TRUE(r.contains({99.9, 49.9}));
    EXPECT_FALSE(r.contains({100, 10}));
    EXPECT_FALSE(r.contains({10, 50}));
    EXPECT_FALSE((Rect{0, 0, 0, 10}).contains({0, 0}));
    const Overlap apart = signedOverlap(r, {150, 0, 10, 10});
    EXPECT_LT(apart.width, 0);
    const Overlap touching = signedOverlap(r, {100, 0, 10, 10});
    EXPECT_EQ(touching.width, 0);
    EXPECT_EQ(touching.area(), 0);
}

}  // namespace
}  // namespace telvane
