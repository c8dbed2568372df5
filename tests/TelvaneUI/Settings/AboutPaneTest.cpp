/*
 * Tests the About pane of the settings window through SettingsRig. The pane's clock is pinned, so
 * relative times are fixed, and model setters change the update state while the pane is open.
 * Checks read the last-checked label, the buttons, the automatic switch and the progress bar by
 * object name. Presses are judged by the action names recorded on the rig's controller, and by
 * doing nothing once that controller is released.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "SettingsRig.h"
#include "TelvaneUI/Settings/AboutPane.h"

namespace telvane {
namespace {

using test::SettingsRig;

const Date pinnedNow = Date::fromUnix(1'800'000'000);

AboutPane& aboutPane(SettingsRig& rig) {
    auto& window = rig.open(SettingsPane::about);
    auto* pane = dynamic_cast<AboutPane*>(window.paneView(SettingsPane::about));
    // Replacing now and then calling refresh redraws the pane with the pinned clock, so "ago"
    // texts depend only on pinnedNow.
    pane->now = [] { return pinnedNow; };
    pane->refresh();
    return *pane;
}

TEST(AboutPane, LastCheckedAndACheckUnderWay) {
    SettingsRig rig;
    aboutPane(rig);
    auto* last = rig.find<QLabel>("about.lastChecked");
    auto* checkNow = rig.find<QPushButton>("about.checkNow");
    EXPECT_EQ(last->text(), QStringLiteral("Never"));
    EXPECT_TRUE(checkNow->isEnabled());
    EXPECT_TRUE(rig.find<QProgressBar>("about.checking")->isHidden());

    // Three hours before the pinned clock reads as "3 hours ago".
    rig.model.setLastUpdateCheck(pinnedNow - 3 * 3600);
    EXPECT_EQ(last->text(), QStringLiteral("3 hours ago"));
    // While a check is starting, Check Now is off and the progress bar shows. Both go back once
    // starting ends.
    rig.model.setUpdateCheckStarting(true);
    EXPECT_FALSE(checkNow->isEnabled());
    EXPECT_FALSE(rig.find<QProgressBar>("about.checking")->isHidden());

    rig.model.setUpdateCheckStarting(false);
    checkNow->click();
    EXPECT_EQ(rig.actions->calls, std::vector<std::string>{"installOrCheckUpdate"});
}

TEST(AboutPane, TheInstallRowShowsOnlyWhileAnUpdateWaits) {
    SettingsRig rig;
    aboutPane(rig);
    auto* title = rig.find<QLabel>("about.installTitle");
    auto* install = rig.find<QPushButton>("about.install");
    // The install button may be hidden itself or only through a hidden ancestor. Either one counts
    // as not shown.
    EXPECT_TRUE(install->isHidden() || !install->isVisibleTo(rig.window.get()));

    rig.model.setWaitingUpdate("1.4.2");
    EXPECT_TRUE(install->isVisibleTo(rig.window.get()));
    EXPECT_EQ(title->text(), QStringLiteral("Telvane 1.4.2 is downloaded"));
    // An empty version still counts as a waiting update, and the title then names no version.
    rig.model.setWaitingUpdate("");
    EXPECT_EQ(title->text(), QStringLiteral("An update is downloaded"));

    install->click();
    EXPECT_EQ(rig.actions->calls, std::vector<std::string>{"installWaitingUpdate"});
    // nullopt, unlike an empty version, means no update is waiting and hides the install row.
    rig.model.setWaitingUpdate(std::nullopt);
    EXPECT_FALSE(install->isVisibleTo(rig.window.get()));
}

TEST(AboutPane, TheAutomaticSwitchShowsWhatTheUpdaterHolds) {
    SettingsRig rig;
    rig.model.setUpdatesFromPackages(false);  // an updater that installs by itself
    aboutPane(rig);
    EXPECT_FALSE(rig.find<QLabel>("about.fromPackages")->isVisible());
    auto* automatic = rig.find<QCheckBox>("about.automatic");
    EXPECT_FALSE(automatic->isChecked());
    automatic->click();
    EXPECT_EQ(rig.actions->calls, std::vector<std::string>{"setAutomaticUpdates true"});
    EXPECT_FALSE(automatic->isChecked()) << "nothing changed until the controller says so";
    // The box ticks only once the model reports the new value.
    rig.model.setAutomaticUpdates(true);
    EXPECT_TRUE(automatic->isChecked());
}

TEST(AboutPane, ButtonsCallTheControllerAndDoNothingWithoutOne) {
    SettingsRig rig;
    rig.model.setUpdatesFromPackages(false);
    aboutPane(rig);
    rig.find<QPushButton>("about.runSetup")->click();
    EXPECT_EQ(rig.actions->calls, std::vector<std::string>{"showSetupWindow"});

    // With the rig's controller released, each press must be harmless, and the automatic box stays
    // unticked after its click.
    rig.actions.reset();  // the controller is gone
    for (const char* name : {"about.runSetup", "about.checkNow", "about.terms", "about.privacy"}) {
        rig.find<QPushButton>(name)->click();
    }
    rig.find<QCheckBox>("about.automatic")->click();
    EXPECT_FALSE(rig.find<QCheckBox>("about.automatic")->isChecked());
}

}  // namespace
}  // namespace telvane
