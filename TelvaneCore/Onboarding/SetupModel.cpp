/*
 * Drives the onboarding window. It holds the current page, the channel selection and the latest
 * SetupInputs, and hands side effects to a SetupProbe that it holds weakly, so each probe call is
 * skipped once the probe is gone. Moving forward off the channels page, or finishing on the last
 * page, commits the picks through the probe. refresh asks the probe for new inputs and apply takes
 * them in, and changes are reported through onChanged.
 */
#include "TelvaneCore/Onboarding/SetupModel.h"

#include <algorithm>

namespace telvane {

SetupModel::SetupModel(std::weak_ptr<SetupProbe> probe, bool firstRun, std::vector<StarterSection> sections)
    : probe_(std::move(probe)),
      step_(OnboardingStep::channels),
      selection_(std::move(sections), {}, firstRun),
      steps_(OnboardingSteps::allCases.begin(), OnboardingSteps::allCases.end()),
      firstRun_(firstRun),
      self_(std::make_shared<SetupModel*>(this)) {
    pickerShown_ = steps_.front() == OnboardingStep::channels;
    step_ = steps_.front();
}

void SetupModel::changed() {
    if (onChanged) onChanged();
}

void SetupModel::setStep(OnboardingStep next) {
    const OnboardingStep previous = step_;
    step_ = next;
    // Relies on the enum's declared order matching page order.
    movedForward_ = previous < next;
    if (next == OnboardingStep::channels) pickerShown_ = true;
    changed();
    // Only leaving the channels page forward commits, so going back keeps the picks open. The
    // change is reported before the commit's own notification.
    if (previous == OnboardingStep::channels && OnboardingStep::channels < next) commitPicks();
}

std::optional<OnboardingStep> SetupModel::step(int offset) const {
    const auto at = std::find(steps_.begin(), steps_.end(), step_);
    if (at == steps_.end()) return std::nullopt;
    // With steps channels, alerts, menuBar and the current step alerts, offset +1 gives menuBar
    // and +2 falls off the end as nullopt.
    const auto j = (at - steps_.begin()) + offset;
    if (j < 0 || j >= static_cast<long>(steps_.size())) return std::nullopt;
    return steps_[static_cast<std::size_t>(j)];
}

void SetupModel::advance() {
    if (const auto next = step(+1)) {
        setStep(*next);
        return;
    }
    commitPicks();
    if (auto probe = probe_.lock()) probe->performSetupFix(SetupFix::of(SetupFix::Kind::openTray));
    if (onFinish) onFinish();
}

void SetupModel::commitPicks() {
    // Nothing is committed if the channels page was never shown or nothing is picked.
    // markCommitted records the commit in the selection before the probe is told.
    if (!pickerShown_) return;
    const OnboardingCommit commit = selection_.toCommit();
    if (commit.isEmpty()) return;
    selection_.markCommitted(commit);
    changed();
    if (auto probe = probe_.lock()) probe->commitOnboarding(commit.starters, commit.extras, commit.typed);
}

void SetupModel::refresh() {
    auto probe = probe_.lock();
    if (!probe) return;
    std::weak_ptr<SetupModel*> weak = self_;
    probe->refreshSetupInputs([weak](SetupInputs inputs) {
        if (auto self = weak.lock()) (*self)->apply(inputs);
    });
}

void SetupModel::apply(const SetupInputs& fresh) {
    if (fresh != inputs_) {
        inputs_ = fresh;
        changed();
    }
    // Works on a copy so that onChanged fires only when the followed ids actually change the
    // selection.
    OnboardingSelection next = selection_;
    next.updateFollowed(fresh.followedIds);
    if (next != selection_) {
        selection_ = std::move(next);
        changed();
    }
}

void SetupModel::editSelection(const std::function<void(OnboardingSelection&)>& edit) {
    edit(selection_);
    changed();
}

SetupModel::AlertsControl SetupModel::alertsControl() const {
    const SetupFix fix = SetupChecklist::fix(SetupRowID::notifications, inputs_);
    if (fix.kind == SetupFix::Kind::openPane) return {AlertsControl::Kind::openSettings, fix.url};
    return {};
}

bool SetupModel::alertsOn() const {
    switch (inputs_.notifications) {
        case SetupNotificationAuthorization::authorized:
        case SetupNotificationAuthorization::provisional: return inputs_.bannersEnabled;
        // An undecided permission reads as on only after the user switched alerts on through this
        // model.
        case SetupNotificationAuthorization::notDetermined: return alertsAsked_ && inputs_.bannersEnabled;
        case SetupNotificationAuthorization::denied: return false;
    }
    return false;
}

void SetupModel::setAlertsOn(bool on) {
    alertsAsked_ = on;
    changed();
    if (auto probe = probe_.lock()) probe->setAlerts(on);
    // Reads the inputs again so the shown state follows what the probe actually did.
    refresh();
}

void SetupModel::openNotificationSettings() {
    const SetupFix fix = SetupChecklist::fix(SetupRowID::notifications, inputs_);
    if (fix.kind == SetupFix::Kind::none) return;
    if (auto probe = probe_.lock()) probe->performSetupFix(fix);
}

void SetupModel::setLoginItem(bool on) {
    if (auto probe = probe_.lock()) probe->setLoginItem(on);
    refresh();
}

}  // namespace telvane
