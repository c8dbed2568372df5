/*
 * Maps a theme palette to the onboarding tints. On paper, each tint is black or the palette's text
 * colour at a low alpha; on any other theme, it is white at a fixed alpha.
 */
#include "TelvaneCore/Onboarding/OnboardingLook.h"

namespace telvane {

bool OnboardingLook::isLight(const ThemePalette& palette) { return palette.theme == ColorTheme::paper; }

OnboardingLook OnboardingLook::of(const ThemePalette& palette) {
    const bool light = isLight(palette);
    const RGBAColor ink = palette.textPrimary;
    const auto pick = [light](RGBAColor onLight, RGBAColor onDark) { return light ? onLight : onDark; };
    OnboardingLook look;
    // Tints based on the text colour scale that colour's own alpha, so text at alpha 0.8 gives a
    // hairline at 0.08. Black and white tints use their fixed alpha.
    look.hairline = pick(ink.withAlpha(ink.alpha * 0.1), white.withAlpha(0.1));
    look.inactiveDot = pick(ink.withAlpha(ink.alpha * 0.18), white.withAlpha(0.18));
    look.secondaryFill = pick(black.withAlpha(0.06), white.withAlpha(0.1));
    look.cardFill = pick(black.withAlpha(0.03), white.withAlpha(0.05));
    look.cardHairline = pick(ink.withAlpha(ink.alpha * 0.08), white.withAlpha(0.08));
    look.sketchBar = pick(black.withAlpha(0.054), white.withAlpha(0.09));
    look.searchFill = pick(black.withAlpha(0.042), white.withAlpha(0.07));
    look.listFill = pick(black.withAlpha(0.024), white.withAlpha(0.04));
    look.listBorder = pick(ink.withAlpha(ink.alpha * 0.08), white.withAlpha(0.08));
    look.untickedCircle = pick(ink.withAlpha(ink.alpha * 0.35), white.withAlpha(0.35));
    look.initialsDisc = pick(black.withAlpha(0.06), white.withAlpha(0.1));
    return look;
}

}  // namespace telvane
