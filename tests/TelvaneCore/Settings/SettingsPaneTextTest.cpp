#include "TelvaneCore/Settings/SettingsPaneText.h"

#include <gtest/gtest.h>

#include <vector>

namespace telvane {
namespace {

TEST(SettingsPaneText, DotColoursByState) {
    using State = DiagnosticCheck::State;
    EXPECT_EQ(SettingsPaneText::dotColor(State::ok), SettingsPaneText::good);
    EXPECT_EQ(SettingsPaneText::dotColor(State::warn), SettingsPaneText::warning);
    EXPECT_EQ(SettingsPaneText::dotColor(State::fail), SettingsPaneText::failure);
    for (const State plain : {State::unknown, State::running, State::info}) {
        EXPECT_EQ(SettingsPaneText::dotColor(plain), std::nullopt);
    }
}

TEST(SettingsPaneText, ChecksAndTemplates) {
    EXPECT_EQ(SettingsPaneText::checksPlaceholder(false), "No checks run yet.");
    EXPECT_EQ(SettingsPaneText::checksPlaceholder(true), "Checking\u2026");
    EXPECT_EQ(SettingsPaneText::checksButton(false), "Run Checks");
    EXPECT_EQ(SettingsPaneText::checksButton(true), "Checking\u2026");
    EXPECT_EQ(SettingsPaneText::templatesFooter(),
              "Placeholders: {name}  {handle}  {title}  {url}  {when}  {channel}.");
}

TEST(SettingsPaneText, WaitingUpdateTitle) {
    EXPECT_EQ(SettingsPaneText::waitingUpdateTitle("1.4.2"), "Telvane 1.4.2 is downloaded");
    EXPECT_EQ(SettingsPaneText::waitingUpdateTitle(""), "An update is downloaded");
}

TEST(SettingsPaneText, LastCheckedReadsRelativeToNow) {
    const Date now = fromCivilUTC(2026, 12, 13, 12);
    struct Case {
        std::optional<double> secondsAgo;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {std::nullopt, "Never"},        {0, "now"},
        {45, "45 seconds ago"},         {60, "1 minute ago"},
        {3 * 3600 + 59, "3 hours ago"}, {86400, "yesterday"},
        {3 * 86400, "3 days ago"},      {14 * 86400, "2 weeks ago"},
        {400 * 86400, "last year"},     {-120, "in 2 minutes"},  // a clock set back since the check
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::optional<Date> checked =
            c.secondsAgo ? std::optional<Date>(now - *c.secondsAgo) : std::optional<Date>();
        EXPECT_EQ(SettingsPaneText::lastChecked(checked, now), c.expected);
    }
}

}  // namespace
}  // namespace telvane
