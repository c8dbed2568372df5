/*
 * Picks the engraved line's inks per theme: on paper a faint groove with a clear shadow, elsewhere
 * a dark groove, dark shadow and dim light edge.
 */
#include "TelvaneCore/Tray/InsetHairline.h"

namespace telvane::InsetHairline {

Inks inks(const ThemePalette& palette) {
    if (palette.theme == ColorTheme::paper) return {black.withAlpha(0.10), black.withAlpha(0), white.withAlpha(0.70)};
    return {black.withAlpha(0.55), black.withAlpha(0.45), white.withAlpha(0.08)};
}

}  // namespace telvane::InsetHairline
