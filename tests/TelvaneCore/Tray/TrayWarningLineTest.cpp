/*
 * Checks how a tray warning is drawn. Its symbol and ink follow the warning's kind and the
 * palette, and band gives the faint strip behind the line.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Tray/TrayWarningLine.h"

using namespace telvane;

TEST(TrayWarningLine, SymbolInkAndBand) {
    const ThemePalette& ember = ThemePalette::ember;
    // Offline wins over a recorded blocked failure; back online the line turns to the block.
    const auto offline = TrayWarning::current(false, PlaybackFailure::blocked);
    const auto blocked = TrayWarning::current(true, PlaybackFailure::blocked);
    ASSERT_TRUE(offline && blocked);
    EXPECT_EQ(TrayWarningLine::symbol(*offline), "wifi.slash");
    EXPECT_EQ(TrayWarningLine::ink(*offline, ember), ember.textFaint);
    EXPECT_EQ(TrayWarningLine::symbol(*blocked), "exclamationmark.triangle.fill");
    EXPECT_EQ(TrayWarningLine::ink(*blocked, ember), ember.accent);

    // Paper's band is black at 0.018 alpha and ember's is white at 0.03.
    EXPECT_EQ(TrayWarningLine::band(ThemePalette::paper), black.withAlpha(0.018));
    EXPECT_EQ(TrayWarningLine::band(ember), white.withAlpha(0.03));
}
