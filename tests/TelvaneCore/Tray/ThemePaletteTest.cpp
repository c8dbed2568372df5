/*
 * Pins the four theme palettes to their stored colours and checks the lookups and conversions
 * built on them. These are: choosing a palette by theme, mapping a colour from ember to its
 * counterpart in another theme, the overlay, grip and readable inks, and the contrast helpers that
 * pick a legible colour against a reference.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Tray/ThemePalette.h"

using namespace telvane;

namespace {

// Colours equal within the rounding of one 8-bit step.
void expectColor(const RGBAColor& got, const RGBAColor& expected, const std::string& what) {
    // The tolerance is 1e-9 per channel, so expected values must be computed fractions such as
    // 0x85/255, not rounded decimals.
    EXPECT_NEAR(got.red, expected.red, 1e-9) << what;
    EXPECT_NEAR(got.green, expected.green, 1e-9) << what;
    EXPECT_NEAR(got.blue, expected.blue, 1e-9) << what;
    EXPECT_NEAR(got.alpha, expected.alpha, 1e-9) << what;
}

// Builds a colour from 0–255 channel values while alpha stays a fraction; bytes(0x10, 0x13, 0x18)
// is about (0.063, 0.075, 0.094, 1).
RGBAColor bytes(int r, int g, int b, double a = 1) { return {r / 255.0, g / 255.0, b / 255.0, a}; }

}  // namespace

TEST(ThemePalette, Values) {
    struct Case {
        const ThemePalette& palette;
        const char* field;
        // A pointer to member lets one table check any colour field of any palette;
        // c.palette.*c.member reads it back.
        RGBAColor ThemePalette::*member;
        RGBAColor value;
    };
    const ThemePalette& E = ThemePalette::ember;
    const ThemePalette& S = ThemePalette::slate;
    const ThemePalette& M = ThemePalette::midnight;
    const ThemePalette& P = ThemePalette::paper;
    // Ember and some fields elsewhere are written as decimal fractions, the others as bytes.
    // Fields ending in NS are checked the same way as the rest.
    const Case cases[] = {
        {E, "ground", &ThemePalette::ground, {0.078, 0.067, 0.055, 1}},
        {E, "veilNS", &ThemePalette::veilNS, {0.09, 0.07, 0.055, 0.78}},
        {E, "textMuted", &ThemePalette::textMuted, {0.604, 0.565, 0.529, 1}},
        {E, "live", &ThemePalette::live, {1, 0.22, 0.18, 1}},
        {E, "inkOnLive", &ThemePalette::inkOnLive, {1, 1, 1, 1}},
        {E, "bar", &ThemePalette::bar, {0.09, 0.07, 0.055, 0.55}},
        {E, "overlayNS", &ThemePalette::overlayNS, {0, 0, 0, 0.55}},
        {S, "ground", &ThemePalette::ground, bytes(0x10, 0x13, 0x18)},
        {S, "card", &ThemePalette::card, bytes(0x17, 0x1B, 0x22)},
        {S, "textDim", &ThemePalette::textDim, bytes(0x85, 0x8F, 0xA0)},
        {S, "accentWash", &ThemePalette::accentWash, bytes(0x12, 0x2A, 0x42)},
        {S, "goodNS", &ThemePalette::goodNS, {0.44, 0.85, 0.5, 1}},
        {S, "overlayNS", &ThemePalette::overlayNS, bytes(0x10, 0x13, 0x18, 0.62)},
        {M, "raised", &ThemePalette::raised, bytes(0x14, 0x14, 0x14)},
        {M, "accent", &ThemePalette::accent, bytes(0xFF, 0xD6, 0x0A)},
        {M, "thinNS", &ThemePalette::thinNS, {0.96, 0.72, 0.25, 1}},
        {M, "starvedNS", &ThemePalette::starvedNS, bytes(0xFF, 0x69, 0x61)},
        {P, "ground", &ThemePalette::ground, bytes(0xF6, 0xF2, 0xEC)},
        {P, "veilNS", &ThemePalette::veilNS, bytes(0xF6, 0xF2, 0xEC, 0.9)},
        {P, "accentInk", &ThemePalette::accentInk, {1, 1, 1, 1}},
        {P, "live", &ThemePalette::live, bytes(0xB8, 0x26, 0x1B)},
        {P, "goodNS", &ThemePalette::goodNS, bytes(0x2E, 0x7D, 0x32)},
        {P, "overlayNS", &ThemePalette::overlayNS, {1, 1, 1, 0.85}},
        {P, "overlayInkNS", &ThemePalette::overlayInkNS, bytes(0x21, 0x1C, 0x17)},
    };
    for (const auto& c : cases) {
        expectColor(c.palette.*c.member, c.value, std::string(textOf(c.palette.theme)) + "." + c.field);
    }
    // cardEdge is optional: ember and slate have none, midnight and paper have one.
    EXPECT_EQ(E.cardEdge, std::nullopt);
    EXPECT_EQ(S.cardEdge, std::nullopt);
    ASSERT_TRUE(M.cardEdge.has_value());
    expectColor(*M.cardEdge, bytes(0x1C, 0x1C, 0x1C), "midnight.cardEdge");
    expectColor(*P.cardEdge, bytes(0xE6, 0xDE, 0xD3), "paper.cardEdge");
}

TEST(ThemePalette, ByTheme) {
    // Addresses are compared, so palette must hand back the shared static object. The automatic
    // theme yields ember here.
    EXPECT_EQ(&ThemePalette::palette(ColorTheme::ember), &ThemePalette::ember);
    EXPECT_EQ(&ThemePalette::palette(ColorTheme::automatic), &ThemePalette::ember);
    EXPECT_EQ(&ThemePalette::palette(ColorTheme::slate), &ThemePalette::slate);
    EXPECT_EQ(&ThemePalette::palette(ColorTheme::midnight), &ThemePalette::midnight);
    EXPECT_EQ(&ThemePalette::palette(ColorTheme::paper), &ThemePalette::paper);
    for (auto theme : {ColorTheme::ember, ColorTheme::slate, ColorTheme::midnight, ColorTheme::paper}) {
        EXPECT_EQ(ThemePalette::palette(theme).theme, theme);
    }
    // Equality includes cardEdge: giving the copy an edge makes it differ from ember.
    ThemePalette copy = ThemePalette::ember;
    EXPECT_EQ(copy, ThemePalette::ember);
    copy.cardEdge = ThemePalette::ember.card;
    EXPECT_NE(copy, ThemePalette::ember);
    EXPECT_NE(ThemePalette::slate, ThemePalette::midnight);
}

TEST(ThemePalette, Ink) {
    const ThemePalette& E = ThemePalette::ember;
    const ThemePalette& S = ThemePalette::slate;
    const ThemePalette& P = ThemePalette::paper;
    const RGBAColor blue{0, 0, 1, 1};
    struct Case {
        const ThemePalette& palette;
        RGBAColor in;
        RGBAColor out;
        const char* what;
    };
    // In these cases ink recognises an ember role colour at an opacity from a fixed list and
    // returns this palette's colour for that role at that opacity, while ember returns its input
    // unchanged. Unknown colours, unlisted opacities such as 0.33, and white are passed through.
    // The exception is paper, which turns a white veil into black at 0.06.
    const Case cases[] = {
        {E, blue, blue, "ember keeps anything"},
        {E, E.live.withAlpha(0.55), E.live.withAlpha(0.55), "ember keeps its own"},
        {S, E.textDim, bytes(0x85, 0x8F, 0xA0), "a role"},
        {S, E.live.withAlpha(0.55), bytes(0xFF, 0x4D, 0x5E, 0.55), "a role at an opacity"},
        {S, white.withAlpha(0.08), white.withAlpha(0.08), "a white veil on a dark theme"},
        {S, blue, blue, "found nowhere"},
        {S, E.live.withAlpha(0.33), E.live.withAlpha(0.33), "an opacity not in the list"},
        {S, E.inkOnLive, E.inkOnLive, "white is no role"},
        {P, white.withAlpha(0.10), black.withAlpha(0.06), "a white veil darkens on paper"},
        {P, E.accentWash, bytes(0xF8, 0xEB, 0xD6), "paper role"},
    };
    for (const auto& c : cases) expectColor(c.palette.ink(c.in), c.out, c.what);

    // Native roles map without the opacity step, so liveNS at 0.5 is passed through unconverted.
    expectColor(S.inkNS(E.liveNS), S.liveNS, "native role");
    expectColor(S.inkNS(E.liveNS.withAlpha(0.5)), E.liveNS.withAlpha(0.5), "no opacity step for natives");
    expectColor(S.inkNS(E.overlayInkNS), S.overlayInkNS, "last native role");
    expectColor(E.inkNS(blue), blue, "ember native");

    // Paper answers with black at 0.6 of the requested opacity (0.5 → 0.3); slate answers with
    // white at the opacity as given.
    expectColor(P.overlayInkNSAt(0.5), black.withAlpha(0.3), "paper overlay ink");
    expectColor(S.overlayInkNSAt(0.5), white.withAlpha(0.5), "overlay ink");
    // Paper grips use its own primary text colour, while ember uses white.
    expectColor(P.gripInkNS(0.4), P.textPrimaryNS.withAlpha(0.4), "paper grip");
    expectColor(E.gripInkNS(0.4), white.withAlpha(0.4), "grip");

    // Readable inks and washes: paper against every dark theme.
    expectColor(P.readableInk(), P.textPrimary, "paper ink");
    // On paper the fade multiplies textPrimary's own alpha; on slate it is white at the given
    // opacity.
    expectColor(P.readableInk(0.5), P.textPrimary.withAlpha(P.textPrimary.alpha * 0.5), "paper ink faded");
    expectColor(S.readableInk(0.5), white.withAlpha(0.5), "dark ink faded");
    // The first argument is paper's black opacity and the second the dark themes' white opacity.
    expectColor(P.wash(0.06, 0.1), black.withAlpha(0.06), "paper wash");
    expectColor(ThemePalette::midnight.wash(0.06, 0.1), white.withAlpha(0.1), "dark wash");
}

TEST(ThemePalette, Contrast) {
    // These follow the sRGB relative luminance formula, under which mid grey 0x808080 is about
    // 0.21586, not 0.5.
    EXPECT_DOUBLE_EQ(relativeLuminance(white), 1);
    EXPECT_DOUBLE_EQ(relativeLuminance(black), 0);
    EXPECT_NEAR(relativeLuminance(hex(0x808080)), 0.21586, 1e-5);

    // Already legible: the base itself, made opaque.
    const RGBAColor dark{0.1, 0.1, 0.1, 0.5};
    // When the base already meets the ratio against white, the result is the base with its alpha
    // forced to 1.
    expectColor(contrastingColor(dark, white, 0.18, 4.5), {0.1, 0.1, 0.1, 1}, "enough contrast");

    // A light reference darkens, a dark one lightens.
    const RGBAColor mid = hex(0x999999);
    // Against a light reference the colour moves darker, and against a dark one lighter.
    const RGBAColor darker = contrastingColor(mid, white, 0.18, 4.5);
    EXPECT_LT(darker.red, mid.red);
    const RGBAColor lighter = contrastingColor(mid, black, 0.18, 7);
    EXPECT_GT(lighter.red, mid.red);

    // Out of reach: the target.
    expectColor(contrastingColor(mid, white, 0.18, 30), black, "unreachable on light");
    expectColor(contrastingColor(mid, black, 0.18, 30), white, "unreachable on dark");

    // Shared colour constants outside the palettes are pinned too.
    expectColor(goodInk, {0.44, 0.85, 0.5, 1}, "good ink");
    expectColor(statusLiveNS, bytes(0xFF, 0x2D, 0x2D), "status live");
    expectColor(previewPictureColors[2], {0.16, 0.11, 0.07, 1}, "preview picture");
}
