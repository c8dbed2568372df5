/*
 * Tests SetupFacts, the helpers that build and read desktop facts. They cover the autostart
 * entry's path and text, whether an entry's keys leave it starting, how a notification server's
 * answer maps to an authorization, and which commands open a settings pane.
 */
#include <gtest/gtest.h>

#include "TelvaneCore/Onboarding/SetupFacts.h"

using namespace telvane;

// The config folder is used only when it is an absolute path. An empty or relative one falls back
// to .config under the home folder.
TEST(SetupFacts, TheAutostartEntryLivesInTheConfigFolder) {
    EXPECT_EQ(SetupFacts::autostartEntryPath("/cfg", "/home/u"), "/cfg/autostart/telvane.desktop");
    EXPECT_EQ(SetupFacts::autostartEntryPath("", "/home/u"), "/home/u/.config/autostart/telvane.desktop");
    EXPECT_EQ(SetupFacts::autostartEntryPath("relative/cfg", "/home/u"), "/home/u/.config/autostart/telvane.desktop");
    const std::string entry = SetupFacts::autostartEntry("/usr/bin/Telvane");
    EXPECT_NE(entry.find("Exec=\"/usr/bin/Telvane\""), std::string::npos);
    EXPECT_TRUE(entry.starts_with("[Desktop Entry]\n"));
}

// Hidden=true switches an entry off even with spaces around '=' and any case of the value, but the
// key name must match exactly. A missing file counts as off, as does the GNOME enabled key set to
// false.
TEST(SetupFacts, AnEntryStartsTheProgramUnlessHiddenOrSwitchedOff) {
    const std::vector<std::pair<std::optional<std::string>, bool>> cases{
        {std::nullopt, false},
        {SetupFacts::autostartEntry("/usr/bin/Telvane"), true},
        {"[Desktop Entry]\nHidden=true\n", false},
        {"[Desktop Entry]\nHidden = TRUE\n", false},
        {"[Desktop Entry]\nhidden=true\n", true},  // not the key the desktop reads
        {"[Desktop Entry]\nX-GNOME-Autostart-enabled=false\n", false},
        {"[Desktop Entry]\nHidden=false\n", true},
    };
    for (const auto& [text, enabled] : cases)
        EXPECT_EQ(SetupFacts::autostartEnabled(text), enabled) << text.value_or("none");
}

// Any list of capabilities, even an empty one, counts as authorized. No answer at all counts as
// denied.
TEST(SetupFacts, ANotificationServerThatAnswersLetsTheProgramNotify) {
    EXPECT_EQ(SetupFacts::notificationAuthorization(std::vector<std::string>{"body", "actions"}),
              SetupNotificationAuthorization::authorized);
    EXPECT_EQ(SetupFacts::notificationAuthorization(std::vector<std::string>{}),
              SetupNotificationAuthorization::authorized);
    EXPECT_EQ(SetupFacts::notificationAuthorization(std::nullopt), SetupNotificationAuthorization::denied);
}

// A known pane address maps to one or more desktop commands, the first running the control center
// with the pane name. An ordinary web address maps to none.
TEST(SetupFacts, SettingsAddressesOpenTheDesktopsSettings) {
    const auto notifications = SetupFacts::settingsCommands(SetupChecklist::notificationsPaneURL);
    ASSERT_FALSE(notifications.empty());
    EXPECT_EQ(notifications.front(), (SetupFacts::SettingsCommand{"gnome-control-center", {"notifications"}}));
    EXPECT_TRUE(SetupFacts::settingsCommands("https://example.com/").empty());
}
