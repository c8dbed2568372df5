/*
 * Builds the four layout presets in ember colours and recolours a preset for another palette. make
 * sets the fields every layout has, the ground and a plain separator. Each preset then sets its
 * type and inks. The three newer presets end with newerInks, which sets the accent, ghost and
 * button fields. Each preset is built once, on its first call. themed converts every ink through
 * the palette, with a few cases chosen from the ember values.
 */
#include "TelvaneCore/Tray/TrayStyle.h"

namespace telvane {

namespace {

using Face = TrayType::Face;
using Weight = TrayType::Weight;

// The three TrayInsets arguments are copyPadding, buttonPadding and pillPadding, each braced as
// top, leading, bottom, trailing. Classic's {8, 14, 8, 10} gives top 8, leading 14, bottom 8 and
// trailing 10.
TrayStyle make(TrayLayout layout, double gutter, double cardRadius, double thumbWidth, double thumbRadius,
               bool grip, TrayInsets copyPadding, double copySpacing, double buttonGap, TrayInsets buttonPadding,
               TrayInsets pillPadding, double pillInset) {
    const ThemePalette& e = ThemePalette::ember;
    TrayStyle s;
    s.layout = layout;
    // Copies the geometry table of the same layout, so a style's heights always match its layout.
    s.geometry = TrayGeometry::of(layout);
    s.gutter = gutter;
    s.cardRadius = cardRadius;
    s.thumbWidth = thumbWidth;
    s.thumbRadius = thumbRadius;
    s.showsGripColumn = grip;
    s.copyPadding = copyPadding;
    s.copySpacing = copySpacing;
    s.buttonGap = buttonGap;
    s.buttonPadding = buttonPadding;
    s.pillPadding = pillPadding;
    s.pillInset = pillInset;
    s.ground = e.ground;
    // Only classic overrides this, to embossed.
    s.separator = TraySeparatorKind::plain;
    return s;
}

TrayStyle classicPreset() {
    const ThemePalette& e = ThemePalette::ember;
    // Classic is the only preset that shows the grip column and uses the system face for card
    // names.
    TrayStyle s = make(TrayLayout::classic, 12, 12, 152, 12, true, {8, 14, 8, 10}, 5, 6, {5, 10, 5, 10}, {3, 8, 3, 8}, 5);
    s.cardName = {Face::system, 12.5, Weight::medium};
    s.compactName = {Face::system, 14, Weight::medium};
    s.title = {Face::rounded, 13, Weight::semibold};
    s.sectionLabel = {Face::pixel, 16, Weight::regular};
    s.sectionLabelUppercased = true;
    s.pill = {Face::rounded, 10, Weight::heavy};
    s.button = {Face::rounded, 11, Weight::bold};
    s.cardBed = e.card;
    s.cardNameInk = e.textBright;
    s.sectionLabelInk = e.textLabel;
    s.accentFill = e.live;
    // themed looks for this exact white-on-live pair to choose the palette's ink on live.
    s.accentInk = white;
    s.ghostFill = white.withAlpha(0.10);
    s.ghostInk = white;
    s.lastSeenInk = e.textFainter;
    s.separator = TraySeparatorKind::embossed;
    return s;
}

// The three newer layouts share their inks.
void newerInks(TrayStyle& s) {
    const ThemePalette& e = ThemePalette::ember;
    // The newer layouts invert the accent: the fill is the primary text colour and the ink is the
    // ground colour.
    s.accentFill = e.textPrimary;
    s.accentInk = e.ground;
    s.ghostFill = white.withAlpha(0.08);
    s.ghostInk = e.textBright;
    s.button = {Face::rounded, 11, Weight::bold};
}

TrayStyle tidyPreset() {
    const ThemePalette& e = ThemePalette::ember;
    TrayStyle s = make(TrayLayout::tidy, 16, 12, 160, 0, false, {12, 16, 12, 12}, 4, 8, {4, 10, 4, 10}, {4, 8, 4, 8}, 8);
    s.cardName = {Face::rounded, 12, Weight::semibold};
    s.compactName = {Face::rounded, 12, Weight::semibold};
    s.title = {Face::rounded, 14, Weight::bold};
    s.sectionLabel = {Face::pixel, 8, Weight::regular};
    s.pill = {Face::rounded, 10, Weight::heavy};
    s.cardBed = e.card;
    s.cardNameInk = e.textSecondary;
    s.sectionLabelInk = e.textSecondary;
    s.lastSeenInk = e.textMuted;
    newerInks(s);
    return s;
}

TrayStyle quietPreset() {
    const ThemePalette& e = ThemePalette::ember;
    // Quiet's copy padding has zero bottom and trailing.
    TrayStyle s = make(TrayLayout::quiet, 20, 10, 176, 10, false, {2, 14, 0, 0}, 4, 8, {5, 12, 5, 12}, {3, 7, 3, 7}, 8);
    s.cardName = {Face::rounded, 11.5, Weight::semibold};
    s.compactName = {Face::rounded, 13, Weight::semibold};
    s.title = {Face::rounded, 14, Weight::bold};
    s.sectionLabel = {Face::pixel, 16, Weight::regular};
    s.pill = {Face::rounded, 10, Weight::bold};
    // No bed of their own: the cards sit on the ground.
    s.cardBed = e.ground;
    s.cardNameInk = e.textSecondary;
    s.sectionLabelInk = e.textPrimary;
    s.lastSeenInk = e.textDim;
    newerInks(s);
    return s;
}

TrayStyle densePreset() {
    const ThemePalette& e = ThemePalette::ember;
    TrayStyle s = make(TrayLayout::dense, 8, 8, 96, 6, false, {8, 8, 8, 8}, 2, 4, {4, 10, 4, 10}, {2, 5, 2, 5}, 4);
    s.cardName = {Face::rounded, 11.5, Weight::semibold};
    s.compactName = {Face::rounded, 11.5, Weight::semibold};
    s.title = {Face::rounded, 13, Weight::bold};
    s.sectionLabel = {Face::pixel, 8, Weight::regular};
    s.pill = {Face::rounded, 9, Weight::bold};
    s.cardBed = e.card;
    s.cardNameInk = e.textSecondary;
    s.sectionLabelInk = e.textSecondary;
    s.lastSeenInk = e.textDim;
    newerInks(s);
    return s;
}

}  // namespace

const TrayStyle& TrayStyle::classic() {
    // C++ initialises a function-local static once, even when the first calls come from several
    // threads at the same time.
    static const TrayStyle style = classicPreset();
    return style;
}
const TrayStyle& TrayStyle::tidy() {
    static const TrayStyle style = tidyPreset();
    return style;
}
const TrayStyle& TrayStyle::quiet() {
    static const TrayStyle style = quietPreset();
    return style;
}
const TrayStyle& TrayStyle::dense() {
    static const TrayStyle style = densePreset();
    return style;
}

const TrayStyle& TrayStyle::of(TrayLayout layout) {
    switch (layout) {
        case TrayLayout::classic: return classic();
        case TrayLayout::tidy: return tidy();
        case TrayLayout::quiet: return quiet();
        case TrayLayout::dense: return dense();
    }
    // Reached only for a value outside the four layouts.
    return classic();
}

TrayStyle TrayStyle::themed(const ThemePalette& palette) const {
    // The presets are already in ember, so ember returns an unchanged copy and cardEdge stays
    // empty.
    if (palette.theme == ColorTheme::ember) return *this;
    TrayStyle s = *this;
    s.ground = palette.ink(ground);
    s.cardBed = palette.ink(cardBed);
    s.cardNameInk = palette.ink(cardNameInk);
    s.sectionLabelInk = palette.ink(sectionLabelInk);
    s.accentFill = palette.ink(accentFill);
    s.ghostFill = palette.ink(ghostFill);
    s.lastSeenInk = palette.ink(lastSeenInk);
    // Compared as they were before conversion.
    s.accentInk = accentInk == white && accentFill == ThemePalette::ember.live ? palette.inkOnLive : palette.ink(accentInk);
    // Classic's white ghost ink becomes the palette's primary text colour.
    s.ghostInk = ghostInk == white ? palette.textPrimary : palette.ink(ghostInk);
    // Quiet's cards share the ground, so it keeps its cardEdge, which no preset sets. Presets with
    // their own card bed take the palette's edge.
    s.cardEdge = cardBed == ground ? cardEdge : palette.cardEdge;
    return s;
}

RGBAColor TrayStyle::plainSeparator(const ThemePalette& palette) {
    return palette.wash(0.036, 0.06);
}

}  // namespace telvane
