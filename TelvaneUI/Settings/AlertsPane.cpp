/*
 * Builds the Alerts pane as two sections of pop-up menus, each tied to one AppSettings field. Each
 * menu is filled from a fixed list of choices in list order; when the user picks an item, its
 * index is mapped back through the same list and written through edit. refresh selects, with
 * signals blocked, the item equal to each current setting, shows the reminder row only for
 * reminders before the start, and sets the style footer and the screen tooltip.
 */
#include "TelvaneUI/Settings/AlertsPane.h"

#include <QComboBox>

#include "TelvaneCore/Settings/AlertsPaneText.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Settings/SettingsFooter.h"
#include "TelvaneUI/Settings/SettingsSection.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {
namespace {

// A pop-up menu of the given labels; the item's data is the choice's index.
template <class Choices, class Label>
QComboBox* alertsPicker(const char* name, const Choices& choices, Label label) {
    auto* picker = new QComboBox;
    picker->setObjectName(QString::fromLatin1(name));
    int index = 0;
    // Item data counts up from zero, so the third choice carries 2; the activated handlers below
    // use the menu's own index.
    for (const auto& choice : choices) picker->addItem(toQString(label(choice)), index++);
    return picker;
}

// Shows the choice equal to `value`; none when it is not offered.
template <class Choices, class Value>
void alertsShowChoice(QComboBox* picker, const Choices& choices, const Value& value) {
    int index = 0;
    int found = -1;
    for (const auto& choice : choices) {
        // If several choices equal the value, the last one wins; if none does, found stays -1 and
        // the menu shows no selection.
        if (choice == value) found = index;
        ++index;
    }
    // The blocker keeps the programmatic selection from emitting any selection-changed signals.
    const QSignalBlocker quiet(picker);
    picker->setCurrentIndex(found);
}

// These lists fix both the menu order and the index-to-value mapping, so each menu and its handler
// must use the same list.
constexpr auto alertStyleChoices = allCases<AlertStyle>();
constexpr auto upcomingChoices = allCases<UpcomingAlertMode>();
constexpr auto toastCorners = allCases<ScreenCorner>();
constexpr auto alertScreens = allCases<NotificationScreen>();

}  // namespace

AlertsPane::AlertsPane(AppModel& model, QWidget* parent) : SettingsPaneView(model, parent) {
    buildTiming();
    buildPlacement();
    refresh();
}

void AlertsPane::buildTiming() {
    timing_ = new SettingsSection(QStringLiteral("Style and timing"));
    style_ = alertsPicker("alerts.style", alertStyleChoices, [](AlertStyle s) { return AlertStyles::label(s); });
    // activated is emitted only for the user's choice, not for refresh's setCurrentIndex, so
    // showing a setting never writes it back.
    connect(style_, &QComboBox::activated, this, [this](int index) {
        // The style is not a single field: setAlertStyle writes it, and refresh reads it back
        // through alertStyle().
        edit([&](AppSettings& s) { s.setAlertStyle(alertStyleChoices.at(static_cast<std::size_t>(index))); });
    });
    timing_->addRow(QStringLiteral("Alert style"), style_);

    upcoming_ = alertsPicker("alerts.upcoming", upcomingChoices,
                             [](UpcomingAlertMode m) { return UpcomingAlertModes::title(m); });
    connect(upcoming_, &QComboBox::activated, this, [this](int index) {
        edit([&](AppSettings& s) { s.upcomingAlerts = upcomingChoices.at(static_cast<std::size_t>(index)); });
    });
    timing_->addRow(QStringLiteral("Upcoming streams"), upcoming_);

    remind_ = alertsPicker("alerts.remind", AppSettings::reminderMinuteChoices,
                           [](int minutes) { return AlertsPaneText::reminderLabel(minutes); });
    connect(remind_, &QComboBox::activated, this, [this](int index) {
        edit([&](AppSettings& s) { s.upcomingReminderMinutes = AppSettings::reminderMinuteChoices[index]; });
    });
    // Kept so refresh can hide the whole row when upcoming alerts are not set to remind before the
    // start.
    remindRow_ = timing_->addRow(QStringLiteral("Remind me"), remind_);

    dismiss_ = alertsPicker("alerts.dismiss", AppSettings::autoDismissChoices,
                            [](int seconds) { return AppSettings::autoDismissLabel(seconds); });
    connect(dismiss_, &QComboBox::activated, this, [this](int index) {
        edit([&](AppSettings& s) { s.toastAutoDismissSeconds = AppSettings::autoDismissChoices[index]; });
    });
    timing_->addRow(QStringLiteral("Dismiss toasts"), dismiss_);
    timing_->alignLabels();
    // Built empty; refresh sets it to the chosen style's explanation.
    auto* footer = new SettingsFooter(QString());
    footer->setObjectName(QStringLiteral("alerts.styleFooter"));
    timing_->setFooter(footer);
    addSection(timing_);
}

void AlertsPane::buildPlacement() {
    auto* section = new SettingsSection(QStringLiteral("Placement"));
    corner_ = alertsPicker("alerts.corner", toastCorners, [](ScreenCorner c) { return c.title(); });
    connect(corner_, &QComboBox::activated, this, [this](int index) {
        edit([&](AppSettings& s) { s.toastCorner = toastCorners.at(static_cast<std::size_t>(index)); });
    });
    section->addRow(QStringLiteral("Toast corner"), corner_);
    screen_ = alertsPicker("alerts.screen", alertScreens, [](NotificationScreen s) { return titleOf(s); });
    connect(screen_, &QComboBox::activated, this, [this](int index) {
        edit([&](AppSettings& s) { s.notificationScreen = alertScreens.at(static_cast<std::size_t>(index)); });
    });
    section->addRow(QStringLiteral("Show toasts and PiP on"), screen_);
    section->alignLabels();
    section->setFooter(
        new SettingsFooter(QStringLiteral("A new PiP opens in the toast\u2019s corner of that display.")));
    addSection(section);
}

void AlertsPane::refresh() {
    const AppSettings& settings = model_.settings();
    alertsShowChoice(style_, alertStyleChoices, settings.alertStyle());
    alertsShowChoice(upcoming_, upcomingChoices, settings.upcomingAlerts);
    alertsShowChoice(remind_, AppSettings::reminderMinuteChoices, settings.upcomingReminderMinutes);
    alertsShowChoice(dismiss_, AppSettings::autoDismissChoices, settings.toastAutoDismissSeconds);
    alertsShowChoice(corner_, toastCorners, settings.toastCorner);
    alertsShowChoice(screen_, alertScreens, settings.notificationScreen);
    // The lead is kept while its row is hidden.
    remindRow_->setVisible(settings.upcomingAlerts == UpcomingAlertMode::beforeStart);
    timing_->footer()->setText(toQString(AlertStyles::explanation(settings.alertStyle())));
    // The tooltip explains the display currently chosen and changes with it.
    screen_->setToolTip(toQString(detailOf(settings.notificationScreen)));
}

}  // namespace telvane
