/*
 * Checks the three inks of the inset hairline per theme. Paper gets faint black, fully transparent
 * black and strong white, while ember, slate and midnight share one dark set.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Tray/InsetHairline.h"

using namespace telvane;

TEST(InsetHairline, PaperHasNoShadowAndAStrongEdgeDarkThemesAGroove) {
    struct Case {
        const ThemePalette& palette;
        InsetHairline::Inks inks;
    };
    const InsetHairline::Inks dark{black.withAlpha(0.55), black.withAlpha(0.45), white.withAlpha(0.08)};
    const Case cases[] = {
        {ThemePalette::paper, {black.withAlpha(0.10), black.withAlpha(0), white.withAlpha(0.70)}},
        {ThemePalette::ember, dark},
        {ThemePalette::slate, dark},
        {ThemePalette::midnight, dark},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InsetHairline::inks(c.palette), c.inks) << static_cast<int>(c.palette.theme);
    }
}
