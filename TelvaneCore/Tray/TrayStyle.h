#pragma once

#include <optional>

#include "TelvaneCore/Tray/Appearance.h"
#include "TelvaneCore/Tray/ThemePalette.h"
#include "TelvaneCore/Tray/TrayGeometry.h"

namespace telvane {

// The font of one kind of panel text.
struct TrayType {
    enum class Face { system, rounded, pixel };
    // The usual weight scale, lightest first.
    enum class Weight { regular, medium, semibold, bold, heavy };

    Face face = Face::system;
    double size = 13;
    Weight weight = Weight::regular;  // the pixel face has one weight

    bool operator==(const TrayType&) const = default;
};

enum class TraySeparatorKind { embossed, plain };

// Four sides of padding, in points.
struct TrayInsets {
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;

    bool operator==(const TrayInsets&) const = default;
};

// Everything that differs between the panel's layouts and is not a height:
// paddings, radii, the thumbnail width, the type of each kind of text, the
// inks and fills and the separator. The presets are written in ember
// colours; `themed` recolours them for another palette.
struct TrayStyle {
    TrayLayout layout = TrayLayout::classic;
    TrayGeometry geometry;
    double gutter = 0;
    double cardRadius = 0;
    double thumbWidth = 0;
    double thumbRadius = 0;
    bool showsGripColumn = false;
    TrayInsets copyPadding;
    double copySpacing = 0;
    double buttonGap = 0;
    TrayInsets buttonPadding;
    TrayInsets pillPadding;
    double pillInset = 0;
    TrayType cardName;
    TrayType compactName;
    TrayType title;
    TrayType sectionLabel;
    bool sectionLabelUppercased = false;
    TrayType pill;
    TrayType button;
    RGBAColor ground;
    RGBAColor cardBed;
    RGBAColor cardNameInk;
    RGBAColor sectionLabelInk;
    RGBAColor accentFill;
    RGBAColor accentInk;
    RGBAColor ghostFill;
    RGBAColor ghostInk;
    RGBAColor lastSeenInk;
    TraySeparatorKind separator = TraySeparatorKind::plain;
    std::optional<RGBAColor> cardEdge;

    // The presets, built on first use (they read other files' constants).
    static const TrayStyle& classic();
    static const TrayStyle& tidy();
    static const TrayStyle& quiet();
    static const TrayStyle& dense();

    static const TrayStyle& of(TrayLayout layout);

    // A copy in the palette's colours; every other field stays.
    TrayStyle themed(const ThemePalette& palette) const;

    // The colour of a plain separator line on the palette.
    static RGBAColor plainSeparator(const ThemePalette& palette);

    bool operator==(const TrayStyle&) const = default;
};

}  // namespace telvane
