/*
 * Renders the appearance, plugins and saves panes in the light and the dark look, one picture for
 * each configured state, and saves each picture. Each shot builds a fresh SettingsRig and edits a
 * copy of the model's settings. It writes that copy back before the window opens, so the pane is
 * built from the edited settings; an optional after step then acts on the open window. wholePane
 * grows the window's height until the whole pane fits, and each picture must keep the initial
 * width and must not be a single colour. The light palette is put back at the end so later tests
 * don't run in the dark look.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>

#include <QApplication>

#include "../Support/Pictures.h"
#include "SettingsRig.h"
#include "TelvaneUI/Settings/PluginsPane.h"
#include "TelvaneUI/Settings/SavesPane.h"

namespace telvane {
namespace {

using test::SettingsRig;

// The window grown to show the whole pane, so every section is in the picture.
QImage wholePane(SettingsWindow& window, SettingsPane pane) {
    // Resetting to the initial size first makes the content lay out at the window's own width
    // before its needed height is read.
    window.resize(SettingsWindow::initialWidth, SettingsWindow::initialHeight);
    // Lets the resize and relayout happen, so content->width() below is the width after the
    // resize.
    QApplication::processEvents();
    const QWidget* content = window.paneView(pane)->widget();
    // heightForWidth gives the height the content needs at its laid-out width, with 4 pixels to
    // spare. For example, content that needs 900 at that width gives 904, while anything shorter
    // keeps the initial height.
    const int height = std::max(SettingsWindow::initialHeight, content->heightForWidth(content->width()) + 4);
    // Qt's heightForWidth returns -1 for widgets without height-for-width, so the size hint is
    // taken as a second floor for those.
    window.resize(SettingsWindow::initialWidth, std::max(height, content->sizeHint().height() + 4));
    QApplication::processEvents();
    // grab renders the window off screen, so the picture does not depend on what is on the
    // display.
    return window.grab().toImage();
}

// Each entry names the state (used in the file name), the pane to open, an edit to the settings,
// and an optional step on the open window.
TEST(SettingsLookRender, AppearancePluginsAndSavesInBothLooks) {
    const struct {
        const char* state;
        SettingsPane pane;
        std::function<void(AppSettings&)> settings;
        // An empty function means no step; it is tested before the call.
        std::function<void(SettingsWindow&)> after;
    } shots[] = {
        {"classic", SettingsPane::appearance, [](AppSettings&) {}, {}},
        {"tidy-paper",
         SettingsPane::appearance,
         [](AppSettings& s) {
             s.trayLayout = TrayLayout::tidy;
             s.colorTheme = ColorTheme::paper;
             s.nameStyle = NameStyle::titleCase;
         },
         {}},
        {"quiet-midnight-clean",
         SettingsPane::appearance,
         [](AppSettings& s) {
             s.trayLayout = TrayLayout::quiet;
             s.colorTheme = ColorTheme::midnight;
             s.pipBar = PipBarStyle::clean;
             s.showsPromoBanner = false;
         },
         {}},
        {"dense-automatic",
         SettingsPane::appearance,
         [](AppSettings& s) {
             s.trayLayout = TrayLayout::dense;
             s.colorTheme = ColorTheme::automatic;
             s.darkTheme = ColorTheme::slate;
         },
         {}},
        {"fresh", SettingsPane::plugins, [](AppSettings&) {}, {}},
        {"some-on", SettingsPane::plugins,
         [](AppSettings& s) {
             s.plugins.setEnabled(PluginID::chat, true);
             s.plugins.setEnabled(PluginID::clock, true);
             s.plugins.setOption(PluginID::clock, "format", "24h");
         },
         [](SettingsWindow& w) {
             // The plugins pane view is taken to be a PluginsPane. Selecting the clock puts its
             // option editor, with the "24h" format set above, into the picture.
             dynamic_cast<PluginsPane*>(w.paneView(SettingsPane::plugins))->select(PluginID::clock);
         }},
        {"off",
         SettingsPane::saves,
         [](AppSettings& s) {
             s.downloadsPath = "/home/user/Videos/Telvane saves";
             s.saveRetentionDays = 1;
         },
         {}},
    };
    for (const auto& look : test::settingsLooks) {
        // The palette is set before any window of this look is built, so every widget is created
        // under it.
        QApplication::setPalette(test::settingsPalette(look.dark));
        for (const auto& shot : shots) {
            // Names the pane, state and look in any failure from this shot.
            SCOPED_TRACE(fmt::format("{} {} {}", shot.pane.id(), shot.state, look.name));
            SettingsRig rig;
            // The settings are edited on a copy and written back before open(), because the pane
            // reads them when it is built.
            AppSettings settings = rig.model.settings();
            shot.settings(settings);
            rig.model.setSettings(settings);
            auto& window = rig.open(shot.pane);
            if (shot.after) shot.after(window);
            const QImage picture = wholePane(window, shot.pane);
            // Only the height is grown, so the width must stay the initial one.
            EXPECT_EQ(picture.width(), SettingsWindow::initialWidth);
            EXPECT_FALSE(isOneColour(picture));
            // File names take the form settings-<pane id>-<state>-<look>, so each look and state
            // gets its own picture.
            savePicture(fmt::format("settings-{}-{}-{}", shot.pane.id(), shot.state, look.name), picture);
        }
        // Saving switched on shows the parts a save uses; the pane alone, at the window's detail width.
        SettingsRig rig;
        AppSettings settings = rig.model.settings();
        settings.ytDlpCookiesBrowser = "firefox";
        rig.model.setSettings(settings);
        rig.model.setYtDlpAvailable(true);
        rig.model.setYtDlpStatus("yt-dlp 2026.09.01 at /home/user/.local/bin/yt-dlp \u00b7 ffmpeg found");
        // Built outside the window so it can be drawn alone after the model reports the download
        // tool as available with a status line.
        SavesPane pane(rig.model, nullptr, true);
        // The width matches the space the pane has beside the sidebar in the window; the height is
        // a fixed 600.
        pane.resize(SettingsWindow::initialWidth - SettingsWindow::sidebarWidth, 600);
        pane.show();
        QApplication::processEvents();
        const QImage picture = pane.grab().toImage();
        EXPECT_FALSE(isOneColour(picture));
        savePicture(fmt::format("settings-saves-on-{}", look.name), picture);
    }
    // Restores the light palette for the tests that follow.
    QApplication::setPalette(test::settingsPalette(false));
}

}  // namespace
}  // namespace telvane
