/*
 * Tests the data behind the appearance pane: the card grids for tray layout and pip bar, the theme
 * chips with the dark-theme menu, and the shape lists that AppearanceSwatches builds for each
 * miniature. The card and chip tests check which entry is selected, its accessible value, whether
 * it is built, its opacity and a few fixed strings. The miniature tests draw at a fixed width of
 * 200 or 80. They pick shapes out by their ink and check the boxes against the margins, so the
 * expected numbers are worked out from that width.
 */
#include "TelvaneCore/Settings/AppearancePaneText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "TelvaneCore/Settings/AppearanceSwatches.h"

namespace telvane {
namespace {

using AppearanceSwatches::Shape;

// For every setting, exactly one card of each grid is chosen and says so.
TEST(AppearancePaneText, OneCardOfEachGridIsSelected) {
    // Walks every TrayLayout case, so a case added to the enum is checked without editing the
    // test. Each grid must still hold four cards, and only the card whose id equals textOf(layout)
    // is selected.
    for (const TrayLayout layout : allCases<TrayLayout>()) {
        const auto cards = AppearancePaneText::trayCards(layout);
        ASSERT_EQ(cards.size(), 4u);
        for (const auto& card : cards) {
            SCOPED_TRACE(card.id);
            EXPECT_EQ(card.selected, card.id == textOf(layout));
            EXPECT_TRUE(card.built);
            // The accessible value is "Selected" for the chosen card and empty for the rest. Built
            // cards are drawn at full opacity.
            EXPECT_EQ(card.accessibleValue(), card.selected ? "Selected" : "");
            EXPECT_EQ(card.opacity(), 1.0);
        }
    }
    // Index 3 is the fourth card, so this pins both the order of the grid and the copy of that
    // card.
    EXPECT_EQ(AppearancePaneText::trayCards(TrayLayout::classic)[3].blurb, "Thumbnail rows; fits about twice as many.");
}

// Clean cannot be picked; a hand-edited file that holds it still shows it chosen.
TEST(AppearancePaneText, TheCleanBarIsShownButNotBuilt) {
    struct Case {
        PipBarStyle current;
        const char* classicValue;
        const char* cleanValue;
    };
    // The first case is the normal pick. The second holds clean, as read from a hand-edited file.
    // The unbuilt clean card reads "Coming soon" unless it is current, and then "Selected" wins.
    for (const Case c :
         {Case{PipBarStyle::classic, "Selected", "Coming soon"}, Case{PipBarStyle::clean, "", "Selected"}}) {
        const auto cards = AppearancePaneText::barCards(c.current);
        ASSERT_EQ(cards.size(), 2u);
        EXPECT_EQ(cards[0].accessibleValue(), c.classicValue);
        EXPECT_EQ(cards[1].accessibleValue(), c.cleanValue);
        EXPECT_TRUE(cards[0].built);
        EXPECT_FALSE(cards[1].built);
        // The unbuilt card stays dimmed to 0.55 even when it is the selected one.
        EXPECT_EQ(cards[1].opacity(), 0.55);
        EXPECT_EQ(cards[1].title, "Clean");
    }
}

TEST(AppearancePaneText, ThemeChipsAndTheDarkMenu) {
    struct Case {
        ColorTheme current;
        ColorTheme dark;
        std::vector<ColorTheme> automaticHalves;
        bool menu;
    };
    // Each case pairs the current theme with the stored dark theme. The automatic chip paints
    // paper, then the dark half. The dark menu appears only while automatic is current.
    const Case cases[] = {
        {ColorTheme::ember, ColorTheme::ember, {ColorTheme::paper, ColorTheme::ember}, false},
        {ColorTheme::automatic, ColorTheme::slate, {ColorTheme::paper, ColorTheme::slate}, true},
        {ColorTheme::automatic, ColorTheme::midnight, {ColorTheme::paper, ColorTheme::midnight}, true},
        // A dark theme that has no dark form paints ember.
        {ColorTheme::paper, ColorTheme::paper, {ColorTheme::paper, ColorTheme::ember}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(textOf(c.current)) + "/" + std::string(textOf(c.dark)));
        const auto chips = AppearancePaneText::themeChips(c.current, c.dark);
        ASSERT_EQ(chips.size(), 5u);
        // Exactly one of the five chips is selected, whatever the dark theme is.
        EXPECT_EQ(std::ranges::count_if(chips, [](const auto& chip) { return chip.selected; }), 1);
        for (const auto& chip : chips) {
            EXPECT_EQ(chip.accessibleValue(), chip.theme == c.current ? "Selected" : "");
            if (chip.theme != ColorTheme::automatic) {
                // Every chip except automatic paints its own theme's palette alone.
                EXPECT_EQ(chip.palettes, std::vector{chip.theme});
            }
        }
        // chips[4] is the automatic chip. Its second half follows c.dark, except that paper, which
        // has no dark form, falls back to ember.
        EXPECT_EQ(chips[4].palettes, c.automaticHalves);
        EXPECT_EQ(AppearancePaneText::showsDarkMenu(c.current), c.menu);
    }
    EXPECT_EQ(AppearancePaneText::themeChips(ColorTheme::ember, ColorTheme::ember)[2].tooltip,
              "True black, outlined cards, a yellow accent.");
}

// The rows of a layout miniature: the shapes on the picture ink, one per row.
std::vector<Shape> pictures(const std::vector<Shape>& shapes) {
    std::vector<Shape> out;
    for (const Shape& s : shapes) {
        // Keeps the drawing order, so the first element is the topmost row drawn.
        if (s.fill == AppearanceSwatches::Ink::picture) out.push_back(s);
    }
    return out;
}

TEST(AppearanceSwatches, LayoutMiniatures) {
    struct Case {
        TrayLayout layout;
        std::size_t rows;
        double firstTop;
        bool rules;
        double pictureX;  // the first row's picture
    };
    // 200 wide: card rows end their picture at the trailing margin.
    const Case cases[] = {
        {TrayLayout::classic, 2, 6, true, 200 - 6 - 38},
        {TrayLayout::tidy, 2, 8, false, 200 - 8 - 38},
        {TrayLayout::quiet, 2, 10, false, 10},
        {TrayLayout::dense, 5, 6, false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(textOf(c.layout));
        // For card rows the first picture's x is width minus margin minus 38. For classic that is
        // 200 - 6 - 38 = 156, which puts the picture's right edge on the trailing margin. Quiet
        // and dense rows start their picture at the leading margin instead.
        const auto shapes = AppearanceSwatches::trayLayout(c.layout, 200);
        // The first shape is the background, and it covers the whole 200 by 72 miniature.
        EXPECT_EQ(shapes.front().box, (AppearanceSwatches::Box{0, 0, 200, 72}));
        const auto rows = pictures(shapes);
        ASSERT_EQ(rows.size(), c.rows);
        EXPECT_EQ(rows[0].box.y, c.firstTop);
        EXPECT_EQ(rows[0].box.x, c.pictureX);
        // Every row lies inside the miniature.
        EXPECT_LE(rows.back().box.y + rows.back().box.height, 72);
        // A shape 1.5 wide counts as a rule line, and only classic draws rules.
        const bool ruled = std::ranges::any_of(shapes, [](const Shape& s) { return s.box.width == 1.5; });
        EXPECT_EQ(ruled, c.rules);
        // The red pill is the only liveRed shape that is 5 tall, and only classic has it.
        const bool redPill = std::ranges::any_of(
            shapes, [](const Shape& s) { return s.fill == AppearanceSwatches::Ink::liveRed && s.box.height == 5; });
        EXPECT_EQ(redPill, c.layout == TrayLayout::classic);
    }
}

TEST(AppearanceSwatches, BarMiniatures) {
    const auto classic = AppearanceSwatches::pipBar(PipBarStyle::classic, 200);
    const auto clean = AppearanceSwatches::pipBar(PipBarStyle::clean, 200);
    for (const auto* shapes : {&classic, &clean}) {
        // Both bars start with a diagonal gradient background that runs to pictureShade.
        EXPECT_EQ(shapes->front().gradient, Shape::Gradient::diagonal);
        EXPECT_EQ(shapes->front().fillTo, AppearanceSwatches::Ink::pictureShade);
    }
    const auto dotsOf = [](const std::vector<Shape>& shapes) {
        std::vector<Shape> out;
        for (const Shape& s : shapes) {
            if (s.fill == AppearanceSwatches::Ink::buttonDot) out.push_back(s);
        }
        return out;
    };
    const auto classicDots = dotsOf(classic);
    // Classic has nine dots. The first sits at x 6, and the last one's x plus its 4-point width
    // reaches 194, the trailing margin.
    ASSERT_EQ(classicDots.size(), 9u);
    EXPECT_EQ(classicDots.front().box.x, 6);
    EXPECT_EQ(classicDots.back().box.x + 4, 200 - 6) << "the last dot ends at the trailing margin";
    EXPECT_EQ(classic[1].box.height, 14);

    const auto cleanDots = dotsOf(clean);
    ASSERT_EQ(cleanDots.size(), 4u);
    // Clean has four dots, set 3 further in by the plate, so the last dot's x is 200 - 6 - 3 - 4 =
    // 187.
    EXPECT_EQ(cleanDots.back().box.x + 4 + 3, 200 - 6) << "the plate's inset, then the margin";
    // In the clean bar the second shape is a 16-tall vertical gradient that fades to full
    // transparency. The classic one is 14 tall.
    EXPECT_EQ(clean[1].gradient, Shape::Gradient::vertical);
    EXPECT_EQ(clean[1].box.height, 16);
    EXPECT_EQ(clean[1].fillTo.alpha, 0);
}

// Each theme paints its own palette; an edgeless card keeps a clear line of the same width.
TEST(AppearanceSwatches, ThemeMiniatures) {
    // Collects each ground's RGB triple, so a repeated ground shrinks the set and fails the check
    // below.
    std::set<std::vector<double>> grounds;
    for (const ColorTheme theme : {ColorTheme::ember, ColorTheme::slate, ColorTheme::midnight, ColorTheme::paper}) {
        SCOPED_TRACE(textOf(theme));
        const ThemePalette& palette = ThemePalette::palette(theme);
        const auto shapes = AppearanceSwatches::theme(palette, 80);
        EXPECT_EQ(shapes[0].fill, palette.ground);
        const Shape& card = shapes[1];
        // At width 80 the card is inset 6 on each side: 80 - 2 * 6 = 68 wide.
        EXPECT_EQ(card.box, (AppearanceSwatches::Box{6, 6, 68, 27}));
        EXPECT_EQ(card.lineWidth, 1);
        // The card always carries a line of width 1. Without a cardEdge it is transparent, so
        // every theme keeps the same geometry.
        ASSERT_TRUE(card.line.has_value());
        if (palette.cardEdge) {
            EXPECT_EQ(*card.line, *palette.cardEdge);
        } else {
            EXPECT_EQ(card.line->alpha, 0);
        }
        // The last shape is painted in the accent.
        EXPECT_EQ(shapes.back().fill, palette.accent);
        grounds.insert({palette.ground.red, palette.ground.green, palette.ground.blue});
    }
    EXPECT_EQ(grounds.size(), 4u) << "four themes, four grounds";
}

}  // namespace
}  // namespace telvane
