/*
 * Builds each Appearance miniature as an ordered list of filled shapes: first a ground, then the
 * rows, bar or card painted over it. trayLayout reads its row plan from rows and hands each row to
 * cardRow, openRow or thinRow. pipBar lays a diagonal video gradient, then either the classic
 * strip or a faded strip with a button plate. theme draws a sample card in the given palette.
 */
#include "TelvaneCore/Settings/AppearanceSwatches.h"

#include <algorithm>

namespace telvane::AppearanceSwatches {
namespace {

using Kind = Shape::Kind;

Shape block(double x, double y, double width, double height, RGBAColor fill, double radius = 0) {
    return {Kind::rect, {x, y, width, height}, radius, fill};
}

Shape pill(double x, double y, double width, double height, RGBAColor fill) {
    // With the radius set to height / 2, a 4 by 4 pill comes out as a circle.
    return {Kind::capsule, {x, y, width, height}, height / 2, fill};
}

constexpr double cardRowHeight = 26;
constexpr double cardPictureWidth = 38;
constexpr double buttonDot = 4;
constexpr double dotSpacing = 3;

// A classic or tidy row: card, optional rule, three text lines, picture at the trailing end.
void cardRow(std::vector<Shape>& out, const TrayRows& kind, double x, double y, double width) {
    out.push_back(block(x, y, width, cardRowHeight, Ink::cardFill, 4));
    // `at` walks in from the leading edge. With a rule it goes 5 pt, then the 1.5 pt rule, then 5
    // pt, then 2 more, so text starts at x + 13.5. Without a rule, text starts at x + 6.
    double at = x;
    if (kind.rule) {
        at += 5;
        out.push_back(block(at, y + (cardRowHeight - 14) / 2, 1.5, 14, white.withAlpha(0.18)));
        at += 1.5 + 5;
    }
    at += kind.rule ? 2 : 6;
    // Three lines, 3 + 3 + 5 high with 3 between: 17, centred in the row.
    const double top = y + (cardRowHeight - 17) / 2;
    out.push_back(pill(at, top, 34, 3, Ink::mutedLine.withAlpha(0.8)));
    out.push_back(pill(at, top + 6, 52, 3, Ink::cream.withAlpha(0.8)));
    // The bottom line holds three 5 pt pills at at, at + 14 and at + 25, with 2 pt between them;
    // only the first can take live red.
    out.push_back(pill(at, top + 12, 12, 5, kind.livePill ? Ink::liveRed : Ink::cream));
    out.push_back(pill(at + 14, top + 12, 9, 5, white.withAlpha(0.14)));
    out.push_back(pill(at + 25, top + 12, 9, 5, white.withAlpha(0.14)));
    out.push_back(block(x + width - cardPictureWidth, y, cardPictureWidth, cardRowHeight, Ink::picture,
                        kind.roundedThumb ? 3 : 0));
}

// Quiet: the picture leads, three lines beside it from its top.
double openRow(std::vector<Shape>& out, double x, double y) {
    out.push_back(block(x, y, 44, 25, Ink::picture, 3));
    const double text = x + 44 + 6;
    out.push_back(pill(text, y, 26, 3, Ink::liveRed.withAlpha(0.8)));
    out.push_back(pill(text, y + 6, 56, 3, Ink::cream.withAlpha(0.8)));
    out.push_back(pill(text, y + 12, 40, 3, Ink::cream.withAlpha(0.8)));
    // Returns the picture's height, 25, so the caller steps y by that instead of the card's 26;
    // thinRow does the same with 10.
    return 25;
}

// Dense: a small picture and two lines centred beside it.
double thinRow(std::vector<Shape>& out, double x, double y) {
    out.push_back(block(x, y, 20, 10, Ink::picture, 2));
    const double text = x + 20 + 5;
    out.push_back(pill(text, y + 1, 24, 3, Ink::mutedLine.withAlpha(0.8)));
    out.push_back(pill(text, y + 6, 58, 3, Ink::cream.withAlpha(0.8)));
    return 10;
}

// `count` button dots from `x`, centred on `middle`.
void dots(std::vector<Shape>& out, int count, double x, double middle) {
    for (int i = 0; i < count; ++i) {
        // Dots step by 7 pt (4 wide, 3 apart), and each top sits at middle − 2 so the dot is
        // centred.
        out.push_back(
            pill(x + i * (buttonDot + dotSpacing), middle - buttonDot / 2, buttonDot, buttonDot, Ink::buttonDot));
    }
}

// The span of `count` dots: five dots give 20 + 12 = 32 pt, used to right-align them.
constexpr double dotsWidth(int count) { return count * buttonDot + (count - 1) * dotSpacing; }

}  // namespace

TrayRows rows(TrayLayout layout) {
    switch (layout) {
        case TrayLayout::tidy: return {TrayRows::Kind::card, 2, 5, 8, false, false, false};
        case TrayLayout::quiet: return {TrayRows::Kind::open, 2, 7, 10, false, false, false};
        case TrayLayout::dense: return {TrayRows::Kind::thin, 5, 4, 6, false, false, false};
        // Classic falls through to the return after the switch. It is the only layout with the
        // rule, the live pill and the rounded picture.
        case TrayLayout::classic: break;
    }
    return {TrayRows::Kind::card, 2, 5, 6, true, true, true};
}

std::vector<Shape> trayLayout(TrayLayout layout, double width, double height) {
    std::vector<Shape> out{block(0, 0, width, height, Ink::ground)};
    const TrayRows kind = rows(layout);
    double y = kind.margin;
    for (int i = 0; i < kind.count; ++i) {
        // Card rows keep 26 pt; open and thin rows replace it with the height their drawer
        // returns.
        double rowHeight = cardRowHeight;
        switch (kind.kind) {
            case TrayRows::Kind::card:
                // The width is clamped at zero so a miniature narrower than two margins gets no
                // negative box.
                cardRow(out, kind, kind.margin, y, std::max(0.0, width - 2 * kind.margin));
                break;
            case TrayRows::Kind::open: rowHeight = openRow(out, kind.margin, y); break;
            case TrayRows::Kind::thin: rowHeight = thinRow(out, kind.margin, y); break;
        }
        y += rowHeight + kind.spacing;
    }
    return out;
}

std::vector<Shape> pipBar(PipBarStyle style, double width, double height) {
    Shape video = block(0, 0, width, height, Ink::picture);
    video.gradient = Shape::Gradient::diagonal;
    video.fillTo = Ink::pictureShade;
    std::vector<Shape> out{video};
    constexpr double margin = 6;
    if (style == PipBarStyle::classic) {
        constexpr double bar = 14;
        out.push_back(block(0, 0, width, bar, Ink::barFill.withAlpha(0.55)));
        dots(out, 4, margin, bar / 2);
        // Right-aligned: the five dots span 32 pt, so they start at width − 6 − 32.
        dots(out, 5, width - margin - dotsWidth(5), bar / 2);
        return out;
    }
    constexpr double bar = 16;
    // Styles other than classic fade from 82 % ground at the top to clear at 16 pt.
    Shape fade = block(0, 0, width, bar, Ink::ground.withAlpha(0.82));
    fade.gradient = Shape::Gradient::vertical;
    fade.fillTo = Ink::ground.withAlpha(0);
    out.push_back(fade);
    out.push_back(pill(margin, bar / 2 - 1.5, 40, 3, Ink::cream.withAlpha(0.8)));
    // The buttons grouped on a small plate at the trailing end.
    const double plateWidth = dotsWidth(4) + 2 * 3;
    const double plateHeight = buttonDot + 2 * 2;
    const double plateX = width - margin - plateWidth;
    out.push_back(block(plateX, (bar - plateHeight) / 2, plateWidth, plateHeight, Ink::ground.withAlpha(0.6), 3));
    dots(out, 4, plateX + 3, bar / 2);
    return out;
}

std::vector<Shape> theme(const ThemePalette& palette, double width, double height) {
    std::vector<Shape> out{block(0, 0, width, height, palette.ground)};
    constexpr double margin = 6;
    constexpr double inset = 5;
    // Three lines 4, 3 and 4 high with 3 between, inside the card's inset.
    constexpr double cardHeight = 4 + 3 + 3 + 3 + 4 + 2 * inset;
    Shape card = block(margin, margin, std::max(0.0, width - 2 * margin), cardHeight, palette.card, 4);
    // A palette without an edge keeps a clear line, so the card stays where it is.
    card.line = palette.cardEdge.value_or(RGBAColor{0, 0, 0, 0});
    card.lineWidth = 1;
    out.push_back(card);
    const double x = margin + inset;
    const double y = margin + inset;
    out.push_back(pill(x, y, 4, 4, palette.live));
    // Starts after the 4 pt dot and a 3 pt gap, 0.5 pt lower so the 3 pt line centres on the 4 pt
    // dot.
    out.push_back(pill(x + 4 + 3, y + 0.5, 16, 3, palette.textSecondary));
    out.push_back(pill(x, y + 4 + 3, 26, 3, palette.textPrimary));
    // This pill spans y + 13 to y + 17, which ends exactly at the card's inset bottom.
    out.push_back(pill(x, y + 4 + 3 + 3 + 3, 12, 4, palette.accent));
    return out;
}

}  // namespace telvane::AppearanceSwatches
