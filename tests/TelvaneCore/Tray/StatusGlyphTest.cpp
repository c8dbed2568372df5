#include "TelvaneCore/Tray/StatusGlyph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace telvane;

namespace {

using GlyphKind = StatusGlyph::Kind;
constexpr GlyphKind kinds[] = {GlyphKind::idle, GlyphKind::upcoming, GlyphKind::live};

std::string nameOf(GlyphKind kind) { return std::string(textOf(kind)); }

bool whole(double v) { return std::abs(v - std::round(v)) < 1e-9; }

// The four sides of a rectangle, left, top, right, bottom.
struct Sides {
    double left, top, right, bottom;
};
Sides sides(const Rect& r) { return {r.minX(), r.minY(), r.maxX(), r.maxY()}; }
// A line of width `line` along the rectangle: its outer sides.
Sides outer(const Rect& r, double line) {
    return {r.minX() - line / 2, r.minY() - line / 2, r.maxX() + line / 2, r.maxY() + line / 2};
}
Sides inner(const Rect& r, double line) {
    return {r.minX() + line / 2, r.minY() + line / 2, r.maxX() - line / 2, r.maxY() - line / 2};
}
bool onPixels(const Sides& s) { return whole(s.left) && whole(s.top) && whole(s.right) && whole(s.bottom); }

}  // namespace

TEST(StatusGlyph, KindsAccentsAndTint) {
    EXPECT_EQ(StatusGlyph::kindFor(StreamPhase::live), GlyphKind::live);
    EXPECT_EQ(StatusGlyph::kindFor(StreamPhase::upcoming), GlyphKind::upcoming);
    EXPECT_EQ(StatusGlyph::kindFor(StreamPhase::offline), GlyphKind::idle);
    EXPECT_EQ(StatusGlyph::kindFor(StreamPhase::ended), GlyphKind::idle);  // an ended stream lights nothing

    const RGBAColor tint = hex(0x123456);
    EXPECT_EQ(StatusGlyph::accent(GlyphKind::idle, tint), tint);
    EXPECT_EQ(StatusGlyph::accent(GlyphKind::upcoming, tint), hex(0xF5A623));
    EXPECT_EQ(StatusGlyph::accent(GlyphKind::live, tint), hex(0xFF2D2D));
    EXPECT_EQ(StatusGlyph::tint(true), white);
    EXPECT_EQ(StatusGlyph::tint(false), black);
}

// The glyph as designed, in an 18-point square: body 1 to 17 across and 2 to
// 16 down, bar 3.5 to 14.5 and 5 to 9.6, dots on the line 12.8.
TEST(StatusGlyph, TheDesignInItsSquare) {
    for (const GlyphKind kind : kinds) {
        SCOPED_TRACE(nameOf(kind));
        const StatusGlyph g = StatusGlyph::in(kind, {0, 0, 18, 18});
        EXPECT_EQ(g.kind, kind);
        EXPECT_EQ(g.body, (StatusGlyph::RoundedRect{{1, 2, 16, 14}, 3.6}));
        EXPECT_DOUBLE_EQ(g.bodyLine, 1.5);
        EXPECT_EQ(g.bar.rect.x, 3.5);
        EXPECT_EQ(g.bar.rect.y, 5);
        EXPECT_EQ(g.bar.rect.width, 11);
        EXPECT_DOUBLE_EQ(g.bar.rect.height, 4.6);
        EXPECT_DOUBLE_EQ(g.bar.radius, 2.3);
        const double dotY = 12.8;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(g.dots[static_cast<std::size_t>(i)].centre.x, 5.8 + 3.2 * i, 1e-9) << i;
            EXPECT_NEAR(g.dots[static_cast<std::size_t>(i)].centre.y, dotY, 1e-9) << i;
            EXPECT_DOUBLE_EQ(g.dots[static_cast<std::size_t>(i)].diameter, 1.6);
        }
        EXPECT_FALSE(g.dots[0].accent);
        EXPECT_EQ(g.dots[1].accent, kind != GlyphKind::idle);
        EXPECT_FALSE(g.dots[2].accent);
    }

    // Idle: a hollow bar, nothing glows.
    const StatusGlyph idle = StatusGlyph::in(GlyphKind::idle, {0, 0, 18, 18});
    EXPECT_DOUBLE_EQ(idle.barLine, 1.2);
    EXPECT_FALSE(idle.glow);
    EXPECT_FALSE(idle.highlight);

    // Upcoming and live: a filled bar, a highlight inset 28 % of its width
    // and 1.4 high, and a glow about the bar's middle.
    struct Lit {
        GlyphKind kind;
        double glowRadius, glowOpacity, highlightOpacity;
    };
    for (const Lit& c : {Lit{GlyphKind::upcoming, 7.6, 0.36, 0.40}, Lit{GlyphKind::live, 9.2, 0.55, 0.55}}) {
        SCOPED_TRACE(nameOf(c.kind));
        const StatusGlyph g = StatusGlyph::in(c.kind, {0, 0, 18, 18});
        EXPECT_EQ(g.barLine, 0);
        ASSERT_TRUE(g.glow);
        EXPECT_EQ(g.glow->centre, (Point{9, 7.3}));
        EXPECT_DOUBLE_EQ(g.glow->radius, c.glowRadius);
        EXPECT_DOUBLE_EQ(g.glow->opacity, c.glowOpacity);
        ASSERT_TRUE(g.highlight);
        EXPECT_NEAR(g.highlight->rect.minX(), 3.5 + 0.28 * 11, 1e-9);
        EXPECT_NEAR(g.highlight->rect.maxX(), 14.5 - 0.28 * 11, 1e-9);
        EXPECT_NEAR(g.highlight->rect.minY(), 6.4, 1e-9);
        EXPECT_NEAR(g.highlight->rect.maxY(), 8.2, 1e-9);
        EXPECT_DOUBLE_EQ(g.highlight->radius, 1.2);
        EXPECT_DOUBLE_EQ(g.highlightOpacity, c.highlightOpacity);
    }

    // Another square: the same drawing scaled and moved.
    const StatusGlyph big = StatusGlyph::in(GlyphKind::live, {10, 20, 36, 36});
    EXPECT_EQ(big.body, (StatusGlyph::RoundedRect{{12, 24, 32, 28}, 7.2}));
    EXPECT_DOUBLE_EQ(big.bodyLine, 3);
    EXPECT_NEAR(big.dots[2].centre.x, 10 + 2 * 12.2, 1e-9);
    EXPECT_DOUBLE_EQ(big.glow->radius, 18.4);
}

// At the sizes trays ask for, every straight edge falls on a pixel boundary
// (a blended edge looks smudged at 22 pixels), the glyph stays symmetric and
// inside its square, its parts keep clear of each other, and no edge strays
// more than a pixel from the design.
TEST(StatusGlyph, OnWholePixelsAtTraySizes) {
    for (const int n : {16, 22, 24, 32, 36, 44, 48, 64}) {
        const double s = n / 18.0;
        for (const GlyphKind kind : kinds) {
            SCOPED_TRACE(nameOf(kind) + " at " + std::to_string(n));
            const StatusGlyph g = StatusGlyph::forPixels(kind, n);
            const StatusGlyph design = StatusGlyph::in(kind, {0, 0, static_cast<double>(n), static_cast<double>(n)});
            const Sides bodyOut = outer(g.body.rect, g.bodyLine);
            const Sides bodyIn = inner(g.body.rect, g.bodyLine);

            // Sharp.
            EXPECT_TRUE(whole(g.bodyLine));
            EXPECT_TRUE(onPixels(bodyOut));
            EXPECT_TRUE(onPixels(bodyIn));
            const Sides barOut = kind == GlyphKind::idle ? outer(g.bar.rect, g.barLine) : sides(g.bar.rect);
            EXPECT_TRUE(onPixels(barOut));
            if (kind == GlyphKind::idle) {
                EXPECT_TRUE(whole(g.barLine));
                EXPECT_GE(g.barLine, 1);
                EXPECT_TRUE(onPixels(inner(g.bar.rect, g.barLine)));
            } else {
                ASSERT_TRUE(g.highlight);
                EXPECT_TRUE(onPixels(sides(g.highlight->rect)));
                EXPECT_GE(g.highlight->rect.width, 1);
                EXPECT_GE(g.highlight->rect.height, 1);
            }
            for (const auto& dot : g.dots) {
                EXPECT_TRUE(whole(dot.diameter));
                EXPECT_TRUE(whole(dot.centre.x - dot.diameter / 2)) << dot.centre.x;
                EXPECT_TRUE(whole(dot.centre.y - dot.diameter / 2)) << dot.centre.y;
                EXPECT_GE(dot.diameter, 2);
            }

            // Symmetric and inside the square.
            EXPECT_EQ(bodyOut.left, n - bodyOut.right);
            EXPECT_EQ(bodyOut.top, n - bodyOut.bottom);
            EXPECT_GE(bodyOut.left, 0);
            EXPECT_GE(bodyOut.top, 0);
            EXPECT_EQ(g.bar.rect.midX(), n / 2.0);
            EXPECT_EQ(g.dots[1].centre.x, n / 2.0);
            EXPECT_EQ(g.dots[0].centre.x, n - g.dots[2].centre.x);
            if (g.glow) {
                EXPECT_EQ(g.glow->centre, (Point{g.bar.rect.midX(), g.bar.rect.midY()}));
            }

            // Clear of each other: the bar inside the body with room around
            // it, the dots between the bar and the body's bottom, apart.
            const double dotTop = g.dots[1].centre.y - g.dots[1].diameter / 2;
            const double dotBottom = g.dots[1].centre.y + g.dots[1].diameter / 2;
            EXPECT_GE(barOut.left - bodyIn.left, 1);
            EXPECT_GE(barOut.top - bodyIn.top, 1);
            EXPECT_GE(dotTop - barOut.bottom, 1);
            EXPECT_GE(bodyIn.bottom - dotBottom, 1);
            EXPECT_GE(g.dots[1].centre.x - g.dots[0].centre.x - g.dots[0].diameter, 1);

            // Near the design.
            EXPECT_NEAR(g.bodyLine, design.bodyLine, 0.5 + 1e-9);
            const auto near = [](const Sides& a, const Sides& b) {
                return std::abs(a.left - b.left) <= 1 && std::abs(a.top - b.top) <= 1 &&
                       std::abs(a.right - b.right) <= 1 && std::abs(a.bottom - b.bottom) <= 1;
            };
            EXPECT_TRUE(near(sides(g.body.rect), sides(design.body.rect)));
            EXPECT_TRUE(near(sides(g.bar.rect), sides(design.bar.rect)));
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_LE(std::abs(g.dots[i].centre.x - design.dots[i].centre.x), 1) << i;
                EXPECT_LE(std::abs(g.dots[i].centre.y - design.dots[i].centre.y), 1) << i;
            }
            EXPECT_DOUBLE_EQ(g.body.radius, 3.6 * s);
            ASSERT_EQ(g.glow.has_value(), design.glow.has_value());
            if (g.glow) {
                EXPECT_DOUBLE_EQ(g.glow->radius, design.glow->radius);
                EXPECT_EQ(g.glow->opacity, design.glow->opacity);
            }
            EXPECT_EQ(g.highlightOpacity, design.highlightOpacity);
            for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(g.dots[i].accent, design.dots[i].accent);
        }
        // The kinds differ only in the bar and what lights it.
        const StatusGlyph idle = StatusGlyph::forPixels(GlyphKind::idle, n);
        const StatusGlyph live = StatusGlyph::forPixels(GlyphKind::live, n);
        EXPECT_EQ(idle.body, live.body);
        EXPECT_EQ(idle.dots[0], live.dots[0]);
        EXPECT_EQ(StatusGlyph::forPixels(GlyphKind::upcoming, n).bar, live.bar);
    }
}
