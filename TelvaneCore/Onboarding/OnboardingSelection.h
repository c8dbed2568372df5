#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Onboarding/StarterPack.h"
#include "TelvaneCore/Roster/ChannelPick.h"

namespace telvane {

// The onboarding pages, in order.
enum class OnboardingStep { channels = 0, alerts = 1, menuBar = 2 };

namespace OnboardingSteps {
inline constexpr std::array<OnboardingStep, 3> allCases{OnboardingStep::channels, OnboardingStep::alerts,
                                                        OnboardingStep::menuBar};
[[nodiscard]] std::optional<OnboardingStep> fromRawValue(int rawValue);
}  // namespace OnboardingSteps

// The select-all control's three states.
enum class SelectAllState { all, some, none };

struct StarterPick {
    StarterChannel channel;
    StarterSection section;  // the section that listed it, whole: the target group comes from it
    bool operator==(const StarterPick&) const = default;
};

// What a commit hands to the application.
struct OnboardingCommit {
    std::vector<StarterPick> starters;
    std::vector<ChannelPick> extras;
    std::vector<std::string> typed;  // as stored in the selection

    bool isEmpty() const { return starters.empty() && extras.empty() && typed.empty(); }
    bool operator==(const OnboardingCommit&) const = default;
};

// The channels page's choices. Every row is known by its channel key, so
// two spellings of one handle are one row. Nothing is followed here; the
// setup model commits.
class OnboardingSelection {
public:
    OnboardingSelection(std::vector<StarterSection> sections, const std::set<std::string>& followedIds, bool firstRun);

    const std::vector<StarterSection>& sections() const { return sections_; }
    const std::vector<ChannelPick>& extras() const { return extras_; }
    const std::vector<std::string>& typed() const { return typed_; }

    void updateFollowed(const std::set<std::string>& ids);

    bool isTicked(const StarterChannel& channel) const;
    bool isTicked(const ChannelPick& pick) const;
    bool isTicked(std::string_view typed) const;
    bool isLocked(const StarterChannel& channel) const;
    bool isLocked(const ChannelPick& pick) const;
    bool isLocked(std::string_view typed) const;

    void toggle(const StarterChannel& channel);
    void toggle(const ChannelPick& pick);
    void toggle(std::string_view typed);

    int totalCount() const;
    int selectedCount() const;
    SelectAllState selectAllState() const;
    bool selectAllTarget() const;
    void setAll(bool on);

    void addPick(const ChannelPick& pick);
    void addTyped(std::string_view text);

    std::vector<StarterSection> matching(std::string_view query) const;

    OnboardingCommit toCommit() const;
    void markCommitted(const OnboardingCommit& commit);

    // A pick's row key: its handle's key, or its channel id's when the
    // handle is missing or not handle-shaped.
    static std::string key(const ChannelPick& pick);

    bool operator==(const OnboardingSelection&) const = default;

private:
    std::vector<StarterSection> sections_;
    std::vector<ChannelPick> extras_;
    std::vector<std::string> typed_;
    std::set<std::string> locked_;  // always followed_ ∪ committed_
    std::set<std::string> followed_;
    std::set<std::string> committed_;
    std::set<std::string> ticks_;

    std::vector<std::string> rowKeys() const;
    bool shows(const std::string& key) const { return locked_.contains(key) || ticks_.contains(key); }
    void toggleKey(const std::string& key);
    void refreshLock();
};

}  // namespace telvane
