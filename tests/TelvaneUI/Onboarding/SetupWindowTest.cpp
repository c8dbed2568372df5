/*
 * Drives the setup window through SetupRig, which opens it on a recording probe, a site search
 * answering from a fixed list and a chosen theme, with page changes shown at once. Each test
 * presses keys or clicks buttons, then checks the widgets and what the probe recorded. rig.calls()
 * empties the probe's log on each read and drops "refresh", so a test that calls it once before
 * acting throws away what opening the window recorded. With firstRun false no starter is
 * pre-ticked, which is why several tests pass it.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QToolButton>

#include "../Support/ShownTexts.h"
#include "SetupRig.h"
#include "TelvaneUI/AppModel/ChannelSearchModel.h"
#include "TelvaneUI/Onboarding/MenuBarPage.h"
#include "TelvaneUI/Support/QtColor.h"

using namespace telvane;
using telvane::test::otherDesktopWords;
using telvane::test::shownTexts;
using test::SetupRig;
using Lines = std::vector<std::string>;

TEST(SetupWindow, IsAFixedWindowAboveTheOthers) {
    SetupRig rig;
    // Equal minimum and maximum sizes mean the window cannot be resized.
    EXPECT_EQ(rig.window->size(), QSize(600, 520));
    EXPECT_EQ(rig.window->minimumSize(), rig.window->maximumSize());
    EXPECT_TRUE(rig.window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(rig.window->windowTitle(), "Set up Telvane");
    // Shown, it asked for fresh facts once.
    EXPECT_EQ(rig.probe->calls, (Lines{"refresh"}));
}

TEST(SetupWindow, TheFooterStepsThroughThePagesWithTheKeyboard) {
    SetupRig rig;
    OnboardingView& view = rig.view();
    // One page's footer state: the page shown, Back's visibility, the primary button's text and
    // the step label.
    struct Expect {
        QWidget* page;
        bool back;
        QString primary;
        QString dots;
    };
    // `where` names the stage in every failure message, because the same checks run five times.
    const auto check = [&](const Expect& e, const char* where) {
        EXPECT_EQ(view.currentPage(), e.page) << where;
        EXPECT_EQ(view.backButton()->isVisible(), e.back) << where;
        EXPECT_EQ(view.primaryButton()->text(), e.primary) << where;
        EXPECT_EQ(view.stepsLabel(), e.dots) << where;
    };
    check({view.channelsPage(), false, "Continue", "Step 1 of 3"}, "start");
    rig.key(Qt::Key_Return);
    check({view.alertsPage(), true, "Continue", "Step 2 of 3"}, "after Return");
    // Return on the first page commits the pre-ticked "coders" section of rigSections, its three
    // channels in order.
    EXPECT_EQ(rig.calls(), (Lines{"commit alphadev betacast gammaworks"}));
    SetupRig::click(view.backButton());
    check({view.channelsPage(), false, "Continue", "Step 1 of 3"}, "after Back");
    // Click and Return step forward twice. The finish below expects only the tray call, so this
    // second pass over the channels page must record no further commit.
    SetupRig::click(view.primaryButton());
    rig.key(Qt::Key_Return);
    check({view.menuBarPage(), true, "Start watching", "Step 3 of 3"}, "last page");
    // `closes` counts the rig's onClosed hook, so zero here means nothing has closed yet.
    EXPECT_EQ(rig.closes, 0);
    rig.key(Qt::Key_Return);
    // The finish brings the tray up, then the window closes.
    EXPECT_EQ(rig.calls(), (Lines{"fix openTray"}));
    EXPECT_EQ(rig.closes, 1);
    EXPECT_FALSE(rig.window->isOpen());
}

TEST(SetupWindow, EscapeAndTheCloseButtonKeepThePicksWithoutTheTray) {
    // Runs once with Escape and once with the close button, and expects the same commit from both.
    for (const bool escape : {true, false}) {
        SetupRig rig({}, /*firstRun=*/false);
        rig.calls();
        ASSERT_NE(rig.row("starter:ambient/lofigirl"), nullptr);
        // Ticks a row of the unticked "ambient" section, so the commit lists lofigirl alone.
        SetupRig::click(rig.row("starter:ambient/lofigirl"));
        if (escape) {
            rig.key(Qt::Key_Escape);
        } else {
            rig.window->close();
        }
        EXPECT_EQ(rig.calls(), (Lines{"commit lofigirl"})) << escape;
        EXPECT_EQ(rig.closes, 1);
        // A second close finds nothing left.
        rig.window->closeWindow();
        EXPECT_EQ(rig.closes, 1);
        EXPECT_TRUE(rig.calls().empty());
    }
}

TEST(SetupWindow, RefreshesOnlyWhileVisible) {
    SetupRig rig;
    // Opening the window already recorded one refresh, so the raw log is cleared before counting.
    rig.probe->calls.clear();
    rig.window->refreshIfVisible();
    EXPECT_EQ(rig.probe->calls, (Lines{"refresh"}));
    // Once hidden, refreshIfVisible must leave the log at the one refresh recorded while visible.
    rig.window->hide();
    rig.window->refreshIfVisible();
    EXPECT_EQ(rig.probe->calls, (Lines{"refresh"}));
}

TEST(SetupWindow, ThePaletteFollowsTheTheme) {
    SetupRig rig;
    // The rig starts on ember and its destructor puts back the palette it found, so the switch to
    // paper here does not outlast the test.
    EXPECT_EQ(rig.window->palette().color(QPalette::Window), qcolor(ThemePalette::ember.ground));
    ThemeCenter::shared().setPalette(ThemePalette::paper);
    EXPECT_EQ(rig.window->palette().color(QPalette::Window), qcolor(ThemePalette::paper.ground));
}

// The channels page: filter, paste, search, ticks and Select All.
TEST(ChannelsPage, TypingFiltersTheStartersAndReturnStaysInTheField) {
    SetupRig rig;
    // Only "Lofi Girl" matches "lofi". Select All stays disabled while a filter hides rows.
    rig.type("lofi");
    EXPECT_EQ(rig.rowKeys(), (std::vector<std::string>{"starter:ambient/lofigirl"}));
    EXPECT_FALSE(rig.channels().selectAllBox()->isEnabled());
    EXPECT_TRUE(rig.channels().clearButton()->isVisible());
    // With text in the field, Return must not move to the next page.
    rig.key(Qt::Key_Return);
    EXPECT_EQ(rig.view().currentPage(), rig.view().channelsPage());
    SetupRig::click(rig.channels().clearButton());
    // Clearing the filter brings back all five starters: three coders and two ambient.
    EXPECT_EQ(rig.rowKeys().size(), 5u);
    EXPECT_TRUE(rig.channels().selectAllBox()->isEnabled());
    EXPECT_FALSE(rig.channels().clearButton()->isVisible());
}

TEST(ChannelsPage, APastedHandleIsAddedUnderAddedAndTicked) {
    SetupRig rig({}, /*firstRun=*/false);
    // A text starting with "@" offers an Add button for that handle, not a search.
    rig.type("@somebody");
    ASSERT_TRUE(rig.channels().addButton()->isVisible());
    EXPECT_EQ(rig.channels().addButton()->text(), "Add @somebody");
    rig.key(Qt::Key_Return);
    EXPECT_EQ(rig.channels().field()->text(), "");
    ASSERT_FALSE(rig.channels().headings().isEmpty());
    EXPECT_EQ(rig.channels().headings().front()->text(), "ADDED");
    // The typed handle becomes a row keyed "typed:" plus the name without its "@".
    ChannelChoiceRow* added = rig.row("typed:somebody");
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->item().ticked);
    EXPECT_EQ(added->item().handle, "@somebody");
    // Six rows are the five unticked starters plus the added one, and only the added one is
    // ticked.
    EXPECT_EQ(rig.channels().counterLabel()->text(), "1 of 6 selected");
    // A one-letter query does nothing on Return.
    rig.type("x");
    rig.key(Qt::Key_Return);
    EXPECT_EQ(rig.channels().field()->text(), "x");
}

TEST(ChannelsPage, ASearchResultTickedIsFollowedFromTheAddedSection) {
    SetupRig rig({}, /*firstRun=*/false);
    // The rig's search answers two picks to any query containing "cooking". searchEnds waits for
    // the answer, failing after ten seconds.
    rig.type("cooking shows");
    ASSERT_TRUE(rig.searchEnds());
    ChannelChoiceRow* result = rig.row("result:UCcookcookcookcookcook01");
    ASSERT_NE(result, nullptr);
    // This row's handle shows the subscriber text, the last argument of the rig's first pick.
    EXPECT_EQ(result->item().handle, "12K subscribers");
    SetupRig::click(result);
    // A ticked search result is locked, and once the filter is cleared it returns as a "pick:"
    // row, which is the key the close commits.
    EXPECT_TRUE(rig.row("result:UCcookcookcookcookcook01")->item().locked);
    SetupRig::click(rig.channels().clearButton());
    ASSERT_NE(rig.row("pick:UCcookcookcookcookcook01"), nullptr);
    rig.window->close();
    EXPECT_EQ(rig.calls(), (Lines{"commit pick:UCcookcookcookcookcook01"}));
}

TEST(ChannelsPage, SelectAllTicksAndUnticksEveryUnlockedRow) {
    SetupInputs inputs;
    // A channel already followed counts as ticked but is locked and disabled, so Select All can
    // never untick it.
    inputs.followedIds = {"lofigirl"};
    SetupRig rig(inputs, /*firstRun=*/false);
    QCheckBox* all = rig.channels().selectAllBox();
    EXPECT_EQ(all->checkState(), Qt::PartiallyChecked);  // the followed row counts
    EXPECT_TRUE(rig.row("starter:ambient/lofigirl")->item().locked);
    EXPECT_FALSE(rig.row("starter:ambient/lofigirl")->isEnabled());
    EXPECT_FALSE(rig.channels().footer()->isVisible());
    SetupRig::click(all);
    EXPECT_EQ(all->checkState(), Qt::Checked);
    // Select All ticks all five rows. Clicking it again leaves only the followed row, "1 of 5",
    // and the box goes back to partly checked.
    EXPECT_EQ(rig.channels().counterLabel()->text(), "5 of 5 selected");
    SetupRig::click(all);
    EXPECT_EQ(rig.channels().counterLabel()->text(), "1 of 5 selected");
    EXPECT_EQ(all->checkState(), Qt::PartiallyChecked);
}

TEST(ChannelsPage, SpaceOnARowTicksItAndKeepsTheFocus) {
    SetupRig rig({}, /*firstRun=*/false);
    ChannelChoiceRow* rain = rig.row("starter:ambient/rainsounds");
    rain->setFocus();
    // Space goes to the row itself and not to the window, which checks that the row keeps the
    // focus.
    SetupRig::press(rain, Qt::Key_Space);
    EXPECT_TRUE(rig.row("starter:ambient/rainsounds")->item().ticked);
    EXPECT_EQ(rig.window->focusWidget(), rain);
    // After ticking, the row's accessible description names the opposite action.
    EXPECT_EQ(rain->accessibleDescription(), "Untick");
}

TEST(ChannelsPage, TheImportButtonShowsOnlyWhenSignedIn) {
    SetupRig signedOut;
    EXPECT_FALSE(signedOut.channels().importButton()->isVisible());
    SetupInputs inputs;
    inputs.signedIn = true;
    SetupRig signedIn(inputs);
    ASSERT_TRUE(signedIn.channels().importButton()->isVisible());
    signedIn.calls();
    // The button forwards to the probe, which records one "import".
    SetupRig::click(signedIn.channels().importButton());
    EXPECT_EQ(signedIn.calls(), (Lines{"import"}));
}

// The alerts page for each permission.
TEST(AlertsPage, ShowsTheSwitchOrTheSettingsButtonByPermission) {
    using enum SetupNotificationAuthorization;
    // One permission case: the authorization and banner setting given, then whether the switch
    // shows and whether it is on.
    struct Case {
        SetupNotificationAuthorization authorization;
        bool banners;
        bool switchShown;
        bool switchOn;
    };
    // Authorized shows the switch on only with banners enabled. Not determined shows it off.
    // Denied hides it and shows the settings button and help text instead.
    for (const Case c : {Case{authorized, true, true, true}, Case{authorized, false, true, false},
                         Case{notDetermined, true, true, false}, Case{denied, true, false, false}}) {
        SetupInputs inputs;
        inputs.notifications = c.authorization;
        inputs.bannersEnabled = c.banners;
        SetupRig rig(inputs);
        // Sets the model's step directly, skipping the footer and its commit.
        rig.model().setStep(OnboardingStep::alerts);
        AlertsPage& page = rig.alerts();
        EXPECT_EQ(page.alertsSwitch()->isVisible(), c.switchShown);
        EXPECT_EQ(page.openSettingsButton()->isVisible(), !c.switchShown);
        EXPECT_EQ(page.help()->isVisible(), !c.switchShown);
        EXPECT_EQ(page.alertsSwitch()->isOn(), c.switchOn);
    }
}

TEST(AlertsPage, SwitchesAskTheProbeAndShowWhatTheFactsSay) {
    SetupInputs inputs;
    inputs.notifications = SetupNotificationAuthorization::authorized;
    inputs.bannersEnabled = false;
    SetupRig rig(inputs);
    rig.model().setStep(OnboardingStep::alerts);
    rig.calls();
    AlertsPage& page = rig.alerts();
    // The login item is refused: the switch springs back.
    SetupRig::click(page.loginSwitch());
    EXPECT_EQ(rig.calls(), (Lines{"login on"}));
    // The probe's answer never reports the login item, so the refreshed facts switch it back off.
    EXPECT_FALSE(page.loginSwitch()->isOn());
    // Banners turned on: the refreshed facts say so.
    inputs.bannersEnabled = true;
    // The new answer is set before the press, so the refresh after "alerts on" reports banners
    // enabled.
    rig.probe->answer = inputs;
    page.alertsSwitch()->setFocus();
    SetupRig::press(page.alertsSwitch(), Qt::Key_Space);
    EXPECT_EQ(rig.calls(), (Lines{"alerts on"}));
    EXPECT_TRUE(page.alertsSwitch()->isOn());
}

TEST(AlertsPage, TheSettingsButtonOpensTheNotificationSettings) {
    SetupInputs inputs;
    inputs.notifications = SetupNotificationAuthorization::denied;
    SetupRig rig(inputs);
    rig.model().setStep(OnboardingStep::alerts);
    rig.calls();
    SetupRig::click(rig.alerts().openSettingsButton());
    // The recorded call carries the notifications pane address from SetupChecklist.
    EXPECT_EQ(rig.calls(), (Lines{"fix openPane " + std::string(SetupChecklist::notificationsPaneURL)}));
    EXPECT_EQ(rig.alerts().help()->text().split('\n').size(), 2);
}

TEST(MenuBarPage, ShowsTheFourHintsInOrderWhateverTheModelHolds) {
    SetupRig rig;
    rig.model().setStep(OnboardingStep::menuBar);
    MenuBarPage& page = *rig.view().menuBarPage();
    // Four hints whatever the model holds. The first and last are checked by a word each.
    ASSERT_EQ(page.hintLabels().size(), 4);
    EXPECT_TRUE(page.hintLabels()[0]->text().contains("Sign in to YouTube"));
    EXPECT_TRUE(page.hintLabels()[3]->text().contains("Plugins"));
    EXPECT_EQ(page.sketch()->accessibleName(), "The Telvane icon in the system tray, near the end of the panel");
}

// What the window shows on every page, with notifications refused too, and
// what a screen reader reads: the places of a Linux desktop, never another's.
TEST(SetupWindow, EveryPageNamesThePlacesOfALinuxDesktop) {
    SetupInputs inputs;
    // Refused notifications make the alerts page show its help and settings button, so their texts
    // are scanned as well.
    inputs.notifications = SetupNotificationAuthorization::denied;
    SetupRig rig(inputs);
    QStringList shown;
    // Collects the shown texts of all three pages, then checks the joined text once.
    for (const auto step : {OnboardingStep::channels, OnboardingStep::alerts, OnboardingStep::menuBar}) {
        rig.model().setStep(step);
        shown << shownTexts(*rig.window);
    }
    const QString all = shown.join(QLatin1Char('\n'));
    // No word from another desktop may appear, in any letter case.
    for (const char* elsewhere : otherDesktopWords) {
        EXPECT_FALSE(all.contains(QString::fromUtf8(elsewhere), Qt::CaseInsensitive)) << elsewhere;
    }
    for (const char* elsewhere : {"Applications", "top of your screen"}) {
        EXPECT_FALSE(all.contains(QLatin1String(elsewhere), Qt::CaseInsensitive)) << elsewhere;
    }
    // The Linux wording must appear exactly as written, since this check keeps letter case.
    for (const char* here : {"system tray", "application menu or launcher", "start Telvane again"}) {
        EXPECT_TRUE(all.contains(QLatin1String(here))) << here;
    }
}
