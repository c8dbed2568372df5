#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Model/PipChatDock.h"
#include "TelvaneCore/Support/EnumText.h"
#include "TelvaneCore/Tray/ThemePalette.h"

namespace telvane {

// The bevelled face of a bar along a player's edge: both ends cut at 45
// degrees, split into a lit and a shaded facet along a diagonal.
namespace PipBarChamfer {

// The player's edge the bar hangs on.
enum class Front { bottom, right, left };

inline constexpr double angleDegrees = 45;
inline constexpr double bevelWidth = 0.5;
inline constexpr double highlightAlpha = 0.22;
inline constexpr double shadeAlpha = 0.42;
inline constexpr double seamAlpha = 0.18;
inline constexpr double seamWidth = 1;

// Point lists in the bar's own coordinates (origin bottom-left, y up).
struct BarFace {
    std::vector<Point> corners;  // the cut outline, 4 points
    std::vector<Point> lit;      // 3 points
    std::vector<Point> shaded;   // 3 points
    std::vector<Point> seam;     // the cut at the chat side (bottom) or the lower cut (sides)
    std::vector<Point> freeCut;  // the other cut
    bool operator==(const BarFace&) const = default;
};

// The length a 45-degree cut takes along a bar of this thickness.
double inset(double thickness);

BarFace face(double width, double height, Front front, PipChatDock::Side side);

// The edge lines' colours: light on the lit facet, dark on the shaded one,
// and the seam against the player; paper's light ground takes its own.
struct Strokes {
    RGBAColor highlight;
    RGBAColor shade;
    RGBAColor seam;
    bool operator==(const Strokes&) const = default;
};
inline constexpr double highlightWidth = 1;
inline constexpr double seamLineWidth = 2;
Strokes strokes(ColorTheme theme);

}  // namespace PipBarChamfer

template <>
struct EnumText<PipBarChamfer::Front> {
    static constexpr std::array<std::pair<PipBarChamfer::Front, std::string_view>, 3> names{{
        {PipBarChamfer::Front::bottom, "bottom"},
        {PipBarChamfer::Front::right, "right"},
        {PipBarChamfer::Front::left, "left"},
    }};
};

}  // namespace telvane
