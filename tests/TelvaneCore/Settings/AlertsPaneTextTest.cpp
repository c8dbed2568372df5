/*
 * Tests the alert settings text. setAlertStyle() writes toastsEnabled and bannersEnabled, and
 * alertStyle() reads them back, with labels and explanations from AlertStyles. It also checks how
 * reminder leads in minutes become labels.
 */
#include "TelvaneCore/Settings/AlertsPaneText.h"

#include <gtest/gtest.h>

#include "TelvaneCore/Settings/AppSettings.h"

namespace telvane {
namespace {

// The style picker writes the two switches, and reads back the style they make, whatever they held.
TEST(AlertsPaneText, AlertStyleAndItsSwitches) {
    const struct {
        AlertStyle style;
        bool toasts;
        bool banners;
        std::string_view label;
        std::string explanation;
    } cases[] = {
        {AlertStyle::toasts, true, false, "Toasts", "Telvane’s own alert, in the toast corner set below."},
        {AlertStyle::system, false, true, "System",
         "A standard desktop notification that waits in the notification list."},
        {AlertStyle::both, true, true, "Both", "A Telvane alert and a desktop notification for every stream."},
        {AlertStyle::off, false, false, "Off", "No alerts; live streams still show in the tray."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Every prior pair of switches is tried, so setAlertStyle() must overwrite both rather
        // than toggle or keep either.
        for (const bool toastsBefore : {false, true}) {
            for (const bool bannersBefore : {false, true}) {
                AppSettings settings;
                settings.toastsEnabled = toastsBefore;
                settings.bannersEnabled = bannersBefore;
                settings.setAlertStyle(c.style);
                EXPECT_EQ(settings.toastsEnabled, c.toasts);
                EXPECT_EQ(settings.bannersEnabled, c.banners);
            }
        }
        // The reverse direction: each switch pair maps back to exactly one style, with both off
        // reading as off.
        AppSettings settings;
        settings.toastsEnabled = c.toasts;
        settings.bannersEnabled = c.banners;
        EXPECT_EQ(settings.alertStyle(), c.style);
        EXPECT_EQ(AlertStyles::label(c.style), c.label);
        EXPECT_EQ(AlertStyles::explanation(c.style), c.explanation);
    }
}

TEST(AlertsPaneText, ReminderLabels) {
    const struct {
        long minutes;
        const char* label;
    } cases[] = {{5, "5 min before"},   {15, "15 min before"}, {30, "30 min before"},
                 {59, "59 min before"}, {60, "1 h before"},    {120, "2 h before"}};
    for (const auto& c : cases) EXPECT_EQ(AlertsPaneText::reminderLabel(c.minutes), c.label);
}

}  // namespace
}  // namespace telvane
