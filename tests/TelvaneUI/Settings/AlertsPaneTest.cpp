/*
 * Tests the Alerts settings pane's six pickers. The first checks each picker's item list, its
 * default choice and the style footer. The second picks one item on a fresh rig and checks that
 * exactly one field changes, that one settingsChanged is recorded, and what the footer and the
 * reminder row then show. The last pushes settings in from the model, including a dismiss time
 * that no item matches, and checks that the pane follows them without recording a call.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

#include "SettingsRig.h"
#include "TelvaneUI/Settings/SettingsSection.h"

namespace telvane {
namespace {

using test::SettingsRig;

// Collects the item texts in order, so a whole list can be compared with one EXPECT_EQ.
QStringList itemsOf(const QComboBox* picker) {
    QStringList items;
    for (int i = 0; i < picker->count(); ++i) items << picker->itemText(i);
    return items;
}

// The user picks the item with this text, as from the pop-up.
void choose(QComboBox* picker, const QString& item) {
    const int index = picker->findText(item);
    // An ASSERT inside a void helper returns only from the helper; the calling test carries on but
    // is marked failed.
    ASSERT_GE(index, 0) << item.toStdString();
    picker->setCurrentIndex(index);
    // Qt emits activated only for a user's choice, never for setCurrentIndex, so it is emitted by
    // hand to reach the handler a real pick would reach.
    emit picker->activated(index);
}

TEST(AlertsPane, DefaultsAndChoiceLists) {
    SettingsRig rig;
    rig.open(SettingsPane::alerts);
    const struct {
        const char* name;
        QStringList items;
        const char* shown;
    } pickers[] = {
        {"alerts.style", {"Toasts", "System", "Both", "Off"}, "Both"},
        {"alerts.upcoming",
         {"Off", "When a stream is scheduled", "Remind me before it starts"},
         "Remind me before it starts"},
        {"alerts.remind",
         {"5 min before", "15 min before", "30 min before", "1 h before", "2 h before"},
         "30 min before"},
        {"alerts.dismiss", {"Until I dismiss", "15 seconds", "30 seconds", "1 minute"}, "Until I dismiss"},
        {"alerts.corner", {"Top left", "Top right", "Bottom left", "Bottom right"}, "Top right"},
        {"alerts.screen", {"Follow pointer", "Largest display", "Built-in display"}, "Follow pointer"},
    };
    for (const auto& p : pickers) {
        SCOPED_TRACE(p.name);
        const auto* picker = rig.find<QComboBox>(p.name);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(itemsOf(picker), p.items);
        EXPECT_EQ(picker->currentText(), QString::fromUtf8(p.shown));
    }
    EXPECT_EQ(rig.find<QLabel>("alerts.styleFooter")->text(),
              QStringLiteral("A Telvane alert and a desktop notification for every stream."));
    EXPECT_EQ(rig.find<QComboBox>("alerts.screen")->toolTip(), QStringLiteral("The display the pointer is on"));
}

// Each picker writes its one field, hands the change on, and the pane shows what follows from it.
TEST(AlertsPane, EachChoiceWritesItsField) {
    const struct {
        const char* picker;
        const char* item;
        std::function<bool(const AppSettings&)> written;
        // For example, "Off" sets toasts and banners both off and expects the Off footer, while an
        // empty footer skips the footer check.
        const char* footer;  // empty: unchanged from the default's
        bool remindShown;
    } cases[] = {
        {"alerts.style", "Off", [](const AppSettings& s) { return !s.toastsEnabled && !s.bannersEnabled; },
         "No alerts; live streams still show in the tray.", true},
        {"alerts.style", "System", [](const AppSettings& s) { return !s.toastsEnabled && s.bannersEnabled; },
         "A standard desktop notification that waits in the notification list.", true},
        {"alerts.style", "Toasts", [](const AppSettings& s) { return s.toastsEnabled && !s.bannersEnabled; },
         "Telvane’s own alert, in the toast corner set below.", true},
        {"alerts.upcoming", "When a stream is scheduled",
         [](const AppSettings& s) {
             // Choosing whenScheduled leaves the reminder lead at its default of 30 minutes, and
             // remindShown is false because the reminder row hides outside Remind mode.
             return s.upcomingAlerts == UpcomingAlertMode::whenScheduled && s.upcomingReminderMinutes == 30;
         },
         "", false},
        {"alerts.upcoming", "Off", [](const AppSettings& s) { return s.upcomingAlerts == UpcomingAlertMode::off; }, "",
         false},
        {"alerts.remind", "2 h before", [](const AppSettings& s) { return s.upcomingReminderMinutes == 120; }, "",
         true},
        {"alerts.dismiss", "1 minute", [](const AppSettings& s) { return s.toastAutoDismissSeconds == 60; }, "", true},
        {"alerts.corner", "Bottom left", [](const AppSettings& s) { return s.toastCorner == ScreenCorner::bottomLeft; },
         "", true},
        {"alerts.screen", "Largest display",
         [](const AppSettings& s) { return s.notificationScreen == NotificationScreen::largest; }, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.picker) + " " + c.item);
        // Each case gets a fresh rig, so it starts from the defaults and the call list holds only
        // its own change.
        SettingsRig rig;
        rig.open(SettingsPane::alerts);
        choose(rig.find<QComboBox>(c.picker), QString::fromUtf8(c.item));
        EXPECT_TRUE(c.written(rig.model.settings()));
        EXPECT_EQ(rig.actions->calls, std::vector<std::string>{"settingsChanged"});
        // An empty footer string, whose first char is the terminator, means the footer isn't
        // checked for this case.
        if (*c.footer != '\0') {
            EXPECT_EQ(rig.find<QLabel>("alerts.styleFooter")->text(), QString::fromUtf8(c.footer));
        }
        // The reminder picker's parent is its row, and the row is what shows or hides. It shows
        // for Remind, which is the starting mode here, and for choices outside the upcoming
        // picker.
        EXPECT_EQ(rig.find<QComboBox>("alerts.remind")->parentWidget()->isVisible(), c.remindShown);
    }
}

TEST(AlertsPane, FollowsSettingsFromElsewhere) {
    SettingsRig rig;
    rig.open(SettingsPane::alerts);
    // The settings are copied, changed in four fields and then pushed back through setSettings,
    // just as a change made elsewhere would arrive.
    AppSettings settings = rig.model.settings();
    settings.upcomingAlerts = UpcomingAlertMode::whenScheduled;
    settings.upcomingReminderMinutes = 60;
    settings.notificationScreen = NotificationScreen::builtIn;
    settings.toastAutoDismissSeconds = 45;  // only an edited file holds this
    rig.model.setSettings(settings);
    const QComboBox* remind = rig.find<QComboBox>("alerts.remind");
    EXPECT_FALSE(remind->parentWidget()->isVisible());
    EXPECT_EQ(rig.find<QComboBox>("alerts.screen")->toolTip(), QStringLiteral("The laptop screen"));
    // With 45 seconds matching no item, the dismiss picker shows no selection (index -1) instead
    // of snapping to 30 seconds or 1 minute.
    EXPECT_EQ(rig.find<QComboBox>("alerts.dismiss")->currentIndex(), -1);

    // Back to reminders: the row returns with the lead it kept.
    choose(rig.find<QComboBox>("alerts.upcoming"), QStringLiteral("Remind me before it starts"));
    EXPECT_TRUE(remind->parentWidget()->isVisible());
    // The 60-minute lead set from outside survives the trip through whenScheduled and shows as "1
    // h before".
    EXPECT_EQ(remind->currentText(), QStringLiteral("1 h before"));
    // Only the user's choice is recorded; the setSettings call from outside added no
    // settingsChanged.
    EXPECT_TRUE(rig.actions->calls.size() == 1);
}

}  // namespace
}  // namespace telvane
