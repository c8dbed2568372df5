#pragma once

#include <QPointer>
#include <QWidget>

#include "TelvaneCore/Onboarding/SetupModel.h"
#include "TelvaneCore/Tray/ThemePalette.h"
#include "TelvaneUI/Onboarding/MenuBarPage.h"

class QLabel;
class QStackedWidget;

namespace telvane {

class ChannelSearchModel;
class OnboardingButton;
class OnboardingChannelsPage;
class AlertsPage;
class StepDots;

// The one view inside the setup window: the page of the model's step, and
// the footer with Back, the step dots and the primary button (Continue,
// Start watching). Return presses the primary button unless the channels
// page's search field has the focus; Escape dismisses the setup. Page
// changes slide in from the side the move went (they only fade when the
// desktop asks for less motion).
class OnboardingView : public QWidget {
    Q_OBJECT

public:
    OnboardingView(SetupModel& model, ChannelSearchModel& search, MenuBarPage::StatusIconImage statusIcon,
                   QWidget* parent = nullptr);

    // Model → widgets.
    void refresh();
    void applyPalette(const ThemePalette& palette);
    // Page changes slide (or fade); off, they show at once.
    void setAnimated(bool animated);

    OnboardingButton* backButton() const { return back_; }
    OnboardingButton* primaryButton() const { return primary_; }
    QWidget* currentPage() const;
    OnboardingChannelsPage* channelsPage() const { return channels_; }
    AlertsPage* alertsPage() const { return alerts_; }
    MenuBarPage* menuBarPage() const { return menuBar_; }
    QString stepsLabel() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void goBack();
    // The controls Tab reaches now, in order.
    QList<QWidget*> focusChain() const;
    void showStep(OnboardingStep step, bool animate);

    SetupModel& model_;
    ThemePalette palette_;
    QStackedWidget* pages_ = nullptr;
    OnboardingChannelsPage* channels_ = nullptr;
    AlertsPage* alerts_ = nullptr;
    MenuBarPage* menuBar_ = nullptr;
    QWidget* footer_ = nullptr;
    OnboardingButton* back_ = nullptr;
    OnboardingButton* primary_ = nullptr;
    StepDots* dots_ = nullptr;
    OnboardingStep shown_ = OnboardingStep::channels;
    bool animated_ = true;
};

}  // namespace telvane
