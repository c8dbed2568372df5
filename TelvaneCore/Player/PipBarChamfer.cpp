/*
 * Shapes the bar's chamfered face for its front and side, with the slant taken from the angle and
 * clamped to the bar's size, and picks stroke colours for the theme. face returns the outline's
 * four corners, then two three-point and two two-point lists built from the same corners.
 */
#include "TelvaneCore/Player/PipBarChamfer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace telvane::PipBarChamfer {

// The horizontal run of a slant across the given thickness; at 45° it equals the thickness.
double inset(double thickness) { return thickness * std::tan(angleDegrees * std::numbers::pi / 180); }

BarFace face(double width, double height, Front front, PipChatDock::Side side) {
    const double W = width;
    const double H = height;
    if (front == Front::bottom) {
        // Clamped to half the width so the two slanted ends cannot cross on a short bar.
        const double c = std::min(W / 2, inset(H));
        if (side == PipChatDock::Side::right) {
            return {{{0, H}, {W - c, H}, {W, 0}, {c, 0}},
                    {{c, 0}, {0, H}, {W - c, H}},
                    {{c, 0}, {W, 0}, {W - c, H}},
                    {{W - c, H}, {W, 0}},
                    {{c, 0}, {0, H}}};
        }
        return {{{c, H}, {W, H}, {W - c, 0}, {0, 0}},
                {{W - c, 0}, {W, H}, {c, H}},
                {{W - c, 0}, {0, 0}, {c, H}},
                {{0, 0}, {c, H}},
                {{W - c, 0}, {W, H}}};
    }
    // For side fronts, the bar's width is the thickness and the slant runs along its height.
    const double c = std::min(H / 2, inset(W));
    if (front == Front::right) {
        return {{{0, c}, {0, H}, {W, H - c}, {W, 0}},
                {{W, H - c}, {0, H}, {0, c}},
                {{W, H - c}, {W, 0}, {0, c}},
                {{W, 0}, {0, c}},
                {{0, H}, {W, H - c}}};
    }
    return {{{W, c}, {W, H}, {0, H - c}, {0, 0}},
            {{0, H - c}, {W, H}, {W, c}},
            {{0, H - c}, {0, 0}, {W, c}},
            {{0, 0}, {W, c}},
            {{W, H}, {0, H - c}}};
}

Strokes strokes(ColorTheme theme) {
    // The paper theme uses fixed alphas; other themes use the named alpha constants.
    if (theme == ColorTheme::paper) return {white.withAlpha(0.8), black.withAlpha(0.147), black.withAlpha(0.108)};
    return {white.withAlpha(highlightAlpha), black.withAlpha(shadeAlpha), white.withAlpha(seamAlpha)};
}

}  // namespace telvane::PipBarChamfer
