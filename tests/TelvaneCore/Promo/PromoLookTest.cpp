/*
 * Tests how the banner looks. Ink and gradient come from the item's colour, the hairline from the
 * theme, and the shown words and spoken label from the item's texts.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Promo/PromoLook.h"

using namespace telvane;

TEST(PromoLook, InkAndGradientFollowTheColour) {
    struct Case {
        const char* hex;
        RGBAColor ink;
        RGBAColor start;
    };
    // The ink follows the dark-ink threshold between greys 178 and 179. An unparsable colour gives
    // white ink on grey 64.
    const Case cases[] = {
        {"#FFFFFF", PromoLook::darkInk, rgb(1, 1, 1)},
        {"#B3B3B3", PromoLook::darkInk, rgb(179 / 255.0, 179 / 255.0, 179 / 255.0)},
        {"#B2B2B2", white, rgb(178 / 255.0, 178 / 255.0, 178 / 255.0)},
        {"#E0302A", white, rgb(224 / 255.0, 48 / 255.0, 42 / 255.0)},
        // Unparsable: white ink on a grey band.
        {"zz", white, rgb(64 / 255.0, 64 / 255.0, 64 / 255.0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PromoLook::ink(c.hex), c.ink) << c.hex;
        const PromoLook::Gradient g = PromoLook::gradient(c.hex);
        EXPECT_EQ(g.start, c.start) << c.hex;
        // The gradient's end is its start darkened to 70 percent and fully opaque.
        EXPECT_DOUBLE_EQ(g.end.red, c.start.red * 0.7) << c.hex;
        EXPECT_DOUBLE_EQ(g.end.blue, c.start.blue * 0.7) << c.hex;
        EXPECT_EQ(g.end.alpha, 1) << c.hex;
    }
}

TEST(PromoLook, HairlineIsDarkOnlyOnPaper) {
    // Only the paper theme gets a dark hairline; each other theme gets white at 0.12.
    EXPECT_EQ(PromoLook::hairline(ColorTheme::paper), black.withAlpha(0.072));
    for (const ColorTheme theme : {ColorTheme::ember, ColorTheme::slate, ColorTheme::midnight})
        EXPECT_EQ(PromoLook::hairline(theme), white.withAlpha(0.12));
}

TEST(PromoLook, WordsFallBackToTheMakerAndDropAnEmptyPrice) {
    PromoItem item{"a", "Ledger Line", "", "Books for one", "", "https://telvane.app/a", std::nullopt, "#1F5F4A"};
    PromoLook::Words w = PromoLook::words(item);
    // An empty kicker falls back to a fixed maker name, and an empty price gives no call to
    // action. The spoken label joins kicker, name and line with ". ".
    EXPECT_EQ(w.kicker, "Ostrel");
    EXPECT_EQ(w.cta, std::nullopt);
    EXPECT_EQ(PromoLook::spokenLabel(w), "Ostrel. Ledger Line. Books for one");

    // Only an empty text counts as empty; spaces are kept as given.
    item.kicker = "New";
    item.price = " ";
    w = PromoLook::words(item);
    EXPECT_EQ(w.kicker, "New");
    EXPECT_EQ(w.cta, std::optional<std::string>(" "));
    EXPECT_EQ(w.hex, "#1F5F4A");
}
