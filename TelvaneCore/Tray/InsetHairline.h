#pragma once

#include "TelvaneCore/Tray/ThemePalette.h"

namespace telvane {

// An engraved one-point line: a dark groove with a soft shadow, and a light
// edge one point further across the line, outside the line's own frame.
namespace InsetHairline {

inline constexpr double thickness = 1;
// The light edge lies this far across the line (down, or to the right).
inline constexpr double lightOffset = 1;
inline constexpr double shadowBlur = 0.6;
inline constexpr double shadowOffset = 0.6;

struct Inks {
    RGBAColor dark;
    RGBAColor shadow;  // clear on paper: the light theme has no groove shadow
    RGBAColor light;

    bool operator==(const Inks&) const = default;
};

Inks inks(const ThemePalette& palette);

}  // namespace InsetHairline

}  // namespace telvane
