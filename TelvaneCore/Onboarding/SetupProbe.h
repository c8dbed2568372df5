#pragma once

#include <functional>
#include <string>
#include <vector>

#include "TelvaneCore/Onboarding/OnboardingSelection.h"
#include "TelvaneCore/Onboarding/SetupChecklist.h"
#include "TelvaneCore/Roster/ChannelPick.h"

namespace telvane {

// The setup model's one way out of its window: the application controller
// implements it. Every call is made on the GUI thread and returns at once;
// outcomes come back only as the next refreshed facts.
class SetupProbe {
public:
    virtual ~SetupProbe() = default;
    // Gathers fresh facts; `done` runs later, once, on the GUI thread.
    virtual void refreshSetupInputs(std::function<void(SetupInputs)> done) = 0;
    virtual void performSetupFix(const SetupFix& fix) = 0;
    virtual void openSubscriptionImport() = 0;
    virtual void setLoginItem(bool enabled) = 0;
    // Follows the picks in the background.
    virtual void commitOnboarding(const std::vector<StarterPick>& starters, const std::vector<ChannelPick>& extras,
                                  const std::vector<std::string>& typed) = 0;
    // The desktop-notification setting; switching on asks for permission.
    virtual void setAlerts(bool enabled) = 0;
};

}  // namespace telvane
