/*
 * Renders the advanced and about panes in both looks, each once empty and once after typical() has
 * filled the model, and saves the pictures. typical gives the diagnostics every check state, sets
 * a poll tick time, a waiting update and an update check three hours before that tick. The about
 * pane's clock is pinned to the same fixed time, so relative ages render the same on every run.
 * Each picture must be the window's 760 by 560 size and must not be a single colour.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <QApplication>

#include "../Support/Pictures.h"
#include "SettingsRig.h"
#include "TelvaneUI/AppModel/PollStatus.h"
#include "TelvaneUI/Settings/AboutPane.h"

namespace telvane {
namespace {

using test::SettingsRig;

// What the panes show once the program has been running a while: checks
// with every state and a long detail, a downloaded update, a checked date.
void typical(AppModel& model) {
    using State = DiagnosticCheck::State;
    // Six rows cover ok, warn, fail and info; the long details test how the pane wraps them.
    model.setDiagnostics({
        {"rss", "Uploads feed", State::ok, "15 entries"},
        {"streamsTab", "Live tab", State::ok, "2 rows"},
        {"player", "Player payload", State::warn, "bot wall (LOGIN_REQUIRED) \u2014 live tab fallback in use"},
        {"resolve", "Vanity resolve", State::fail, "answered, but with neither a watch nor a channel endpoint"},
        {"quota", "Data API budget", State::info, "no API key (free paths only)"},
        {"network", "Network", State::info, "online, VPN tunnel, expensive, constrained, not signed in"},
    });
    model.pollStatus()->setLastTickAt(Date::fromUnix(1'800'000'000));
    model.setWaitingUpdate("1.4.2");
    // 3 * 3600 = 10800 seconds, so the last check is three hours before the fixed time.
    model.setLastUpdateCheck(Date::fromUnix(1'800'000'000 - 3 * 3600));
    model.setUpdateCheckStarting(true);
}

TEST(SettingsRender, PanesInBothLooks) {
    const struct {
        const char* state;
        SettingsPane pane;
        bool filled;
    } shots[] = {
        {"empty", SettingsPane::advanced, false},
        {"typical", SettingsPane::advanced, true},
        {"empty", SettingsPane::about, false},
        {"typical", SettingsPane::about, true},
    };
    for (const auto& look : test::settingsLooks) {
        for (const auto& shot : shots) {
            SCOPED_TRACE(fmt::format("{} {} {}", shot.pane.id(), shot.state, look.name));
            SettingsRig rig;
            if (shot.filled) typical(rig.model);
            // Set after the rig is made but before the window is built, so the window picks up
            // this look.
            QApplication::setPalette(test::settingsPalette(look.dark));
            auto& window = rig.open(shot.pane);
            // The cast is null when the about view is not an AboutPane, and the clock is then left
            // alone.
            if (auto* about = dynamic_cast<AboutPane*>(window.paneView(SettingsPane::about))) {
                // The clock is replaced and the pane refreshed, so ages are worked out from the
                // fixed time and not the real clock.
                about->now = [] { return Date::fromUnix(1'800'000'000); };
                about->refresh();
            }
            window.resize(SettingsWindow::initialWidth, SettingsWindow::initialHeight);
            QApplication::processEvents();
            const QImage picture = window.grab().toImage();
            // No resize to fit is done here, so the picture is exactly the initial window size.
            EXPECT_EQ(picture.size(), QSize(760, 560));
            EXPECT_FALSE(isOneColour(picture));
            savePicture(fmt::format("settings-{}-{}-{}", shot.pane.id(), shot.state, look.name), picture);
        }
    }
    // Restores the light palette for the tests that follow.
    QApplication::setPalette(test::settingsPalette(false));
}

}  // namespace
}  // namespace telvane
