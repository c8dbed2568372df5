/*
 * Renders the Account, Alerts and Player settings panes, and the API key sheet, in each look from
 * test::settingsLooks. Each picture is saved under a name built from pane, state and look. Every
 * shot uses a fresh rig whose model is filled before the window opens. The account key section's
 * clock and key-file hook are replaced so its rows render the same on each run. The app palette is
 * set for each look and put back to light at the end of each test.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "../Support/Pictures.h"
#include "SettingsRig.h"
#include "TelvaneUI/Settings/APIKeySection.h"
#include "TelvaneUI/Settings/APIKeySheet.h"
#include "TelvaneUI/Settings/AccountPane.h"

namespace telvane {
namespace {

using test::SettingsRig;

const Date renderNow = Date::fromUnix(1'800'000'000);

// The signed-in keyring state that most account shots start from: a key ending Q7xz, a check that
// worked three hours before renderNow, and a quota line.
void keySaved(AppModel& model) {
    model.setYoutubeSignedIn(true);
    model.setKeyStatus(APIKeyStatus::withKey("Q7xz", APIKeyLocation::keychain));
    model.setKeyCheck(APIKeyCheck::working(renderNow - 3 * 3600));
    model.setQuotaSummary("YouTube API today: 1,204 / 10,000 units \u00B7 3 / 100 searches \u00B7 resets in 7h 41m");
}

TEST(SettingsRender, AccountAlertsAndPlayerInBothLooks) {
    const struct {
        SettingsPane pane;
        const char* state;
        std::function<void(AppModel&)> fill;
        // Handed to the key section's keyFileIsTheKeyHome hook. Only the failed shot sets it.
        bool keyFileIsTheKeyHome;
    } shots[] = {
        {SettingsPane::account, "signedout-nokey", [](AppModel&) {}, false},
        {SettingsPane::account, "signedin-saved", keySaved, false},
        {SettingsPane::account, "testing",
         [](AppModel& m) {
             keySaved(m);
             // The testing shot clears the check result before marking a test as running.
             m.setKeyCheck(APIKeyCheck::untested());
             m.setKeyTesting(true);
         },
         false},
        {SettingsPane::account, "failed",
         [](AppModel& m) {
             keySaved(m);
             m.setYoutubeSignedIn(false);
             // The failed shot is signed out, with the key in a secrets file and a check that
             // failed with an HTTP message.
             m.setKeyStatus(
                 APIKeyStatus::withKey("Q7xz", APIKeyLocation::secretsFile, "~/.config/secrets/secrets.env"));
             m.setKeyCheck(APIKeyCheck::failed("the Data API answered HTTP 503 Service Unavailable"));
         },
         true},
        {SettingsPane::alerts, "typical", [](AppModel&) {}, false},
        {SettingsPane::player, "typical", [](AppModel&) {}, false},
    };
    for (const auto& look : test::settingsLooks) {
        for (const auto& shot : shots) {
            // Names the pane, state and look in any failure from this pass.
            SCOPED_TRACE(fmt::format("{} {} {}", shot.pane.id(), shot.state, look.name));
            SettingsRig rig;
            shot.fill(rig.model);
            QApplication::setPalette(test::settingsPalette(look.dark));
            auto& window = rig.open(shot.pane);
            // Only where an account pane is found does its key section get the pinned clock and
            // hook. refresh then redraws the section with them.
            if (auto* account = dynamic_cast<AccountPane*>(window.paneView(SettingsPane::account))) {
                account->keySection()->now = [] { return renderNow; };
                account->keySection()->keyFileIsTheKeyHome = [home = shot.keyFileIsTheKeyHome] { return home; };
                account->refresh();
            }
            // Every shot is taken at the window's initial size, which the check below expects to
            // be 760 by 560.
            window.resize(SettingsWindow::initialWidth, SettingsWindow::initialHeight);
            QApplication::processEvents();
            const QImage picture = window.grab().toImage();
            EXPECT_EQ(picture.size(), QSize(760, 560));
            EXPECT_FALSE(isOneColour(picture));
            savePicture(fmt::format("settings-{}-{}-{}", shot.pane.id(), shot.state, look.name), picture);
        }
    }
    // Puts back the light palette, so later tests do not inherit the last look.
    QApplication::setPalette(test::settingsPalette(false));
}

// The key sheet after a save and its test, and after a refusal.
TEST(SettingsRender, KeySheetInBothLooks) {
    for (const auto& look : test::settingsLooks) {
        for (const bool refused : {false, true}) {
            SettingsRig rig;
            QApplication::setPalette(test::settingsPalette(look.dark));
            auto& window = rig.open(SettingsPane::account);
            auto* section = dynamic_cast<AccountPane*>(window.paneView(SettingsPane::account))->keySection();
            section->now = [] { return renderNow; };
            // The refused shot also makes the key file the key's home.
            section->keyFileIsTheKeyHome = [refused] { return refused; };
            // The controller's answer is set before the click: a failure with a permission
            // message, or a save to the keyring.
            rig.actions->saveOutcome = refused ? APIKeySaveOutcome::failed(
                                                     "The key file could not be written: "
                                                     "Permission denied")
                                               : APIKeySaveOutcome::saved(APIKeyLocation::keychain);
            // A saved shot publishes the stored key and a working check, so the sheet's note can
            // show them after the save.
            if (!refused) {
                rig.model.setKeyStatus(APIKeyStatus::withKey("Q7xz", APIKeyLocation::keychain));
                rig.model.setKeyCheck(APIKeyCheck::working(renderNow));
            }
            rig.find<QPushButton>("account.setKey")->click();
            test::typeText(rig.find<QLineEdit>("account.keyField"),
                           QStringLiteral("AIzaSyExampleExampleExampleExampQ7xz"));
            rig.find<QPushButton>("account.keySave")->click();
            QApplication::processEvents();
            const QImage picture = section->sheet()->grab().toImage();
            // Only the sheet is grabbed, and its width is expected to be 380.
            EXPECT_EQ(picture.width(), 380);
            EXPECT_FALSE(isOneColour(picture));
            savePicture(fmt::format("settings-account-sheet-{}-{}", refused ? "refused" : "saved", look.name), picture);
        }
    }
    QApplication::setPalette(test::settingsPalette(false));
}

}  // namespace
}  // namespace telvane
