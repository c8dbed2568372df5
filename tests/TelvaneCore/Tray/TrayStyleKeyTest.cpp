/*
 * Checks the style values the tray hands its views. defaultValue is one shared classic style in
 * ember colours. failureCard is always classic in the given palette. panel keeps the chosen layout
 * and matches the ground of TrayStyle::of(layout).themed(palette).
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Tray/TrayStyleKey.h"

using namespace telvane;

TEST(TrayStyleKey, ReadersWithoutAWriterGetTheClassicStyleInItsOwnColours) {
    const TrayStyle& unwritten = TrayStyleKey::defaultValue();
    EXPECT_EQ(&unwritten, &TrayStyleKey::defaultValue()) << "built once, then shared";
    EXPECT_EQ(unwritten.layout, TrayLayout::classic);
    EXPECT_EQ(unwritten.accentFill, ThemePalette::ember.live);
    EXPECT_EQ(unwritten, TrayStyleKey::failureCard(ThemePalette::ember));
    EXPECT_NE(unwritten, TrayStyleKey::failureCard(ThemePalette::paper)) << "no theme recolours the default";
}

TEST(TrayStyleKey, ThePanelFollowsTheChosenLayoutAndTheFailureCardStaysClassic) {
    for (const ThemePalette* palette : {&ThemePalette::ember, &ThemePalette::paper, &ThemePalette::midnight}) {
        const TrayStyle card = TrayStyleKey::failureCard(*palette);
        EXPECT_EQ(card.layout, TrayLayout::classic);
        EXPECT_EQ(card.accentFill, palette->live);
        for (const TrayLayout layout : {TrayLayout::classic, TrayLayout::tidy, TrayLayout::quiet, TrayLayout::dense}) {
            const TrayStyle panel = TrayStyleKey::panel(layout, *palette);
            EXPECT_EQ(panel.layout, layout);
            EXPECT_EQ(panel.ground, TrayStyle::of(layout).themed(*palette).ground);
            // A panel equals the failure card exactly when the layout is classic.
            EXPECT_EQ(panel == card, layout == TrayLayout::classic);
            EXPECT_EQ(panel, TrayStyleKey::panel(layout, *palette)) << "an equal value for equal choices";
        }
    }
}
