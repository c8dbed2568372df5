/*
 * Tests the pure text helpers behind the onboarding screens, and the colours OnboardingLook
 * derives from a theme palette. Each helper is checked against tables of inputs and the exact
 * strings or colours expected back.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Onboarding/OnboardingLook.h"
#include "TelvaneCore/Onboarding/OnboardingTexts.h"

using namespace telvane;

// Initials take the first letter of at most two words, uppercased. Words split on spaces,
// underscores and hyphens, and runs of separators count as one. Text made only of separators or
// symbols still yields its first character. Accented letters are uppercased as whole characters.
TEST(OnboardingTexts, Initials) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Vibe coders", "VC"},
        {"late_night-radio", "LN"},
        {"solo", "S"},
        {"@handle", "@"},
        {"", ""},
        {"---", "-"},
        {"a b c", "AB"},
        {"  two  spaces ", "TS"},
        {"école été", "ÉÉ"},
    };
    for (const auto& [text, initials] : cases) EXPECT_EQ(OnboardingTexts::initials(text), initials) << text;
}

// splitHint cuts at the first em dash that has a space on each side, and later dashes stay in the
// rest. A dash without spaces does not count. With no such dash, the whole line is the head and
// the rest is empty.
TEST(OnboardingTexts, HintsSplitAtTheirFirstDash) {
    using Parts = OnboardingTexts::HintParts;
    const std::vector<std::pair<std::string, Parts>> cases{
        {"Quality — sharper video, or lighter on data.", {"Quality", "sharper video, or lighter on data."}},
        {"No separator here", {"No separator here", ""}},
        {"Two — separators — kept", {"Two", "separators — kept"}},
        {"Dash—without spaces", {"Dash—without spaces", ""}},
    };
    for (const auto& [line, parts] : cases) EXPECT_EQ(OnboardingTexts::splitHint(line), parts) << line;
    // Every built-in hint has a head and a rest.
    for (const auto& hint : OnboardingTexts::hints) EXPECT_FALSE(OnboardingTexts::splitHint(hint.line).rest.empty());
}

// stepsLabel gives the step's 1-based place in the list passed in, and a step missing from that
// list reads as step 1. addButton adds an '@' only when none is there. It names a channel id
// instead when the text looks like one.
TEST(OnboardingTexts, FrameAndButtons) {
    using enum OnboardingStep;
    const std::vector<OnboardingStep> steps{channels, alerts, menuBar};
    EXPECT_EQ(OnboardingTexts::stepsLabel(steps, alerts), "Step 2 of 3");
    EXPECT_EQ(OnboardingTexts::stepsLabel({channels, alerts}, menuBar), "Step 1 of 2");
    EXPECT_EQ(OnboardingTexts::primaryButton(true), "Continue");
    EXPECT_EQ(OnboardingTexts::primaryButton(false), "Start watching");
    EXPECT_EQ(OnboardingTexts::windowTitle(), "Set up Telvane");
    EXPECT_EQ(OnboardingTexts::counter(3, 12), "3 of 12 selected");
    EXPECT_EQ(OnboardingTexts::addButton("name"), "Add @name");
    EXPECT_EQ(OnboardingTexts::addButton("@name"), "Add @name");
    EXPECT_EQ(OnboardingTexts::addButton("UCaaaaaaaaaaaaaaaaaaaaaa"), "Add by channel id");
    EXPECT_EQ(OnboardingTexts::sectionHeading("Added"), "ADDED");
    EXPECT_EQ(OnboardingTexts::loginTitle(), "Open Telvane when you log in");
    EXPECT_EQ(OnboardingTexts::notificationsHelp(),
              "In your desktop's settings, find Notifications\nand turn them on for Telvane.");
    EXPECT_EQ(OnboardingTexts::menuBarTitle(), "Telvane lives in your system tray");
    EXPECT_EQ(OnboardingTexts::rowHint(true, true), "Already following");
    EXPECT_EQ(OnboardingTexts::rowHint(true, false), "Untick");
    EXPECT_EQ(OnboardingTexts::rowHint(false, false), "Tick");
}

// The paper palette gets black overlays for cards, sketch bars and fills. The three dark palettes
// get white overlays with their own alphas. Paper's card hairline is its text colour with that
// colour's alpha scaled by 0.08.
TEST(OnboardingLook, TheLightThemeDarkensAndTheOthersLighten) {
    const OnboardingLook paper = OnboardingLook::of(ThemePalette::paper);
    EXPECT_EQ(paper.cardFill, black.withAlpha(0.03));
    EXPECT_EQ(paper.cardHairline,
              ThemePalette::paper.textPrimary.withAlpha(ThemePalette::paper.textPrimary.alpha * 0.08));
    EXPECT_EQ(paper.sketchBar, black.withAlpha(0.054));
    EXPECT_EQ(paper.secondaryFill, black.withAlpha(0.06));
    EXPECT_EQ(paper.untickedCircle.red, ThemePalette::paper.textPrimary.red);
    for (const ThemePalette* dark : {&ThemePalette::ember, &ThemePalette::slate, &ThemePalette::midnight}) {
        const OnboardingLook look = OnboardingLook::of(*dark);
        EXPECT_EQ(look.cardFill, white.withAlpha(0.05));
        EXPECT_EQ(look.cardHairline, white.withAlpha(0.08));
        EXPECT_EQ(look.sketchBar, white.withAlpha(0.09));
        EXPECT_EQ(look.hairline, white.withAlpha(0.1));
        EXPECT_EQ(look.inactiveDot, white.withAlpha(0.18));
        EXPECT_EQ(look.initialsDisc, white.withAlpha(0.1));
    }
}
