#pragma once

#include <array>
#include <optional>

#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Support/EnumText.h"
#include "TelvaneCore/Tray/ThemePalette.h"

namespace telvane {

// The status icon's glyph as shapes: a body, a bar inside it that glows in
// the accent when something is scheduled or live, and three dots under the
// bar. Coordinates grow rightwards and downwards from the top-left corner of
// the square drawn into; the application layer paints the shapes in this
// order: glow, body, bar, highlight, dots.
struct StatusGlyph {
    enum class Kind { idle, upcoming, live };

    struct RoundedRect {
        Rect rect;
        double radius = 0;
        bool operator==(const RoundedRect&) const = default;
    };
    // The accent at `opacity` in the middle, fading to nothing at `radius`.
    struct Glow {
        Point centre;
        double radius = 0;
        double opacity = 0;
        bool operator==(const Glow&) const = default;
    };
    struct Dot {
        Point centre;
        double diameter = 0;
        bool accent = false;  // else the tint at dotOpacity
        bool operator==(const Dot&) const = default;
    };

    // The glyph is drawn for an 18-point square.
    static constexpr double designSide = 18;
    static constexpr double dotOpacity = 0.85;

    Kind kind = Kind::idle;
    std::optional<Glow> glow;
    RoundedRect body;  // stroked with the tint
    double bodyLine = 0;
    RoundedRect bar;
    double barLine = 0;  // idle: stroked with the tint at this width; else filled with the accent
    std::optional<RoundedRect> highlight;  // white at highlightOpacity over a filled bar
    double highlightOpacity = 0;
    std::array<Dot, 3> dots;

    // offline and ended show the idle glyph.
    static Kind kindFor(StreamPhase phase);
    // The tint for the idle glyph; the fixed amber or red for the others.
    static RGBAColor accent(Kind kind, const RGBAColor& tint);
    // The outlines' colour: white on a dark tray, black on a light one.
    static RGBAColor tint(bool darkTray);

    // The glyph as designed, in `square` (any size: it scales from 18).
    static StatusGlyph in(Kind kind, const Rect& square);
    // The glyph in a square of `pixels` at the origin, its outlines, bar
    // and dots moved to whole pixels so they draw sharp at tray sizes and
    // stay symmetric about the middle.
    static StatusGlyph forPixels(Kind kind, int pixels);

    bool operator==(const StatusGlyph&) const = default;
};

// The kinds' resource names.
template <>
struct EnumText<StatusGlyph::Kind> {
    static constexpr std::array<std::pair<StatusGlyph::Kind, std::string_view>, 3> names{{
        {StatusGlyph::Kind::idle, "idle"},
        {StatusGlyph::Kind::upcoming, "upcoming"},
        {StatusGlyph::Kind::live, "live"},
    }};
};

}  // namespace telvane
