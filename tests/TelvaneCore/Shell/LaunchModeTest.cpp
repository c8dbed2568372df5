/*
 * Checks that AppLaunch::mode picks a LaunchMode from the whole argument list and an environment
 * map, and that each LaunchMode's text name converts both ways. The table fixes the precedence:
 * preview flags beat --once in either order, --preview-chrome beats --preview-plugins, flags beat
 * TELVANE_HEADLESS, and anything unmatched falls to menuBar.
 */
#include "TelvaneCore/Shell/LaunchMode.h"

#include <gtest/gtest.h>

namespace telvane {
namespace {

TEST(LaunchMode, ChoosesByWholeFlagsInAFixedOrder) {
    struct Case {
        std::vector<std::string> arguments;
        std::map<std::string, std::string> environment;
        LaunchMode expected;
    };
    const std::vector<Case> cases = {
        {{"Telvane"}, {}, LaunchMode::menuBar},
        {{"Telvane", "--once"}, {}, LaunchMode::headless},
        {{"Telvane", "--once", "--preview-icons"}, {}, LaunchMode::previewIcons},
        {{"Telvane", "--preview-icons", "--once"}, {}, LaunchMode::previewIcons},
        {{"Telvane", "--preview-plugins", "--preview-chrome"}, {}, LaunchMode::previewChrome},
        {{"Telvane", "--preview-settings"}, {}, LaunchMode::previewSettings},
        {{"Telvane", "--preview-plugins"}, {{"TELVANE_HEADLESS", "1"}}, LaunchMode::previewPlugins},
        {{"Telvane"}, {{"TELVANE_HEADLESS", "1"}}, LaunchMode::headless},
        {{"Telvane", "--once"}, {{"TELVANE_HEADLESS", "0"}}, LaunchMode::headless},
        {{"Telvane"}, {{"TELVANE_HEADLESS", "true"}}, LaunchMode::menuBar},
        {{"Telvane"}, {{"TELVANE_HEADLESS", ""}}, LaunchMode::menuBar},
        {{"Telvane", "--once=1"}, {}, LaunchMode::menuBar},
        {{"Telvane", "-once"}, {}, LaunchMode::menuBar},
        {{"Telvane", "--ONCE"}, {}, LaunchMode::menuBar},
        {{"Telvane", "--unknown", "x"}, {}, LaunchMode::menuBar},
        // The program path is an argument like any other.
        {{"--once"}, {}, LaunchMode::headless},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& a : c.arguments) shown += a + " ";
        // The joined arguments label a failing case. Only exact flags count, so "--once=1",
        // "-once" and "--ONCE" all stay menuBar, and TELVANE_HEADLESS turns headless on only for
        // "1".
        EXPECT_EQ(AppLaunch::mode(c.arguments, c.environment), c.expected) << shown;
    }
}

TEST(LaunchMode, RawValuesAreTheCaseNames) {
    for (const auto& [mode, name] : EnumText<LaunchMode>::names) {
        EXPECT_EQ(textOf(mode), name);
        EXPECT_EQ(enumFromText<LaunchMode>(name), mode);
    }
    // Names are case-sensitive and are not the flags, so neither "once" nor "Headless" parses.
    EXPECT_EQ(enumFromText<LaunchMode>("once"), std::nullopt);
    EXPECT_EQ(enumFromText<LaunchMode>("Headless"), std::nullopt);
}

}  // namespace
}  // namespace telvane
