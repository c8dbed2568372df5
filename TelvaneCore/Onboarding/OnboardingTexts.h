#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Onboarding/OnboardingSelection.h"

namespace telvane {

// Every text the setup window and its pages show, with the small rules
// that choose between them. The window only lays them out.
namespace OnboardingTexts {

std::string windowTitle();

// The frame's footer.
inline constexpr std::string_view back = "Back";
std::string primaryButton(bool hasNextPage);
// "Step 2 of 3": the position of `step` among `steps`, 1 when it is not there.
std::string stepsLabel(const std::vector<OnboardingStep>& steps, OnboardingStep step);
int stepPosition(const std::vector<OnboardingStep>& steps, OnboardingStep step);

// The channels page.
inline constexpr std::string_view channelsTitle = "Pick your channels";
inline constexpr std::string_view channelsMessage =
    "We've ticked a few vibecoders to get you going. Untick any you don't want.";
inline constexpr std::string_view searchPlaceholder = "Search, or paste a @handle or channel link";
inline constexpr std::string_view clearSearch = "Clear search";
inline constexpr std::string_view selectAll = "Select All";
inline constexpr std::string_view addedSection = "Added";
inline constexpr std::string_view channelsFooter = "You can add channels any time from the tray icon.";
std::string counter(int selected, int total);
// A section's heading as shown: upper-cased.
std::string sectionHeading(std::string_view label);
// The search block's button for a pasted channel.
std::string addButton(std::string_view parsedHandle);

// The alerts page.
inline constexpr std::string_view alertsTitle = "Stay in the loop";
std::string loginTitle();
inline constexpr std::string_view loginSubtitle = "A tray app that isn't running can't tell you anything.";
inline constexpr std::string_view notifyTitle = "Tell me when a channel goes live";
inline constexpr std::string_view notifySubtitle = "A notification when someone you follow starts streaming.";
inline constexpr std::string_view openSettings = "Open Notification Settings";
// Two lines, split by "\n".
std::string notificationsHelp();

// The tray page: where the program lives once setup closes.
std::string menuBarTitle();
std::string menuBarMessage();
inline constexpr std::string_view moreInSettings = "More in Settings";
std::string sketchLabel();
inline constexpr std::string_view sketchClock = "Mon 9:41";

struct Hint {
    std::string_view symbol;
    std::string_view line;
};
inline constexpr std::array<Hint, 4> hints{{
    {"person.crop.circle", "Sign in to YouTube — members-only streams and steadier checks."},
    {"sparkles.tv", "Quality — sharper video, or lighter on data."},
    {"calendar", "Schedules and Episodes — upcoming streams and new uploads."},
    {"puzzlepiece.extension", "Plugins — chat, clock and stats beside the picture."},
}};

// A hint split at its first " — ": the emphasised head and the rest, which
// keeps any later separators; the rest is empty for a line without one.
struct HintParts {
    std::string head;
    std::string rest;
    bool operator==(const HintParts&) const = default;
};
HintParts splitHint(std::string_view line);

// The channel choice row.
std::string initials(std::string_view text);
inline constexpr std::string_view following = "Following";
std::string rowHint(bool ticked, bool locked);

}  // namespace OnboardingTexts

}  // namespace telvane
