#pragma once

#include <array>
#include <optional>

#include "TelvaneCore/Tray/Appearance.h"

namespace telvane {

// A colour as sRGB components and opacity, each 0...1.
struct RGBAColor {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    constexpr RGBAColor withAlpha(double a) const { return {red, green, blue, a}; }

    bool operator==(const RGBAColor&) const = default;
};

inline constexpr RGBAColor rgb(double r, double g, double b) { return {r, g, b, 1}; }
// 0xRRGGBB, each component a whole number out of 255.
inline constexpr RGBAColor hex(unsigned value) {
    return {static_cast<double>((value >> 16) & 0xFF) / 255.0, static_cast<double>((value >> 8) & 0xFF) / 255.0,
            static_cast<double>(value & 0xFF) / 255.0, 1};
}
inline constexpr RGBAColor white{1, 1, 1, 1};
inline constexpr RGBAColor black{0, 0, 0, 1};

// Colours shared outside the palettes.
inline constexpr RGBAColor goodInk = rgb(0.44, 0.85, 0.5);         // settings status dots
inline constexpr RGBAColor veilWhite18NS = white.withAlpha(0.18);  // top edge of the chat drawer
inline constexpr RGBAColor charcoalNS = hex(0x0F0F0F);             // under the chat column's page
inline constexpr RGBAColor statusUpcomingNS = hex(0xF5A623);
inline constexpr RGBAColor statusLiveNS = hex(0xFF2D2D);
inline constexpr RGBAColor previewGreyNS = rgb(0.82, 0.82, 0.82);
inline constexpr std::array<RGBAColor, 3> previewPictureColors{rgb(0.11, 0.17, 0.23), rgb(0.04, 0.06, 0.09),
                                                               rgb(0.16, 0.11, 0.07)};

// Every colour of one theme by role. Fields ending in NS are the ones the
// native (non-declarative) views take.
struct ThemePalette {
    ColorTheme theme = ColorTheme::ember;
    RGBAColor ground;  // panel and window background
    RGBAColor groundNS;
    RGBAColor chrome;  // window chrome and bars
    RGBAColor chromeNS;
    RGBAColor veilNS;                   // translucent veil over content
    RGBAColor card;                     // card background
    std::optional<RGBAColor> cardEdge;  // card outline; none means no outline
    RGBAColor raised;                   // raised surfaces
    RGBAColor textPrimary;              // main text
    RGBAColor textPrimaryNS;
    RGBAColor textBright;  // emphasised text
    RGBAColor textChrome;  // text on chrome
    RGBAColor textChromeNS;
    RGBAColor textToast;      // toast body text
    RGBAColor textSecondary;  // secondary text
    RGBAColor textSecondaryNS;
    RGBAColor textLabel;  // labels and headers
    RGBAColor textDim;    // dimmed text
    RGBAColor textDimNS;
    RGBAColor textFaint;    // faint text
    RGBAColor textFainter;  // fainter text
    RGBAColor textMuted;    // muted text
    RGBAColor live;         // live state
    RGBAColor liveNS;
    RGBAColor liveBright;  // emphasised live state
    RGBAColor liveWash;    // wash behind live elements
    RGBAColor accent;      // accent
    RGBAColor accentNS;
    RGBAColor accentWarm;    // warm accent
    RGBAColor accentBright;  // emphasised accent
    RGBAColor accentWash;    // wash behind accent elements
    RGBAColor accentInk;     // ink on accent washes
    RGBAColor inkOnAccent;   // text on an accent fill
    RGBAColor inkOnLive;     // text on a live fill
    RGBAColor danger;        // destructive and error state
    RGBAColor dangerNS;
    RGBAColor goodNS;        // good level
    RGBAColor thinNS;        // thin level
    RGBAColor starvedNS;     // starved level
    RGBAColor bar;           // translucent bar fill
    RGBAColor overlayNS;     // overlay panel fill
    RGBAColor overlayInkNS;  // ink on overlayNS

    static const ThemePalette ember;
    static const ThemePalette slate;
    static const ThemePalette midnight;
    static const ThemePalette paper;

    // Resolve automatic first (ColorThemes::resolved); unresolved it paints ember.
    static const ThemePalette& palette(ColorTheme theme);

    // The counterpart in this palette of a colour written for the ember look:
    // the same role, a white veil (darkened on paper) or a role at one of the
    // usual opacities; anything else unchanged.
    RGBAColor ink(const RGBAColor& c) const;
    // The same over the native fields only, without the opacity steps.
    RGBAColor inkNS(const RGBAColor& c) const;
    // Ink over dark chrome; grips of handle bars.
    RGBAColor overlayInkNSAt(double alpha) const;
    RGBAColor gripInkNS(double alpha) const;
    // An ink that reads on every theme: the main text on paper, white on the
    // dark themes; at `alpha` times its own opacity.
    RGBAColor readableInk(double alpha = 1) const;
    // A faint field or hairline: black on paper, white on the dark themes.
    RGBAColor wash(double paperAlpha, double darkAlpha) const;

    bool operator==(const ThemePalette&) const = default;
};

// WCAG relative luminance.
double relativeLuminance(const RGBAColor& c);

// The base colour moved toward black (on a light reference) or white in
// twentieths until it reaches the contrast ratio against the reference
// tinted by it; the target itself when no step does.
RGBAColor contrastingColor(const RGBAColor& base, const RGBAColor& reference, double tint, double ratio);

}  // namespace telvane
