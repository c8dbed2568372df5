/*
 * Checks the styling decisions for shelf pills: the colours for each emphasis and theme palette,
 * the map from tone to colour, picking the first pill of each kind, whether a statistics help
 * survives and the shelf takes the mouse, and when a change of emphasis pulses.
 */
#include "TelvaneCore/Plugins/ShelfPillStyle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace telvane {
namespace {

using Emphasis = ShelfPill::Emphasis;
using Kind = ShelfPill::Kind;

// Wraps one value-toned item as the only item of a pill of the given kind, under the plugin that
// ShelfPill::plugin maps that kind to.
ShelfPill pillOf(Kind kind, std::string text) {
    PipShelfItem item{"i", ShelfPill::plugin(kind), {{std::move(text), PipShelfItem::Tone::value}}, {}, {}};
    return {kind, {item}};
}

// The edge and ring-track ink is black on the paper theme and white on the others, and paper uses
// 0.6 of the others' alpha: 0.048 against 0.08, and 0.072 against 0.12.
TEST(ShelfPillStyle, EdgeAndTrackFollowTheTheme) {
    for (const auto* palette :
         {&ThemePalette::paper, &ThemePalette::ember, &ThemePalette::slate, &ThemePalette::midnight}) {
        SCOPED_TRACE(textOf(palette->theme));
        const bool paper = palette->theme == ColorTheme::paper;
        const RGBAColor ink = paper ? black : white;
        const auto normal = ShelfPillStyle::colors(Emphasis::normal, *palette);
        EXPECT_EQ(normal.bed, palette->raised);
        EXPECT_EQ(normal.edge, ink.withAlpha(paper ? 0.048 : 0.08));
        EXPECT_EQ(normal.ringTrack, ink.withAlpha(paper ? 0.072 : 0.12));
        EXPECT_EQ(normal.ringFill, palette->accent);
        EXPECT_EQ(normal.dot, palette->live);
        // Fading keeps the normal colours. Only the super chat emphasis changes the bed and the
        // edge, with the edge alpha at 0.45 of the accent's, while the ring track stays the same.
        EXPECT_EQ(ShelfPillStyle::colors(Emphasis::fading, *palette), normal);

        const auto paid = ShelfPillStyle::colors(Emphasis::superChat, *palette);
        EXPECT_EQ(paid.bed, palette->accentWash);
        EXPECT_DOUBLE_EQ(paid.edge.alpha, palette->accent.alpha * 0.45);
        EXPECT_EQ(paid.ringTrack, normal.ringTrack);
    }
    EXPECT_EQ(ShelfPillStyle::tone(PipShelfItem::Tone::key, ThemePalette::slate), ThemePalette::slate.textDim);
    EXPECT_EQ(ShelfPillStyle::tone(PipShelfItem::Tone::starved, ThemePalette::paper), ThemePalette::paper.starvedNS);
}

TEST(ShelfPillStyle, SlotsHelpAndPointer) {
    const auto stats = pillOf(Kind::stats, "1080p");
    const auto ticker = pillOf(Kind::ticker, "hello");
    const auto clock = pillOf(Kind::clock, "21:47");
    const auto secondClock = pillOf(Kind::clock, "22:00");

    // The first pill of each kind wins, so the 21:47 clock is kept over the later 22:00 one.
    const auto slotted = ShelfPillStyle::firstOfEachKind({clock, ticker, secondClock, stats});
    EXPECT_EQ(slotted.stats, stats);
    EXPECT_EQ(slotted.ticker, ticker);
    EXPECT_EQ(slotted.clock, clock);

    struct Case {
        std::string name;
        std::vector<ShelfPill> pills;
        std::optional<std::string> help;
        bool help_kept;
        bool mouse;
    };
    // The help is kept only when a stats pill is present, and then the shelf takes the mouse. A
    // clock alone also takes it, while a lone ticker lets clicks through.
    const Case cases[] = {
        {"ticker alone lets clicks through", {ticker}, std::nullopt, false, false},
        {"a help without statistics is dropped", {ticker}, "rows", false, false},
        {"statistics without help", {stats}, std::nullopt, false, false},
        {"statistics with help", {stats, ticker}, "rows", true, true},
        {"a clock to click", {clock}, std::nullopt, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShelfPillStyle::statsHelp(c.pills, c.help).has_value(), c.help_kept);
        EXPECT_EQ(ShelfPillStyle::takesMouse(c.pills, c.help), c.mouse);
    }
}

TEST(ShelfPillStyle, PulsesOnEachTurnToFading) {
    // A pulse fires on the change into fading, including from no earlier emphasis. It does not
    // fire while fading stays, or on a change into any other emphasis.
    EXPECT_TRUE(ShelfPillStyle::pulses(std::nullopt, Emphasis::fading));
    EXPECT_TRUE(ShelfPillStyle::pulses(Emphasis::normal, Emphasis::fading));
    EXPECT_FALSE(ShelfPillStyle::pulses(Emphasis::fading, Emphasis::fading));
    EXPECT_FALSE(ShelfPillStyle::pulses(std::nullopt, Emphasis::normal));
    EXPECT_FALSE(ShelfPillStyle::pulses(Emphasis::fading, Emphasis::superChat));
}

}  // namespace
}  // namespace telvane
