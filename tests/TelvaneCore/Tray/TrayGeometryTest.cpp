/*
 * Checks the stored appearance choices and the tray size presets. The layout, bar style and theme
 * enums must survive a JSON round trip and reject unknown text. A chosen theme must resolve to the
 * one painted, given the system's dark mode. Each layout must map to its shared geometry preset
 * with the expected heights and caps.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Tray/Appearance.h"
#include "TelvaneCore/Tray/TrayGeometry.h"
#include "TelvaneCore/Tray/TrayRows.h"

using namespace telvane;
using namespace telvane::test;

namespace {

// Encodes every case of E to JSON and decodes it back. A failed decode stops the check and prints
// that case's text.
template <class E>
void expectRoundTrips() {
    for (E value : allCases<E>()) {
        const Json j = JsonCodec<E>::encode(value, DateForm::iso8601);
        const auto back = JsonCodec<E>::decode(j, DateForm::iso8601);
        ASSERT_TRUE(back.has_value()) << textOf(value);
        EXPECT_EQ(*back, value);
    }
}

}  // namespace

TEST(Appearance, StoredValues) {
    // The text "Classic" is not a layout, and an empty string is not a theme.
    EXPECT_EQ(enumFromText<TrayLayout>("Classic"), std::nullopt);
    EXPECT_EQ(enumFromText<ColorTheme>(""), std::nullopt);
    expectRoundTrips<TrayLayout>();
    expectRoundTrips<PipBarStyle>();
    expectRoundTrips<ColorTheme>();
    EXPECT_EQ(TrayLayouts::defaultLayout, TrayLayout::classic);
    EXPECT_EQ(PipBarStyles::defaultStyle, PipBarStyle::classic);
    EXPECT_EQ(ColorThemes::defaultTheme, ColorTheme::ember);
    EXPECT_EQ(AppearanceText::title(ColorTheme::automatic), "Automatic");
    EXPECT_EQ(AppearanceText::blurb(TrayLayout::dense), "Thumbnail rows; fits about twice as many.");
    EXPECT_EQ(AppearanceText::blurb(PipBarStyle::clean), "A soft gradient, and the buttons grouped on the right.");
}

TEST(Appearance, DarkThemes) {
    using T = ColorTheme;
    EXPECT_EQ(ColorThemes::darkChoices, (std::array<T, 3>{T::ember, T::slate, T::midnight}));
    struct Case {
        T theme;
        T dark;
        bool systemIsDark;
        T painted;
    };
    // A theme other than automatic paints itself whatever the system mode. Automatic with a dark
    // system uses the dark choice, falling back to ember when that choice is paper or automatic.
    // Automatic with a light system paints paper in the case shown.
    const Case cases[] = {
        {T::automatic, T::paper, true, T::ember},       {T::automatic, T::paper, false, T::paper},
        {T::automatic, T::midnight, true, T::midnight}, {T::automatic, T::automatic, true, T::ember},
        {T::slate, T::midnight, false, T::slate},       {T::paper, T::slate, true, T::paper},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorThemes::resolved(c.theme, c.dark, c.systemIsDark), c.painted) << textOf(c.theme);
    }
    EXPECT_EQ(asDark(T::paper), T::ember);
    EXPECT_EQ(asDark(T::automatic), T::ember);
    EXPECT_EQ(asDark(T::midnight), T::midnight);
    EXPECT_EQ(asDark(T::slate), T::slate);
}

TEST(TrayGeometry, Presets) {
    // Addresses are compared, so of must return the shared preset, not a copy.
    EXPECT_EQ(&TrayGeometry::of(TrayLayout::classic), &TrayGeometry::classic);
    EXPECT_EQ(&TrayGeometry::of(TrayLayout::tidy), &TrayGeometry::tidy);
    EXPECT_EQ(&TrayGeometry::of(TrayLayout::quiet), &TrayGeometry::quiet);
    EXPECT_EQ(&TrayGeometry::of(TrayLayout::dense), &TrayGeometry::dense);

    const TrayGeometry& dense = TrayGeometry::of(TrayLayout::dense);
    // Dense gives an offline row a card height of 0 and a live row 70; classic gives an ended row
    // 96.
    EXPECT_EQ(dense.cardHeight(trayRow({"off"})), 0);
    EXPECT_EQ(dense.cardHeight(trayRow({"on", StreamPhase::live})), 70);
    EXPECT_EQ(TrayGeometry::classic.cardHeight(trayRow({"end", StreamPhase::ended})), 96);
    EXPECT_EQ(TrayGeometry::classic.groupCap(), 408);
    EXPECT_EQ(TrayGeometry::quiet.groupCap(), 444);
    EXPECT_EQ(TrayGeometry::tidy.compactCardHeight, 48);
    EXPECT_EQ(TrayGeometry::quiet.addBar, 104);
    EXPECT_EQ(TrayGeometry::tidy.hairlineBlock, 17);
    EXPECT_NE(TrayGeometry::classic, TrayGeometry::tidy);
}
