#pragma once

#include <optional>
#include <vector>

#include "TelvaneCore/Tray/Appearance.h"
#include "TelvaneCore/Tray/ThemePalette.h"

namespace telvane {

// The miniatures of the Appearance pane as plain shapes, so the widgets only
// paint them. Coordinates are the miniature's own: origin at its top-left
// corner, y growing downwards, in points.
namespace AppearanceSwatches {

// Fixed inks: the layout and bar miniatures never follow the theme in use.
namespace Ink {
inline constexpr RGBAColor ground = rgb(0.078, 0.067, 0.055);
inline constexpr RGBAColor cardFill = rgb(0.11, 0.094, 0.078);
inline constexpr RGBAColor liveRed = rgb(1, 0.22, 0.18);
inline constexpr RGBAColor cream = rgb(0.96, 0.93, 0.89);
inline constexpr RGBAColor picture = rgb(0.45, 0.42, 0.38);
inline constexpr RGBAColor mutedLine = rgb(0.72, 0.68, 0.63);
inline constexpr RGBAColor buttonDot = rgb(0.78, 0.72, 0.66);
inline constexpr RGBAColor pictureShade = rgb(0.12, 0.11, 0.1);
inline constexpr RGBAColor barFill = rgb(0.09, 0.07, 0.055);
inline constexpr RGBAColor selectionAmber = rgb(0.96, 0.65, 0.14);
}  // namespace Ink

// The heights of the cards' miniatures; their width is the cell's.
inline constexpr double choiceHeight = 72;
inline constexpr double themeHeight = 46;
inline constexpr double cornerRadius = 8;
// The outline inside the miniature's corner: amber when chosen, a hairline otherwise.
inline constexpr double selectedLine = 3;
inline constexpr double plainLine = 1;

struct Box {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    bool operator==(const Box&) const = default;
};

// One filled shape, painted in list order. A capsule's radius is half its
// height; a circle is a capsule as wide as it is high.
struct Shape {
    enum class Kind { rect, capsule };
    // A fill from `fill` to `fillTo` along the diagonal (top-leading to
    // bottom-trailing) or from top to bottom.
    enum class Gradient { none, diagonal, vertical };

    Kind kind = Kind::rect;
    Box box;
    double radius = 0;
    RGBAColor fill;
    Gradient gradient = Gradient::none;
    RGBAColor fillTo;
    // A line drawn inside the shape's edge, `lineWidth` wide; none draws no line.
    std::optional<RGBAColor> line;
    double lineWidth = 0;

    bool operator==(const Shape&) const = default;
};

// Where the miniature's rows stand and what kind they are, by layout.
struct TrayRows {
    enum class Kind { card, open, thin };
    Kind kind;
    int count;
    double spacing;
    double margin;
    bool rule;          // the card row's rule at its leading edge
    bool livePill;      // the card row's pill in live red, else cream
    bool roundedThumb;  // the card row's picture with a 3 pt corner
};
TrayRows rows(TrayLayout layout);

std::vector<Shape> trayLayout(TrayLayout layout, double width, double height = choiceHeight);
std::vector<Shape> pipBar(PipBarStyle style, double width, double height = choiceHeight);
// One theme's miniature in that palette's own colours.
std::vector<Shape> theme(const ThemePalette& palette, double width, double height = themeHeight);

}  // namespace AppearanceSwatches

}  // namespace telvane
