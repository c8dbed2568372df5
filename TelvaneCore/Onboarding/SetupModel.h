#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Onboarding/OnboardingSelection.h"
#include "TelvaneCore/Onboarding/SetupChecklist.h"
#include "TelvaneCore/Onboarding/SetupProbe.h"

namespace telvane {

// The setup window's state: the facts, the page on show and the way the
// last page change went, the channel picks, and the alerts switch. It turns
// presses into calls on its probe and never reports failures: what the
// probe did shows in the next refreshed facts. One model per opening of the
// window; GUI thread only. The views redraw on `onChanged`.
class SetupModel {
public:
    // How the alerts page offers notifications.
    struct AlertsControl {
        enum class Kind { toggle, openSettings };
        Kind kind = Kind::toggle;
        std::string url;  // openSettings only
        bool operator==(const AlertsControl&) const = default;
    };

    // The probe is held weakly: a call after the controller has gone does nothing.
    SetupModel(std::weak_ptr<SetupProbe> probe, bool firstRun, std::vector<StarterSection> sections);
    SetupModel(const SetupModel&) = delete;
    SetupModel& operator=(const SetupModel&) = delete;

    const SetupInputs& inputs() const { return inputs_; }
    OnboardingStep step() const { return step_; }
    bool movedForward() const { return movedForward_; }
    const OnboardingSelection& selection() const { return selection_; }
    bool alertsAsked() const { return alertsAsked_; }
    bool pickerShown() const { return pickerShown_; }
    const std::vector<OnboardingStep>& steps() const { return steps_; }
    bool firstRun() const { return firstRun_; }
    [[nodiscard]] std::shared_ptr<SetupProbe> probe() const { return probe_.lock(); }

    // Runs the step-change rule, also for the step already on show.
    void setStep(OnboardingStep step);
    [[nodiscard]] std::optional<OnboardingStep> step(int offset) const;
    // The primary button: the next page, or on the last one finish.
    void advance();
    void commitPicks();
    void refresh();
    void apply(const SetupInputs& inputs);
    // One edit of the picks, announced once.
    void editSelection(const std::function<void(OnboardingSelection&)>& edit);

    AlertsControl alertsControl() const;
    bool alertsOn() const;
    void setAlertsOn(bool on);
    void openNotificationSettings();
    // The login switch: the probe switches it, then the facts are read again.
    void setLoginItem(bool on);

    // Called when the user finishes or dismisses the setup.
    std::function<void()> onFinish;
    // Called after every announced change.
    std::function<void()> onChanged;

private:
    void changed();

    std::weak_ptr<SetupProbe> probe_;
    SetupInputs inputs_;
    OnboardingStep step_;
    bool movedForward_ = true;
    OnboardingSelection selection_;
    bool alertsAsked_ = false;
    bool pickerShown_;
    std::vector<OnboardingStep> steps_;
    bool firstRun_;
    // Refresh answers that come after the model has gone find this expired.
    std::shared_ptr<SetupModel*> self_;
};

}  // namespace telvane
