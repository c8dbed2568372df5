#include "TelvaneCore/Tray/StatusGlyph.h"

#include <algorithm>
#include <cmath>

namespace telvane {

namespace {

// In the 18-point design square.
constexpr Rect designBody{1, 2, 16, 14};
constexpr double bodyCorner = 3.6;
constexpr double bodyStroke = 1.5;
constexpr double barInset = 2.5;
constexpr double barDrop = 3;
constexpr double barHeight = 4.6;
constexpr double barCorner = 2.3;
constexpr double idleBarStroke = 1.2;
constexpr double highlightSide = 0.28;  // of the bar's width, on each side
constexpr double highlightInset = 1.4;
constexpr double highlightCorner = 1.2;
constexpr double dotDiameter = 1.6;
constexpr double dotPitch = 3.2;
constexpr double dotRise = 3.2;  // above the body's bottom edge

constexpr Rect designBar{designBody.x + barInset, designBody.y + barDrop, designBody.width - 2 * barInset, barHeight};

double glowRadius(StatusGlyph::Kind kind) { return kind == StatusGlyph::Kind::live ? 9.2 : 7.6; }
double glowOpacity(StatusGlyph::Kind kind) { return kind == StatusGlyph::Kind::live ? 0.55 : 0.36; }
double highlightOpacity(StatusGlyph::Kind kind) { return kind == StatusGlyph::Kind::live ? 0.55 : 0.40; }

Rect between(double left, double top, double right, double bottom) { return {left, top, right - left, bottom - top}; }

Point centre(const Rect& r) { return {r.midX(), r.midY()}; }

// Where a line of width `line` centred near `edge` sits with both its sides
// on pixel boundaries.
double onPixels(double edge, double line) { return std::round(edge - line / 2) + line / 2; }

// The pieces every kind shares, given the body and bar; the kind's own
// pieces are added by the callers.
StatusGlyph assemble(StatusGlyph::Kind kind, double scale, const StatusGlyph::RoundedRect& body, double bodyLine,
                     const Rect& bar, double barLine) {
    StatusGlyph g;
    g.kind = kind;
    g.body = body;
    g.bodyLine = bodyLine;
    g.bar = {bar, barCorner * scale};
    g.barLine = barLine;
    if (kind != StatusGlyph::Kind::idle) {
        g.glow = StatusGlyph::Glow{centre(bar), glowRadius(kind) * scale, glowOpacity(kind)};
        g.highlightOpacity = highlightOpacity(kind);
    }
    return g;
}

}  // namespace

StatusGlyph::Kind StatusGlyph::kindFor(StreamPhase phase) {
    switch (phase) {
        case StreamPhase::live: return Kind::live;
        case StreamPhase::upcoming: return Kind::upcoming;
        case StreamPhase::offline:
        case StreamPhase::ended: break;
    }
    return Kind::idle;
}

RGBAColor StatusGlyph::accent(Kind kind, const RGBAColor& tint) {
    switch (kind) {
        case Kind::upcoming: return statusUpcomingNS;
        case Kind::live: return statusLiveNS;
        case Kind::idle: break;
    }
    return tint;
}

RGBAColor StatusGlyph::tint(bool darkTray) { return darkTray ? white : black; }

StatusGlyph StatusGlyph::in(Kind kind, const Rect& square) {
    const double s = std::min(square.width, square.height) / designSide;
    const auto at = [&](const Rect& r) { return Rect{square.x + r.x * s, square.y + r.y * s, r.width * s, r.height * s}; };
    const Rect bar = at(designBar);
    StatusGlyph g = assemble(kind, s, {at(designBody), bodyCorner * s}, bodyStroke * s, bar,
                             kind == Kind::idle ? idleBarStroke * s : 0);
    if (kind != Kind::idle) {
        const double side = bar.width * highlightSide;
        const double inset = highlightInset * s;
        g.highlight = RoundedRect{{bar.x + side, bar.y + inset, bar.width - 2 * side, bar.height - 2 * inset},
                                  highlightCorner * s};
    }
    const double y = g.body.rect.maxY() - dotRise * s;
    const double mid = bar.midX();
    g.dots = {Dot{{mid - dotPitch * s, y}, dotDiameter * s, false}, Dot{{mid, y}, dotDiameter * s, kind != Kind::idle},
              Dot{{mid + dotPitch * s, y}, dotDiameter * s, false}};
    return g;
}

StatusGlyph StatusGlyph::forPixels(Kind kind, int pixels) {
    const double n = pixels;
    const double s = n / designSide;
    const auto scaled = [s](double v) { return v * s; };

    // The body's outline: whole pixels wide, both its sides on pixel edges,
    // as far in from the left as from the right and from the top as from the bottom.
    const double bodyLine = std::max(1.0, std::round(scaled(bodyStroke)));
    const double left = onPixels(scaled(designBody.minX()), bodyLine);
    const double top = onPixels(scaled(designBody.minY()), bodyLine);
    const RoundedRect body{between(left, top, n - left, n - top), scaled(bodyCorner)};

    // The bar: a filled bar on whole pixels, a hollow one with its line on them.
    const double barLine = kind == Kind::idle ? std::max(1.0, std::round(scaled(idleBarStroke))) : 0;
    const auto barEdge = [&](double edge) { return barLine > 0 ? onPixels(edge, barLine) : std::round(edge); };
    const double barLeft = barEdge(scaled(designBar.minX()));
    const double barTop = barEdge(scaled(designBar.minY()));
    const Rect bar = between(barLeft, barTop, n - barLeft, std::max(barTop + 1, barEdge(scaled(designBar.maxY()))));
    StatusGlyph g = assemble(kind, s, body, bodyLine, bar, barLine);

    if (kind != Kind::idle) {
        const double side = std::round(bar.minX() + bar.width * highlightSide);
        const double hTop = std::round(bar.minY() + scaled(highlightInset));
        const double hBottom = std::max(hTop + 1, std::round(bar.maxY() - scaled(highlightInset)));
        g.highlight = RoundedRect{between(side, hTop, std::max(side + 1, n - side), hBottom), scaled(highlightCorner)};
    }

    // Dots of a whole number of pixels, of the square's parity so the middle
    // one centres on the middle of the square. A dot a few pixels across
    // reads smaller than it is, so the size errs upwards.
    const double parity = std::fmod(n, 2);
    const double dot = std::max(2 - parity, 2 * std::round((scaled(dotDiameter) - parity) / 2 + 0.25) + parity);
    const double y = onPixels(body.rect.maxY() - scaled(dotRise), dot);
    const double outer = onPixels(n / 2 - scaled(dotPitch), dot);
    g.dots = {Dot{{outer, y}, dot, false}, Dot{{n / 2, y}, dot, kind != Kind::idle}, Dot{{n - outer, y}, dot, false}};
    return g;
}

}  // namespace telvane
