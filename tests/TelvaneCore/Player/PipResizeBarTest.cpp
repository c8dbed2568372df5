/*
 * Checks the resize bar's geometry and drag logic: where the bar sits against the player and an
 * optional chat column, how a vertical delta becomes a new frame kept inside a work area, where
 * the grip is centred, when a press becomes a drag, and which strokes each theme gives the
 * chamfered faces. Frames are x, y, width, height with y growing upward, so maxY is the top edge a
 * resize holds still.
 */
#include "TelvaneCore/Player/PipResizeBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GeometryPrinters.h"
#include "TelvaneCore/Player/PipBarChamfer.h"

namespace telvane {
namespace {

using Side = PipChatDock::Side;

TEST(PipResizeBar, BottomBarFrame) {
    // The bar lies under the player, at 200 − 16 = 184. Its width is the player's 400 plus 16
    // reaching out on the chat side, or it spans player and chat together: 800 − 100 = 700, plus
    // 16 = 716.
    const Rect pip{100, 200, 400, 225};
    struct Case {
        std::string name;
        std::optional<Rect> chat;
        Side side;
        Rect expected;
    };
    // Left cases put the extra 16 before x, giving 84 and −216. The chat at 480..490 lies inside
    // the player's reach of 100..516, so the bar is the same as with no chat.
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
    // A negative delta grows the frame: 225 + 50 = 275 high, 16:9 wide, with x and the top edge
    // kept.
    const Rect grown = PipResizeBar::resizedFrame(pip, -50, PipAspect::widescreen);
    EXPECT_DOUBLE_EQ(grown.height, 275);
    EXPECT_DOUBLE_EQ(grown.width, 275 * 16.0 / 9.0);
    EXPECT_DOUBLE_EQ(grown.x, 100);
    EXPECT_DOUBLE_EQ(grown.maxY(), pip.maxY());

    // A delta of 200 would leave 25 high. Instead the frame stops at 280 by 157.5 (280 × 9/16),
    // with its top still at 425.
    const Rect shrunk = PipResizeBar::resizedFrame(pip, 200, PipAspect::widescreen);
    EXPECT_EQ(shrunk, (Rect{100, 425 - 157.5, 280, 157.5}));
}

// A screen of 1280 by 800 less a 30-point panel along its bottom.
TEST(PipResizeBar, AResizeStaysInTheWorkArea) {
    // x runs 0..1280 and y runs 30..800. The 16-point bar must fit too, so the lowest y is 46, and
    // a bar reaching sideways keeps the right edge at 1264.
    const Rect work{0, 30, 1280, 770};
    const double r = 16.0 / 9.0;
    struct Case {
        std::string name;
        Rect pip;
        double deltaY;
        Rect expected;
        PipAspect aspect = PipAspect::widescreen;
    };
    // At x 860 a 425-high frame is shifted left so it ends at 1264. At y 66, a frame keeping its
    // top at 291 would start at −34, so it is pushed up to 46. With −2000 the width stops at 1248,
    // 16 in from each side, and the vertical frame's height stops at 800 − 46. A frame already
    // ending at 1400 keeps that right edge.
    const Case cases[] = {
        {"room to grow: top-left kept", {100, 400, 400, 225}, -50, {100, 350, 275 * r, 275}},
        {"in the top-right corner: grows to the left, its bar's reach inside",
         {860, 555, 400, 225},
         -200,
         {1280 - 16 - 425 * r, 355, 425 * r, 425}},
        {"in the bottom-left corner: grows upward, its resize bar above the panel",
         {20, 66, 400, 225},
         -100,
         {20, 30 + 16, 325 * r, 325}},
        {"past both sides' room: stops at the edges",
         {860, 555, 400, 225},
         -2000,
         {16, 780 - 1248 / r, 1248, 1248 / r}},
        {"a vertical one taller than the area holds: stops at the top and the bottom",
         {100, 200, 280, 280 * r},
         -2000,
         {100, 46, (800 - 46) / r, 800 - 46},
         PipAspect::vertical},
        {"already hanging past the right edge: grows no further past it",
         {1000, 300, 400, 225},
         -50,
         {1400 - 275 * r, 250, 275 * r, 275}},
        {"shrinking keeps the top-left corner", {860, 555, 400, 225}, 100, {860, 780 - 157.5, 280, 157.5}},
    };
    for (const auto& c : cases) {
        const Rect got = PipResizeBar::resizedFrame(c.pip, c.deltaY, c.aspect, work);
        EXPECT_NEAR(got.x, c.expected.x, 1e-9) << c.name;
        EXPECT_NEAR(got.y, c.expected.y, 1e-9) << c.name;
        EXPECT_NEAR(got.width, c.expected.width, 1e-9) << c.name;
        EXPECT_NEAR(got.height, c.expected.height, 1e-9) << c.name;
    }
}

TEST(PipBarChamfer, CutLengths) {
    // inset is compared bit for bit. corners[1] sits at W − c, so the 20-wide bar's cut is 10,
    // half its length, while the 400-wide bar gets the full inset.
    EXPECT_EQ(PipBarChamfer::inset(16), 15.999999999999998);
    const auto small = PipBarChamfer::face(20, 16, PipBarChamfer::Front::bottom, Side::right);
    EXPECT_EQ(small.corners[1], (Point{10, 16}));
    const auto wide = PipBarChamfer::face(400, 16, PipBarChamfer::Front::bottom, Side::right);
    EXPECT_EQ(wide.corners[3], (Point{15.999999999999998, 0}));
}

TEST(PipBarChamfer, FacesByFrontAndSide) {
    using PipBarChamfer::Front;
    // Each face lists its four-corner outline first, then two three-point runs and two two-point
    // edges along it, all in local coordinates 0..W by 0..H. Side::left mirrors every point of
    // Side::right in x.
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
    // Front::left mirrors Front::right across the 16-point width.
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

TEST(PipResizeBar, GripCentredUnderThePlayersPart) {
    struct Case {
        std::string name;
        double playerWidth;
        Side side;
        double centreX;
    };
    const Case cases[] = {
        {"chat on the left", 400, Side::left, 600},
        {"chat on the right", 400, Side::right, 200},
        {"no player width", 0, Side::left, 400},
        {"player wider than the strip", 900, Side::right, 400},
    };
    for (const auto& c : cases) {
        // The grip's y is (16 − 10) / 2 = 3. Chat on the left leaves the player the strip's right
        // 400, centred at 600; chat on the right leaves it the left 400, centred at 200. A zero
        // player width, or one wider than the strip, falls back to the strip's centre, 400.
        const Rect grip = PipResizeBar::gripFrame({800, 16}, {14, 10}, c.playerWidth, c.side);
        EXPECT_DOUBLE_EQ(grip.midX(), c.centreX) << c.name;
        EXPECT_DOUBLE_EQ(grip.y, 3) << c.name;
        EXPECT_EQ(grip.size(), (Size{14, 10})) << c.name;
    }
}

TEST(PipResizeBar, DragReportsTheWholeOffsetOnceItPassesThreePoints) {
    using Report = PipResizeBar::Drag::Report;
    struct Step {
        double y;
        Report report;
        double offset;
    };
    struct Case {
        std::string name;
        std::vector<Step> moves;
        bool ends;
    };
    // Offsets are y − 100. Moves to 102 and 97.5 stay under 3 and report nothing. Moves to 105 and
    // 97 (exactly 3) begin the drag, and every later move reports changed with the whole offset
    // from the press, even back at 0.
    const Case cases[] = {
        {"a press that moves less than 3 points", {{102, Report::none, 0}, {97.5, Report::none, 0}}, false},
        {"up 5 and back",
         {{105, Report::began, 5}, {105, Report::changed, 5}, {102, Report::changed, 2}, {100, Report::changed, 0}},
         true},
        {"down exactly 3", {{97, Report::began, -3}, {90, Report::changed, -10}}, true},
    };
    for (const auto& c : cases) {
        PipResizeBar::Drag drag;
        drag.press(100);
        for (const auto& step : c.moves) {
            double offset = 0;
            const Report report = drag.move(step.y, offset);
            EXPECT_EQ(report, step.report) << c.name << " at " << step.y;
            if (report == Report::began) drag.move(step.y, offset);  // the first change comes with the start
            if (report != Report::none) {
                // For a began step, this is the offset written by the repeat move.
                EXPECT_DOUBLE_EQ(offset, step.offset) << c.name << " at " << step.y;
            }
        }
        // release is true only after a drag began; after it, moves report none until the next
        // press.
        EXPECT_EQ(drag.release(), c.ends) << c.name;
        double offset = 0;
        EXPECT_EQ(drag.move(200, offset), Report::none) << c.name << ": no press, no reports";
    }
}

TEST(PipResizeBar, ADroppedDragReportsNoEnd) {
    PipResizeBar::Drag drag;
    drag.press(0);
    double offset = 0;
    EXPECT_EQ(drag.move(10, offset), PipResizeBar::Drag::Report::began);
    // drop ends a begun drag without an end, so the following release reports false.
    drag.drop();
    EXPECT_FALSE(drag.dragging());
    EXPECT_FALSE(drag.release());
}

TEST(PipBarChamfer, PaperTakesItsOwnStrokes) {
    // Only paper gets its own alphas and a dark seam; the three dark themes share one set with a
    // white seam.
    const auto paper = PipBarChamfer::strokes(ColorTheme::paper);
    EXPECT_EQ(paper.highlight, white.withAlpha(0.8));
    EXPECT_EQ(paper.shade, black.withAlpha(0.147));
    EXPECT_EQ(paper.seam, black.withAlpha(0.108));
    for (const ColorTheme theme : {ColorTheme::ember, ColorTheme::slate, ColorTheme::midnight}) {
        const auto dark = PipBarChamfer::strokes(theme);
        EXPECT_EQ(dark.highlight, white.withAlpha(0.22));
        EXPECT_EQ(dark.shade, black.withAlpha(0.42));
        EXPECT_EQ(dark.seam, white.withAlpha(0.18));
    }
}

}  // namespace
}  // namespace telvane
