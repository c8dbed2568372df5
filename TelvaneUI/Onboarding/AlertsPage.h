#pragma once

#include <QWidget>

#include "TelvaneCore/Onboarding/SetupModel.h"
#include "TelvaneCore/Tray/ThemePalette.h"

class QLabel;

namespace telvane {

class OnboardingButton;
class OnboardingCard;
class OnboardingHeader;
class OnboardingSwitch;
class PageSymbol;

// The "Stay in the loop" page: a card with the login switch and the
// notifications switch, which turns into a button to the desktop's
// notification settings (with a short instruction under the card) when no
// notification server lets the program notify. It keeps nothing: every
// value comes from the setup model and every change goes to it.
class AlertsPage : public QWidget {
    Q_OBJECT

public:
    explicit AlertsPage(SetupModel& model, QWidget* parent = nullptr);

    void refresh();
    void applyPalette(const ThemePalette& palette);

    OnboardingSwitch* loginSwitch() const { return login_; }
    OnboardingSwitch* alertsSwitch() const { return alerts_; }
    OnboardingButton* openSettingsButton() const { return openSettings_; }
    QLabel* help() const { return help_; }

private:
    SetupModel& model_;
    PageSymbol* symbol_ = nullptr;
    OnboardingHeader* header_ = nullptr;
    OnboardingCard* card_ = nullptr;
    QWidget* hairline_ = nullptr;
    QList<QLabel*> titles_;
    QList<QLabel*> subtitles_;
    OnboardingSwitch* login_ = nullptr;
    OnboardingSwitch* alerts_ = nullptr;
    OnboardingButton* openSettings_ = nullptr;
    QLabel* help_ = nullptr;
};

}  // namespace telvane
