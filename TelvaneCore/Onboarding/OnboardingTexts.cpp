/*
 * Builds the text the setup window shows on its footer, channels, alerts and tray pages, adding
 * the product name and making a few small choices. Each function takes facts the window already
 * has, such as a step list, counts, a parsed handle or a row's ticked and locked flags, and
 * returns the text, so the window composes no wording itself.
 */
#include "TelvaneCore/Onboarding/OnboardingTexts.h"

#include <algorithm>

#include "TelvaneCore/Model/FollowedChannel.h"
#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Support/AppIdentity.h"
#include "TelvaneCore/Support/Text.h"

namespace telvane::OnboardingTexts {

namespace {
std::string product() { return std::string(AppIdentity::productName); }
}  // namespace

std::string windowTitle() { return "Set up " + product(); }

std::string primaryButton(bool hasNextPage) { return hasNextPage ? "Continue" : "Start watching"; }

// Finds the step's index and makes it 1-based, and a step that is not in the list reads as 1. With
// steps channels, alerts, menuBar and step alerts, index 1 becomes 2.
int stepPosition(const std::vector<OnboardingStep>& steps, OnboardingStep step) {
    const auto at = std::find(steps.begin(), steps.end(), step);
    return at == steps.end() ? 1 : static_cast<int>(at - steps.begin()) + 1;
}

std::string stepsLabel(const std::vector<OnboardingStep>& steps, OnboardingStep step) {
    return "Step " + std::to_string(stepPosition(steps, step)) + " of " + std::to_string(steps.size());
}

std::string counter(int selected, int total) {
    return std::to_string(selected) + " of " + std::to_string(total) + " selected";
}

std::string sectionHeading(std::string_view label) { return text::uppercased(label); }

// A paste shaped like a channel id has no handle to show, so the button uses generic wording.
std::string addButton(std::string_view parsedHandle) {
    if (isChannelIdShape(parsedHandle)) return "Add by channel id";
    return "Add " + FollowedChannel::displayHandle(parsedHandle);
}

std::string loginTitle() { return "Open " + product() + " when you log in"; }

std::string notificationsHelp() {
    return "In your desktop's settings, find Notifications\nand turn them on for " + product() + ".";
}

std::string menuBarTitle() { return product() + " lives in your system tray"; }

std::string menuBarMessage() {
    return "Click its icon in the tray or panel any time. If your desktop has no tray, start " + product() +
           " again from the application menu or launcher: the panel opens as a window.";
}

std::string sketchLabel() { return "The " + product() + " icon in the system tray, near the end of the panel"; }

HintParts splitHint(std::string_view line) {
    constexpr std::string_view separator = " — ";
    const auto at = line.find(separator);
    if (at == std::string_view::npos) return {std::string(line), {}};
    return {std::string(line.substr(0, at)), std::string(line.substr(at + separator.size()))};
}

// Splits on spaces, underscores and hyphens, dropping the empty pieces that doubled separators
// leave, then takes the first grapheme of at most two pieces: "late_night-coder" gives "LN". Text
// made only of separators yields no pieces, so its own first grapheme is used.
std::string initials(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ' || text[i] == '_' || text[i] == '-') {
            if (i > start) pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    std::string out;
    for (std::size_t i = 0; i < pieces.size() && i < 2; ++i) out += text::graphemePrefix(pieces[i], 1);
    if (out.empty()) out = text::graphemePrefix(text, 1);
    return text::uppercased(out);
}

// Locked wins over ticked, so a followed row says so whatever its tick.
std::string rowHint(bool ticked, bool locked) {
    if (locked) return "Already following";
    return ticked ? "Untick" : "Tick";
}

}  // namespace telvane::OnboardingTexts
