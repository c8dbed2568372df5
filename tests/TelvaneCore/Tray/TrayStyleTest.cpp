/*
 * Tests the four layout presets and how themed recolours them. Each preset comes from
 * TrayStyle::of, holds its layout's geometry and fixed sizes, and themed swaps only colours for a
 * palette's while sizes stay. The ember palette leaves every preset unchanged. plainSeparator
 * gives paper a faint black line and the other palettes tested a faint white one.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Tray/TrayStyle.h"

using namespace telvane;

namespace {

// Addresses of the four shared presets, so every pair can be compared below.
const std::vector<const TrayStyle*> presets{&TrayStyle::classic(), &TrayStyle::tidy(), &TrayStyle::quiet(),
                                            &TrayStyle::dense()};

}  // namespace

TEST(TrayStyle, PresetsByLayout) {
    struct Case {
        TrayLayout layout;
        double gutter, thumbWidth, thumbRadius;
        TrayType sectionLabel;
        TraySeparatorKind separator;
    };
    using F = TrayType::Face;
    using W = TrayType::Weight;
    const Case cases[] = {
        {TrayLayout::classic, 12, 152, 12, {F::pixel, 16, W::regular}, TraySeparatorKind::embossed},
        {TrayLayout::tidy, 16, 160, 0, {F::pixel, 8, W::regular}, TraySeparatorKind::plain},
        {TrayLayout::quiet, 20, 176, 10, {F::pixel, 16, W::regular}, TraySeparatorKind::plain},
        {TrayLayout::dense, 8, 96, 6, {F::pixel, 8, W::regular}, TraySeparatorKind::plain},
    };
    for (const auto& c : cases) {
        const TrayStyle& s = TrayStyle::of(c.layout);
        EXPECT_EQ(s.layout, c.layout);
        EXPECT_EQ(s.geometry, TrayGeometry::of(c.layout));
        EXPECT_EQ(s.gutter, c.gutter);
        EXPECT_EQ(s.thumbWidth, c.thumbWidth);
        EXPECT_EQ(s.thumbRadius, c.thumbRadius);
        EXPECT_EQ(s.sectionLabel, c.sectionLabel);
        EXPECT_EQ(s.separator, c.separator);
        // No preset carries a card edge of its own.
        EXPECT_FALSE(s.cardEdge.has_value());
    }
    EXPECT_TRUE(TrayStyle::classic().showsGripColumn);
    EXPECT_TRUE(TrayStyle::classic().sectionLabelUppercased);
    EXPECT_EQ(TrayStyle::classic().copyPadding, (TrayInsets{8, 14, 8, 10}));
    EXPECT_EQ(TrayStyle::quiet().cardBed, TrayStyle::quiet().ground);  // quiet cards have no bed
    EXPECT_EQ(TrayStyle::classic().accentFill, ThemePalette::ember.live);
    // Every preset differs from every other, and equals a copy of itself.
    for (std::size_t i = 0; i < presets.size(); ++i) {
        for (std::size_t j = 0; j < presets.size(); ++j) EXPECT_EQ(*presets[i] == *presets[j], i == j);
        const TrayStyle copy = *presets[i];
        EXPECT_EQ(copy, *presets[i]);
    }
    // Equality covers cardEdge too, so setting it alone makes a copy differ.
    TrayStyle edged = TrayStyle::classic();
    edged.cardEdge = white;
    EXPECT_NE(edged, TrayStyle::classic());
}

TEST(TrayStyle, ThemedRecolours) {
    // The presets are built in ember colours, so theming them with ember changes nothing.
    for (const TrayStyle* preset : presets) EXPECT_EQ(preset->themed(ThemePalette::ember), *preset);

    const ThemePalette& paper = ThemePalette::paper;
    const TrayStyle classic = TrayStyle::classic().themed(paper);
    EXPECT_EQ(classic.accentInk, paper.inkOnLive);  // white on live becomes the theme's ink on live
    EXPECT_EQ(classic.accentFill, paper.live);
    EXPECT_EQ(classic.ghostInk, paper.textPrimary);
    EXPECT_EQ(classic.cardEdge, paper.cardEdge);
    EXPECT_EQ(classic.ground, paper.ground);
    EXPECT_EQ(classic.cardBed, paper.card);
    EXPECT_EQ(classic.gutter, TrayStyle::classic().gutter);  // only colours change

    // Quiet gains no card edge from any palette. Tidy takes the palette's ground as accent ink and
    // its bright text as ghost ink, unlike classic's mapping on paper above.
    for (const ThemePalette* palette : {&ThemePalette::slate, &ThemePalette::midnight, &ThemePalette::paper}) {
        EXPECT_FALSE(TrayStyle::quiet().themed(*palette).cardEdge.has_value());
        const TrayStyle tidy = TrayStyle::tidy().themed(*palette);
        EXPECT_EQ(tidy.accentInk, palette->ground);  // not white: the usual ink table
        EXPECT_EQ(tidy.ghostInk, palette->textBright);
    }
}

TEST(TrayStyle, PlainSeparator) {
    // Paper gets black at 0.036 alpha, and each other palette tested gets white at 0.06.
    EXPECT_EQ(TrayStyle::plainSeparator(ThemePalette::paper), black.withAlpha(0.036));
    for (const ThemePalette* palette : {&ThemePalette::ember, &ThemePalette::slate, &ThemePalette::midnight}) {
        EXPECT_EQ(TrayStyle::plainSeparator(*palette), white.withAlpha(0.06));
    }
}
