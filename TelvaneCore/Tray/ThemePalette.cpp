/*
 * Defines the four theme palettes and translates colours written for ember into the chosen theme.
 * ink and inkNS look a colour up among ember's role fields through member-pointer tables and
 * return the same role of this palette; ink also recognises white veils and roles at fixed
 * opacities. The remaining helpers choose paper or dark inks, and relativeLuminance with
 * contrastingColor shifts a colour until it meets a contrast ratio.
 */
#include "TelvaneCore/Tray/ThemePalette.h"

#include <algorithm>
#include <cmath>

namespace telvane {

// Slate's and midnight's goodNS and thinNS are ember's own colours.
const ThemePalette ThemePalette::ember{
    .theme = ColorTheme::ember,
    .ground = rgb(0.078, 0.067, 0.055),
    .groundNS = rgb(0.078, 0.067, 0.055),
    .chrome = rgb(0.09, 0.07, 0.055),
    .chromeNS = rgb(0.09, 0.07, 0.055),
    .veilNS = rgb(0.09, 0.07, 0.055).withAlpha(0.78),
    .card = rgb(0.11, 0.094, 0.078),
    .cardEdge = std::nullopt,
    .raised = rgb(0.12, 0.11, 0.1),
    .textPrimary = rgb(0.96, 0.93, 0.89),
    .textPrimaryNS = rgb(0.96, 0.93, 0.89),
    .textBright = rgb(0.9, 0.86, 0.8),
    .textChrome = rgb(0.78, 0.72, 0.66),
    .textChromeNS = rgb(0.78, 0.72, 0.66),
    .textToast = rgb(0.78, 0.73, 0.68),
    .textSecondary = rgb(0.72, 0.68, 0.63),
    .textSecondaryNS = rgb(0.72, 0.68, 0.63),
    .textLabel = rgb(0.72, 0.66, 0.58),
    .textDim = rgb(0.55, 0.52, 0.48),
    .textDimNS = rgb(0.55, 0.52, 0.48),
    .textFaint = rgb(0.45, 0.42, 0.38),
    .textFainter = rgb(0.42, 0.39, 0.36),
    .textMuted = rgb(0.604, 0.565, 0.529),
    .live = rgb(1, 0.22, 0.18),
    .liveNS = rgb(1, 0.22, 0.18),
    .liveBright = rgb(1, 0.25, 0.2),
    .liveWash = rgb(0.22, 0.05, 0.05),
    .accent = rgb(0.96, 0.65, 0.14),
    .accentNS = rgb(0.96, 0.65, 0.14),
    .accentWarm = rgb(0.96, 0.65, 0.22),
    .accentBright = rgb(0.98, 0.72, 0.3),
    .accentWash = rgb(0.22, 0.13, 0.04),
    .accentInk = rgb(0.12, 0.08, 0.04),
    .inkOnAccent = white,
    .inkOnLive = white,
    .danger = rgb(1, 0.38, 0.32),
    .dangerNS = rgb(1, 0.38, 0.32),
    .goodNS = rgb(0.44, 0.85, 0.5),
    .thinNS = rgb(0.96, 0.72, 0.25),
    .starvedNS = rgb(0.95, 0.42, 0.35),
    .bar = rgb(0.09, 0.07, 0.055).withAlpha(0.55),
    .overlayNS = black.withAlpha(0.55),
    .overlayInkNS = white,
};

const ThemePalette ThemePalette::slate{
    .theme = ColorTheme::slate,
    .ground = hex(0x101318),
    .groundNS = hex(0x101318),
    .chrome = hex(0x101318),
    .chromeNS = hex(0x101318),
    .veilNS = hex(0x101318).withAlpha(0.78),
    .card = hex(0x171B22),
    .cardEdge = std::nullopt,
    .raised = hex(0x1E232C),
    .textPrimary = hex(0xE8EDF4),
    .textPrimaryNS = hex(0xE8EDF4),
    .textBright = hex(0xE8EDF4),
    .textChrome = hex(0xA6B0BE),
    .textChromeNS = hex(0xA6B0BE),
    .textToast = hex(0xA6B0BE),
    .textSecondary = hex(0xA6B0BE),
    .textSecondaryNS = hex(0xA6B0BE),
    .textLabel = hex(0xA6B0BE),
    .textDim = hex(0x858FA0),
    .textDimNS = hex(0x858FA0),
    .textFaint = hex(0x858FA0),
    .textFainter = hex(0x858FA0),
    .textMuted = hex(0x858FA0),
    .live = hex(0xFF4D5E),
    .liveNS = hex(0xFF4D5E),
    .liveBright = hex(0xFF4D5E),
    .liveWash = hex(0x3A1219),
    .accent = hex(0x6CB6FF),
    .accentNS = hex(0x6CB6FF),
    .accentWarm = hex(0x6CB6FF),
    .accentBright = hex(0x6CB6FF),
    .accentWash = hex(0x122A42),
    .accentInk = hex(0x101318),
    .inkOnAccent = hex(0x101318),
    .inkOnLive = hex(0x101318),
    .danger = hex(0xFF7A85),
    .dangerNS = hex(0xFF7A85),
    .goodNS = rgb(0.44, 0.85, 0.5),
    .thinNS = rgb(0.96, 0.72, 0.25),
    .starvedNS = hex(0xFF7A85),
    .bar = hex(0x101318).withAlpha(0.55),
    .overlayNS = hex(0x101318).withAlpha(0.62),
    .overlayInkNS = hex(0xE8EDF4),
};

// Here card has the same value as ground, and cardEdge gives the card the outline that ember and
// slate leave out.
const ThemePalette ThemePalette::midnight{
    .theme = ColorTheme::midnight,
    .ground = hex(0x000000),
    .groundNS = hex(0x000000),
    .chrome = hex(0x000000),
    .chromeNS = hex(0x000000),
    .veilNS = hex(0x000000).withAlpha(0.78),
    .card = hex(0x000000),
    .cardEdge = hex(0x1C1C1C),
    .raised = hex(0x141414),
    .textPrimary = hex(0xFFFFFF),
    .textPrimaryNS = hex(0xFFFFFF),
    .textBright = hex(0xFFFFFF),
    .textChrome = hex(0xB3B3B3),
    .textChromeNS = hex(0xB3B3B3),
    .textToast = hex(0xB3B3B3),
    .textSecondary = hex(0xB3B3B3),
    .textSecondaryNS = hex(0xB3B3B3),
    .textLabel = hex(0xB3B3B3),
    .textDim = hex(0x8A8A8A),
    .textDimNS = hex(0x8A8A8A),
    .textFaint = hex(0x8A8A8A),
    .textFainter = hex(0x8A8A8A),
    .textMuted = hex(0x8A8A8A),
    .live = hex(0xFF3B30),
    .liveNS = hex(0xFF3B30),
    .liveBright = hex(0xFF3B30),
    .liveWash = hex(0x2E0A08),
    .accent = hex(0xFFD60A),
    .accentNS = hex(0xFFD60A),
    .accentWarm = hex(0xFFD60A),
    .accentBright = hex(0xFFD60A),
    .accentWash = hex(0x2B2400),
    .accentInk = hex(0x000000),
    .inkOnAccent = hex(0x000000),
    .inkOnLive = hex(0x000000),
    .danger = hex(0xFF6961),
    .dangerNS = hex(0xFF6961),
    .goodNS = rgb(0.44, 0.85, 0.5),
    .thinNS = rgb(0.96, 0.72, 0.25),
    .starvedNS = hex(0xFF6961),
    .bar = hex(0x000000).withAlpha(0.55),
    .overlayNS = hex(0x000000).withAlpha(0.62),
    .overlayInkNS = hex(0xFFFFFF),
};

// Paper is the one light palette: ink, overlayInkNSAt, gripInkNS, readableInk and wash all test
// for it, to swap white inks for black or for the main text.
const ThemePalette ThemePalette::paper{
    .theme = ColorTheme::paper,
    .ground = hex(0xF6F2EC),
    .groundNS = hex(0xF6F2EC),
    .chrome = hex(0xF6F2EC),
    .chromeNS = hex(0xF6F2EC),
    .veilNS = hex(0xF6F2EC).withAlpha(0.9),
    .card = hex(0xFFFFFF),
    .cardEdge = hex(0xE6DED3),
    .raised = hex(0xECE5DB),
    .textPrimary = hex(0x211C17),
    .textPrimaryNS = hex(0x211C17),
    .textBright = hex(0x211C17),
    .textChrome = hex(0x5E554C),
    .textChromeNS = hex(0x5E554C),
    .textToast = hex(0x5E554C),
    .textSecondary = hex(0x5E554C),
    .textSecondaryNS = hex(0x5E554C),
    .textLabel = hex(0x5E554C),
    .textDim = hex(0x6B6258),
    .textDimNS = hex(0x6B6258),
    .textFaint = hex(0x6B6258),
    .textFainter = hex(0x6B6258),
    .textMuted = hex(0x6B6258),
    .live = hex(0xB8261B),
    .liveNS = hex(0xB8261B),
    .liveBright = hex(0xB8261B),
    .liveWash = hex(0xFBE3E0),
    .accent = hex(0x8F5408),
    .accentNS = hex(0x8F5408),
    .accentWarm = hex(0x8F5408),
    .accentBright = hex(0x8F5408),
    .accentWash = hex(0xF8EBD6),
    .accentInk = white,
    .inkOnAccent = white,
    .inkOnLive = white,
    .danger = hex(0xAE3627),
    .dangerNS = hex(0xAE3627),
    .goodNS = hex(0x2E7D32),
    .thinNS = hex(0x8F5408),
    .starvedNS = hex(0xAE3627),
    .bar = hex(0xF6F2EC).withAlpha(0.9),
    .overlayNS = white.withAlpha(0.85),
    .overlayInkNS = hex(0x211C17),
};

namespace {

using Field = RGBAColor ThemePalette::*;

// The roles ink() translates, in the order it tries them.
constexpr std::array<Field, 23> inkTable{
    &ThemePalette::ground,        &ThemePalette::chrome,     &ThemePalette::card,       &ThemePalette::raised,
    &ThemePalette::textPrimary,   &ThemePalette::textBright, &ThemePalette::textChrome, &ThemePalette::textToast,
    &ThemePalette::textSecondary, &ThemePalette::textLabel,  &ThemePalette::textDim,    &ThemePalette::textFaint,
    &ThemePalette::textFainter,   &ThemePalette::textMuted,  &ThemePalette::live,       &ThemePalette::liveBright,
    &ThemePalette::liveWash,      &ThemePalette::accent,     &ThemePalette::accentWarm, &ThemePalette::accentBright,
    &ThemePalette::accentWash,    &ThemePalette::accentInk,  &ThemePalette::danger,
};

// inkNS matches only these fields, so an ember role outside the list, such as card, passes through
// inkNS unchanged.
constexpr std::array<Field, 15> inkNSTable{
    &ThemePalette::groundNS,      &ThemePalette::chromeNS,     &ThemePalette::veilNS,
    &ThemePalette::textPrimaryNS, &ThemePalette::textChromeNS, &ThemePalette::textSecondaryNS,
    &ThemePalette::textDimNS,     &ThemePalette::liveNS,       &ThemePalette::accentNS,
    &ThemePalette::dangerNS,      &ThemePalette::goodNS,       &ThemePalette::thinNS,
    &ThemePalette::starvedNS,     &ThemePalette::overlayNS,    &ThemePalette::overlayInkNS,
};

// These are the opacities of the white veils that ink recognises. On paper each becomes black at
// 0.6 times the opacity, so white at 0.10 turns into black at 0.06.
constexpr std::array<double, 10> veilOpacities{0.03, 0.04, 0.05, 0.06, 0.08, 0.10, 0.12, 0.14, 0.15, 0.18};
// These are the opacities at which ink recognises any inkTable role. Matching is exact, so a role
// at 0.65 comes back unchanged.
constexpr std::array<double, 10> roleOpacities{0.45, 0.5, 0.55, 0.6, 0.7, 0.72, 0.75, 0.8, 0.88, 0.9};

double linear(double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }

// Blends linearly by f and always returns an opaque colour, whatever the alpha of either input.
RGBAColor mixed(const RGBAColor& from, const RGBAColor& to, double f) {
    return {from.red + (to.red - from.red) * f, from.green + (to.green - from.green) * f,
            from.blue + (to.blue - from.blue) * f, 1};
}

}  // namespace

// automatic has no palette of its own and shares ember's. The trailing return covers a value
// outside the listed enumerators.
const ThemePalette& ThemePalette::palette(ColorTheme theme) {
    switch (theme) {
        case ColorTheme::slate: return slate;
        case ColorTheme::midnight: return midnight;
        case ColorTheme::paper: return paper;
        case ColorTheme::ember:
        case ColorTheme::automatic: return ember;
    }
    return ember;
}

// For ember every lookup would map a colour to itself, so it returns at once. Elsewhere, exact
// doubles are compared against ember's values in table order, so the first ember role holding the
// colour wins.
RGBAColor ThemePalette::ink(const RGBAColor& c) const {
    if (theme == ColorTheme::ember) return c;
    for (const Field f : inkTable) {
        if (ember.*f == c) return this->*f;
    }
    for (const double x : veilOpacities) {
        if (white.withAlpha(x) == c) return theme == ColorTheme::paper ? black.withAlpha(0.6 * x) : white.withAlpha(x);
    }
    // Opacities form the outer loop, so every role is tried at 0.45 before any at 0.5. For
    // example, ember's ground at 0.72 becomes this palette's ground at 0.72.
    for (const double k : roleOpacities) {
        for (const Field f : inkTable) {
            if ((ember.*f).withAlpha(k) == c) return (this->*f).withAlpha(k);
        }
    }
    // Any colour not recognised by the three searches comes back exactly as given.
    return c;
}

RGBAColor ThemePalette::inkNS(const RGBAColor& c) const {
    if (theme == ColorTheme::ember) return c;
    for (const Field f : inkNSTable) {
        if (ember.*f == c) return this->*f;
    }
    return c;
}

RGBAColor ThemePalette::overlayInkNSAt(double alpha) const {
    return theme == ColorTheme::paper ? black.withAlpha(0.6 * alpha) : white.withAlpha(alpha);
}

// On paper the grips take the main text colour, and elsewhere white. overlayInkNSAt instead
// darkens paper with black at 0.6 × alpha, the same rule ink applies to veils.
RGBAColor ThemePalette::gripInkNS(double alpha) const {
    return theme == ColorTheme::paper ? textPrimaryNS.withAlpha(alpha) : white.withAlpha(alpha);
}

RGBAColor ThemePalette::readableInk(double alpha) const {
    const RGBAColor ink = theme == ColorTheme::paper ? textPrimary : white;
    // Paper's textPrimary and white both have alpha 1 here, so the result's alpha equals `alpha`.
    return ink.withAlpha(ink.alpha * alpha);
}

RGBAColor ThemePalette::wash(double paperAlpha, double darkAlpha) const {
    return theme == ColorTheme::paper ? black.withAlpha(paperAlpha) : white.withAlpha(darkAlpha);
}

double relativeLuminance(const RGBAColor& c) {
    return 0.2126 * linear(c.red) + 0.7152 * linear(c.green) + 0.0722 * linear(c.blue);
}

RGBAColor contrastingColor(const RGBAColor& base, const RGBAColor& reference, double tint, double ratio) {
    // Pushes toward black when the reference's luminance is above 0.18, else toward white. A white
    // reference (1.0) therefore targets black.
    const RGBAColor target = relativeLuminance(reference) > 0.18 ? black : white;
    // Steps i from 0 to 20 twentieths, so the base itself is tried first and the unmixed target
    // last.
    for (int i = 0; i <= 20; ++i) {
        const RGBAColor candidate = mixed(base, target, i / 20.0);
        // Contrast is measured against the reference mixed toward the candidate by `tint`, so the
        // surface takes some of the candidate's colour. With tint 0 it is the plain reference.
        const RGBAColor background = mixed(reference, candidate, tint);
        const double l1 = relativeLuminance(candidate), l2 = relativeLuminance(background);
        // Uses the WCAG contrast ratio, (lighter + 0.05) / (darker + 0.05). For example, black
        // against white gives 1.05 / 0.05 = 21.
        if ((std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05) >= ratio) return candidate;
    }
    // Reached only when even the full target fails, for example when the ratio asked for is above
    // 21 or a heavy tint pulls the background toward the candidate.
    return target;
}

}  // namespace telvane
