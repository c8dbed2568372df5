/*
 * Turns the core tray style and theme palette into QVariantMaps that QML reads by field name, and
 * turns the core's text types into QFonts. The constructor fills both maps from the default layout
 * style and the ember palette. update replaces the style and palette, rebuilds both maps and emits
 * changed only when either one differs, so QML bindings re-read once per real change. The palette
 * map also carries inks that other tray pieces derive from the palette: group sections, the thin
 * scroller, the warning line and the inset hairline. QML therefore reads them from the same place
 * as the plain colours.
 */
#include "TelvaneUI/Panel/PanelStyle.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>

#include "TelvaneCore/Tray/GroupSectionView.h"
#include "TelvaneCore/Tray/InsetHairline.h"
#include "TelvaneCore/Tray/OverflowCategoryScroll.h"
#include "TelvaneCore/Tray/TrayStyleKey.h"
#include "TelvaneCore/Tray/TrayWarningLine.h"
#include "TelvaneUI/Support/PixelText.h"
#include "TelvaneUI/Support/QtColor.h"

namespace telvane {

namespace {

// The keys keep the core's leading and trailing names rather than left and right, so QML must read
// those names.
QVariantMap insets(const TrayInsets& i) {
    return {{"top", i.top}, {"leading", i.leading}, {"bottom", i.bottom}, {"trailing", i.trailing}};
}

// An absent colour becomes an empty QVariant, not a QColor, so QML sees undefined and can tell a
// missing edge apart from a transparent one.
QVariant color(const std::optional<RGBAColor>& c) { return c ? QVariant(qcolor(*c)) : QVariant(); }

// Nested under the style map's "geometry" key. Each value is copied as it stands, with no scaling.
QVariantMap geometryMap(const TrayGeometry& g) {
    return {{"expandedCardHeight", g.expandedCardHeight},
            {"compactCardHeight", g.compactCardHeight},
            {"cardGap", g.cardGap},
            {"footer", g.footer},
            {"addBar", g.addBar},
            {"groupHeader", g.groupHeader},
            {"hairlineBlock", g.hairlineBlock},
            {"listTop", g.listTop},
            {"listBottom", g.listBottom},
            {"addGroupRow", g.addGroupRow},
            {"addGroupOpen", g.addGroupOpen},
            {"chromeRules", g.chromeRules}};
}

// The layout goes in as its enum's integer, so QML compares it with numbers. The separator kind
// collapses to a bool that is true only for the embossed kind. sectionLabelPixelScale is 0 unless
// the section label uses the pixel face.
QVariantMap styleMapOf(const TrayStyle& s) {
    return {{"layout", static_cast<int>(s.layout)},
            {"geometry", geometryMap(s.geometry)},
            {"gutter", s.gutter},
            {"cardRadius", s.cardRadius},
            {"thumbWidth", s.thumbWidth},
            {"thumbRadius", s.thumbRadius},
            {"showsGripColumn", s.showsGripColumn},
            {"copyPadding", insets(s.copyPadding)},
            {"copySpacing", s.copySpacing},
            {"buttonGap", s.buttonGap},
            {"buttonPadding", insets(s.buttonPadding)},
            {"pillPadding", insets(s.pillPadding)},
            {"pillInset", s.pillInset},
            {"cardName", PanelStyle::font(s.cardName)},
            {"compactName", PanelStyle::font(s.compactName)},
            {"title", PanelStyle::font(s.title)},
            {"sectionLabel", PanelStyle::font(s.sectionLabel)},
            {"sectionLabelPixelScale", PanelStyle::pixelScale(s.sectionLabel)},
            {"sectionLabelUppercased", s.sectionLabelUppercased},
            {"pill", PanelStyle::font(s.pill)},
            {"button", PanelStyle::font(s.button)},
            {"ground", qcolor(s.ground)},
            {"cardBed", qcolor(s.cardBed)},
            {"cardNameInk", qcolor(s.cardNameInk)},
            {"sectionLabelInk", qcolor(s.sectionLabelInk)},
            {"accentFill", qcolor(s.accentFill)},
            {"accentInk", qcolor(s.accentInk)},
            {"ghostFill", qcolor(s.ghostFill)},
            {"ghostInk", qcolor(s.ghostInk)},
            {"lastSeenInk", qcolor(s.lastSeenInk)},
            {"embossedSeparator", s.separator == TraySeparatorKind::embossed},
            {"cardEdge", color(s.cardEdge)}};
}

// Every entry, the derived inks included, is recomputed whenever update rebuilds the map. The drag
// handle's ink is asked twice, for not dragging and for dragging, so QML can switch between them
// without calling back.
QVariantMap paletteMapOf(const ThemePalette& p) {
    return {{"ground", qcolor(p.ground)},
            {"card", qcolor(p.card)},
            {"cardEdge", color(p.cardEdge)},
            {"raised", qcolor(p.raised)},
            {"textPrimary", qcolor(p.textPrimary)},
            {"textBright", qcolor(p.textBright)},
            {"textChrome", qcolor(p.textChrome)},
            {"textSecondary", qcolor(p.textSecondary)},
            {"textLabel", qcolor(p.textLabel)},
            {"textDim", qcolor(p.textDim)},
            {"textFaint", qcolor(p.textFaint)},
            {"textFainter", qcolor(p.textFainter)},
            {"textMuted", qcolor(p.textMuted)},
            {"live", qcolor(p.live)},
            {"liveBright", qcolor(p.liveBright)},
            {"liveWash", qcolor(p.liveWash)},
            {"accent", qcolor(p.accent)},
            {"accentBright", qcolor(p.accentBright)},
            {"accentWash", qcolor(p.accentWash)},
            {"accentInk", qcolor(p.accentInk)},
            {"inkOnLive", qcolor(p.inkOnLive)},
            {"inkOnAccent", qcolor(p.inkOnAccent)},
            {"danger", qcolor(p.danger)},
            {"textChromeNS", qcolor(p.textChromeNS)},
            {"accentNS", qcolor(p.accentNS)},
            {"dangerNS", qcolor(p.dangerNS)},
            {"readableInk", qcolor(p.readableInk())},
            {"separator", qcolor(TrayStyle::plainSeparator(p))},
            // Inks the panel's rules derive from the palette.
            {"countInk", qcolor(GroupSectionView::countInk(p))},
            {"alertsOffInk", qcolor(GroupSectionView::alertsOffInk(p))},
            {"countCapsule", qcolor(GroupSectionView::countCapsule(p))},
            {"handleInk", qcolor(GroupSectionView::dragHandleInk(p, false))},
            {"handleInkDragging", qcolor(GroupSectionView::dragHandleInk(p, true))},
            {"scrollTrack", qcolor(OverflowCategoryScroll::ThinOverflowScroller::trackFill(p))},
            {"scrollThumb", qcolor(OverflowCategoryScroll::ThinOverflowScroller::thumbFill(p))},
            {"warningBand", qcolor(TrayWarningLine::band(p))},
            {"hairlineDark", qcolor(InsetHairline::inks(p).dark)},
            {"hairlineShadow", qcolor(InsetHairline::inks(p).shadow)},
            {"hairlineLight", qcolor(InsetHairline::inks(p).light)},
            {"fieldFill", qcolor(p.wash(0.03, 0.05))},
            // The ember inks the tidy and dense pieces name, in this theme: the
            // footer buttons' chrome text and the dense status's live and accent.
            {"emberChrome", qcolor(p.ink(ThemePalette::ember.textChrome))},
            {"emberLive", qcolor(p.ink(ThemePalette::ember.live))},
            {"emberAccent", qcolor(p.ink(ThemePalette::ember.accent))}};
}

}  // namespace

// Both maps are built here, so style() and palette() return full maps before any update. No
// changed signal is sent for this first state.
PanelStyle::PanelStyle(QObject* parent)
    : QObject(parent), style_(TrayStyleKey::defaultValue()), palette_(ThemePalette::ember) {
    styleMap_ = styleMapOf(style_);
    paletteMap_ = paletteMapOf(palette_);
}

void PanelStyle::update(const TrayStyle& style, const ThemePalette& palette) {
    // When both equal the current ones nothing is rebuilt and no signal goes out, so repeated
    // identical updates cost only the comparison.
    if (style == style_ && palette == palette_) return;
    // The fields are stored before the maps are rebuilt and the signal comes last, so listeners
    // reading trayStyle(), themePalette() or the maps all see the new values.
    style_ = style;
    palette_ = palette;
    styleMap_ = styleMapOf(style_);
    paletteMap_ = paletteMapOf(palette_);
    emit changed();
}

// Non-pixel faces report 0, which QML can test to choose between the pixel and the ordinary text
// path.
int PanelStyle::pixelScale(const TrayType& type) {
    if (type.face != TrayType::Face::pixel) return 0;
    // The size is divided by 8 and rounded to the nearest step, with a floor of 1. A 16-point type
    // gives 2 and a 24-point type gives 3. Anything under 8 still gives 1, never 0.
    return std::max(1, static_cast<int>(std::lround(type.size / 8)));
}

QFont PanelStyle::pixelFont(int scale) {
    // A scale under 1 is raised to 1, so pixelFont(0) and pixelFont(1) both give an 8-point face.
    // Going through font() applies the same fallback when the pixel family is missing.
    return font({TrayType::Face::pixel, 8.0 * std::max(scale, 1), TrayType::Weight::regular});
}

QFont PanelStyle::font(const TrayType& type) {
    QFont font;
    // Sizes are points of the original layout; at the usual 96 dpi one point is one pixel.
    font.setPointSizeF(type.size * 0.75);
    // The pixel face returns inside this switch, so the weights below never apply to it. Rounded
    // and system set no family and keep the default QFont family.
    switch (type.face) {
        case TrayType::Face::pixel:
            // The family list is checked on every call. When the face is registered, full hinting
            // and no antialiasing draw it without smoothing.
            if (QFontDatabase::families().contains(QString::fromLatin1(PixelText::family))) {
                font.setFamily(QString::fromLatin1(PixelText::family));
                font.setHintingPreference(QFont::PreferFullHinting);
                font.setStyleStrategy(QFont::NoAntialias);
                return font;
            }
            // Otherwise the generic name plus the Monospace style hint let Qt's font matcher pick
            // any fixed-width family at the same size.
            font.setStyleHint(QFont::Monospace);
            font.setFamily(QStringLiteral("monospace"));
            return font;
        case TrayType::Face::rounded:
        case TrayType::Face::system: break;
    }
    // Semibold maps to QFont::DemiBold and heavy to QFont::ExtraBold, the nearest Qt weights.
    switch (type.weight) {
        case TrayType::Weight::regular: font.setWeight(QFont::Normal); break;
        case TrayType::Weight::medium: font.setWeight(QFont::Medium); break;
        case TrayType::Weight::semibold: font.setWeight(QFont::DemiBold); break;
        case TrayType::Weight::bold: font.setWeight(QFont::Bold); break;
        case TrayType::Weight::heavy: font.setWeight(QFont::ExtraBold); break;
    }
    return font;
}

}  // namespace telvane
