#include "TelvaneCore/Player/PipResizeBar.h"

#include <gtest/gtest.h>

#include <string>

#include "GeometryPrinters.h"
#include "TelvaneCore/Player/PipBarChamfer.h"

namespace telvane {
namespace {

using Side = PipChatDock::Side;

TEST(PipResizeBar, BottomBarFrame) {
    const Rect pip{100, 200, 400, 225};
    struct Case {
        std::string name;
        std::optional<Rect> chat;
        Side side;
        Rect expected;
    };
    const Case cases[] = {
        {"no chat, right", std::nullopt, Side::right, {100, 184, 416, 16}},
        {"no chat, left", std::nullopt, Side::left, {84, 184, 416, 16}},
        {"chat column to the right", Rect{500, 150, 300, 275}, Side::right, {100, 184, 716, 16}},
        {"chat column to the left", Rect{-200, 150, 300, 275}, Side::left, {-216, 184, 716, 16}},
        {"narrow chat inside the player's reach", Rect{480, 150, 10, 275}, Side::right, {100, 184, 416, 16}},
    };
    for (const auto& c : cases) EXPECT_EQ(PipResizeBar::bottomBarFrame(pip, c.chat, c.side), c.expected) << c.name;
}

TEST(PipResizeBar, ResizedFrameKeepsTopLeft) {
    const Rect pip{100, 200, 400, 225};
    const Rect grown = PipResizeBar::resizedFrame(pip, -50, PipAspect::widescreen);
    EXPECT_DOUBLE_EQ(grown.height, 275);
    EXPECT_DOUBLE_EQ(grown.width, 275 * 16.0 / 9.0);
    EXPECT_DOUBLE_EQ(grown.x, 100);
    EXPECT_DOUBLE_EQ(grown.maxY(), pip.maxY());

    const Rect shrunk = PipResizeBar::resizedFrame(pip, 200, PipAspect::widescreen);
    EXPECT_EQ(shrunk, (Rect{100, 425 - 157.5, 280, 157.5}));
}

TEST(PipBarChamfer, CutLengths) {
    EXPECT_EQ(PipBarChamfer::inset(16), 15.999999999999998);
    const auto small = PipBarChamfer::face(20, 16, PipBarChamfer::Front::bottom, Side::right);
    EXPECT_EQ(small.corners[1], (Point{10, 16}));
    const auto wide = PipBarChamfer::face(400, 16, PipBarChamfer::Front::bottom, Side::right);
    EXPECT_EQ(wide.corners[3], (Point{15.999999999999998, 0}));
}

TEST(PipBarChamfer, FacesByFrontAndSide) {
    using PipBarChamfer::Front;
    const double W = 100;
    const double H = 10;
    const double c = PipBarChamfer::inset(10);
    struct Case {
        Front front;
        Side side;
        PipBarChamfer::BarFace face;
    };
    const Case cases[] = {
        {Front::bottom,
         Side::right,
         {{{0, H}, {W - c, H}, {W, 0}, {c, 0}},
          {{c, 0}, {0, H}, {W - c, H}},
          {{c, 0}, {W, 0}, {W - c, H}},
          {{W - c, H}, {W, 0}},
          {{c, 0}, {0, H}}}},
        {Front::bottom,
         Side::left,
         {{{c, H}, {W, H}, {W - c, 0}, {0, 0}},
          {{W - c, 0}, {W, H}, {c, H}},
          {{W - c, 0}, {0, 0}, {c, H}},
          {{0, 0}, {c, H}},
          {{W - c, 0}, {W, H}}}},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(PipBarChamfer::face(W, H, k.front, k.side), k.face) << static_cast<int>(k.side);
    }

    // A side bar 16 wide and 300 high: the cut runs along its height and
    // does not depend on the chat side.
    const double s = PipBarChamfer::inset(16);
    const auto right = PipBarChamfer::face(16, 300, Front::right, Side::left);
    EXPECT_EQ(right, PipBarChamfer::face(16, 300, Front::right, Side::right));
    EXPECT_EQ(right.corners, (std::vector<Point>{{0, s}, {0, 300}, {16, 300 - s}, {16, 0}}));
    EXPECT_EQ(right.seam, (std::vector<Point>{{16, 0}, {0, s}}));
    const auto left = PipBarChamfer::face(16, 300, Front::left, Side::right);
    EXPECT_EQ(left.corners, (std::vector<Point>{{16, s}, {16, 300}, {0, 300 - s}, {0, 0}}));
    EXPECT_EQ(left.freeCut, (std::vector<Point>{{16, 300}, {0, 300 - s}}));
    // A side bar shorter than twice its thickness is cut at half its length.
    EXPECT_EQ(PipBarChamfer::face(16, 20, Front::left, Side::left).corners[0], (Point{16, 10}));
}

}  // namespace
}  // namespace telvane
