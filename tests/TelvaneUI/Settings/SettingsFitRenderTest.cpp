// Every pane at the settings window's smallest size, in both looks, filled
// the way a running program fills it: nothing may be cut by the window, the
// pane's edge or a row, and nothing squeezed below what its text needs.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <QApplication>

#include "../Support/CutControls.h"
#include "../Support/Pictures.h"
#include "ChannelsFixture.h"
#include "SettingsRig.h"
#include "TelvaneUI/AppModel/PollStatus.h"
#include "TelvaneUI/Settings/APIKeySection.h"
#include "TelvaneUI/Settings/AboutPane.h"
#include "TelvaneUI/Settings/AccountPane.h"
#include "TelvaneUI/Settings/SavesPane.h"

namespace telvane {
namespace {

const Date fitNow = Date::fromUnix(1'800'000'000);

// What a program that has run a while shows: channels and groups, a key
// with a long check failure, checks, a waiting update, a long save folder.
void busyModel(AppModel& model) {
    model.setGroups(test::fixtureGroups());
    model.setRoster(test::fixtureRoster());
    model.setYoutubeSignedIn(true);
    model.setKeyStatus(APIKeyStatus::withKey("Q7xz", APIKeyLocation::secretsFile, "~/.config/secrets/secrets.env"));
    model.setKeyCheck(APIKeyCheck::failed("the Data API answered HTTP 503 Service Unavailable"));
    model.setQuotaSummary("YouTube API today: 1,204 / 10,000 units \u00B7 3 / 100 searches \u00B7 resets in 7h 41m");
    using State = DiagnosticCheck::State;
    model.setDiagnostics({
        {"rss", "Uploads feed", State::ok, "15 entries"},
        {"player", "Player payload", State::warn, "bot wall (LOGIN_REQUIRED) \u2014 live tab fallback in use"},
        {"network", "Network", State::info, "online, VPN tunnel, expensive, constrained, not signed in"},
    });
    model.pollStatus()->setLastTickAt(fitNow);
    model.setWaitingUpdate("1.4.2");
    model.setLastUpdateCheck(fitNow - 3 * 3600);
    model.setUpdateCheckStarting(true);
    AppSettings settings = model.settings();
    settings.downloadsPath = "/home/someone/Videos/Telvane saves from the long weekend";
    settings.saveRetentionDays = 365;
    model.setSettings(settings);
}

TEST(SettingsFitRender, EveryPaneShowsWholeAtTheSmallestWindow) {
    for (const auto& look : test::settingsLooks) {
        QApplication::setPalette(test::settingsPalette(look.dark));
        for (const auto& [pane, id] : EnumText<SettingsPane>::names) {
            SCOPED_TRACE(fmt::format("{} {}", id, look.name));
            test::SettingsRig rig;
            busyModel(rig.model);
            auto& window = rig.open(pane);
            if (auto* account = dynamic_cast<AccountPane*>(window.paneView(SettingsPane::account))) {
                account->keySection()->now = [] { return fitNow; };
                account->keySection()->keyFileIsTheKeyHome = [] { return true; };
                account->refresh();
            }
            if (auto* about = dynamic_cast<AboutPane*>(window.paneView(SettingsPane::about))) {
                about->now = [] { return fitNow; };
                about->refresh();
            }
            window.resize(SettingsWindow::minimumWidth, SettingsWindow::minimumHeight);
            // A wrapped footer settles its height a turn after its width.
            for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
            ASSERT_EQ(window.size(), QSize(SettingsWindow::minimumWidth, SettingsWindow::minimumHeight));

            const QImage picture = window.grab().toImage();
            EXPECT_FALSE(isOneColour(picture));
            savePicture(fmt::format("settings-smallest-{}-{}", id, look.name), picture);
            for (const auto& cut : test::cutControls(window)) ADD_FAILURE() << cut;

            // The rest of the pane, a scroll down, for the eye.
            auto* view = window.paneView(pane);
            view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
            QApplication::processEvents();
            savePicture(fmt::format("settings-smallest-{}-{}-end", id, look.name), window.grab().toImage());
        }
        // Saving switched on adds the tool's status and the cookies picker: the pane alone, at the detail width.
        test::SettingsRig rig;
        busyModel(rig.model);
        rig.model.setYtDlpAvailable(true);
        rig.model.setYtDlpStatus("yt-dlp 2026.09.01 at /home/someone/.local/bin/yt-dlp \u00b7 ffmpeg found");
        SavesPane savingOn(rig.model, nullptr, true);
        savingOn.resize(SettingsWindow::minimumWidth - SettingsWindow::sidebarWidth, SettingsWindow::minimumHeight);
        savingOn.show();
        for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
        savePicture(fmt::format("settings-smallest-saves-on-{}", look.name), savingOn.grab().toImage());
        for (const auto& cut : test::cutControls(savingOn)) ADD_FAILURE() << "saving on, " << look.name << ": " << cut;
    }
    QApplication::setPalette(test::settingsPalette(false));
}

}  // namespace
}  // namespace telvane
