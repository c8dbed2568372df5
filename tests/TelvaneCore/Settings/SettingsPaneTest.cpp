/*
 * Tests the SettingsPane enum: the order of its cases with their ids, titles and symbols, the
 * sidebar sections, and the rules for which pane opens first. A stored pane name is accepted only
 * when the pane has a sidebar row. initialSelection weighs a pane passed in, a requested pane and
 * a stored name, in that order.
 */
#include "TelvaneCore/Settings/SettingsPane.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace telvane {
namespace {

TEST(SettingsPane, CasesInOrderWithIdentifiersAndTitles) {
    struct Row {
        SettingsPane pane;
        std::string id;
        std::string title;
    };
    const std::vector<Row> rows = {
        {SettingsPane::channels, "channels", "Channels"}, {SettingsPane::account, "account", "Account"},
        {SettingsPane::alerts, "alerts", "Alerts"},       {SettingsPane::player, "player", "Player"},
        {SettingsPane::saves, "saves", "Saves"},          {SettingsPane::appearance, "appearance", "Appearance"},
        {SettingsPane::plugins, "plugins", "Plugins"},    {SettingsPane::advanced, "advanced", "Advanced"},
        {SettingsPane::about, "about", "About"},
    };
    // allCases must list nine panes in exactly the order of the rows below.
    ASSERT_EQ(allCases<SettingsPane>().size(), rows.size());
    std::set<std::string> symbols;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].id);
        const SettingsPane pane = allCases<SettingsPane>()[i];
        EXPECT_EQ(pane, rows[i].pane);
        EXPECT_EQ(pane.id(), rows[i].id);
        EXPECT_EQ(textOf(pane), rows[i].id);
        EXPECT_EQ(pane.title(), rows[i].title);
        // The id round-trips through enumFromText, and the match is case-sensitive, so "Alerts"
        // fails.
        EXPECT_EQ(enumFromText<SettingsPane>(rows[i].id), pane);
        EXPECT_FALSE(pane.symbol().empty());
        symbols.insert(std::string(pane.symbol()));
    }
    // Distinct symbols are proved by the set keeping one entry per pane.
    EXPECT_EQ(symbols.size(), rows.size()) << "each pane has its own symbol";
    EXPECT_EQ(enumFromText<SettingsPane>("Alerts"), std::nullopt);
}

TEST(SettingsPane, SidebarSections) {
    const auto& sidebar = SettingsPane::sidebar();
    ASSERT_EQ(sidebar.size(), 4u);
    // The last section has no heading.
    const std::vector<SettingsPane::SidebarSection> expected = {
        {"Get started", {SettingsPane::channels, SettingsPane::account}},
        {"Everyday", {SettingsPane::alerts, SettingsPane::player}},
        {"Look", {SettingsPane::appearance, SettingsPane::plugins}},
        {std::nullopt, {SettingsPane::advanced, SettingsPane::about}},
    };
    EXPECT_EQ(sidebar, expected);

    std::vector<std::string> ids;
    for (const auto& section : sidebar) ids.push_back(section.id());
    // A section's id is the id of its first pane, and an empty section's id is "".
    EXPECT_EQ(ids, (std::vector<std::string>{"channels", "alerts", "appearance", "advanced"}));
    EXPECT_EQ(SettingsPane::SidebarSection{}.id(), "");
}

TEST(SettingsPane, EveryPaneButSavesHasExactlyOneSidebarRow) {
    std::map<std::string, int> rows;
    for (const auto& section : SettingsPane::sidebar()) {
        for (SettingsPane pane : section.panes) ++rows[std::string(pane.id())];
    }
    for (SettingsPane pane : allCases<SettingsPane>()) {
        SCOPED_TRACE(std::string(pane.id()));
        // Saves sits in no section, and every other pane appears exactly once.
        EXPECT_EQ(rows[std::string(pane.id())], pane == SettingsPane::saves ? 0 : 1);
    }
}

TEST(SettingsPane, StoredPicksOnlyPanesWithASidebarRow) {
    struct Case {
        std::optional<std::string> text;
        std::optional<SettingsPane> expected;
    };
    const std::vector<Case> cases = {
        {"alerts", SettingsPane::alerts},
        {"about", SettingsPane::about},
        {"channels", SettingsPane::channels},
        {"saves", std::nullopt},  // a valid identifier without a sidebar row
        {"", std::nullopt},
        {"Alerts", std::nullopt},
        {"general", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("<none>"));
        // stored accepts only sidebar panes. Saves, an empty string, the wrong case, an unknown
        // name and a missing value all give nothing.
        EXPECT_EQ(SettingsPane::stored(c.text), c.expected);
    }
}

TEST(SettingsPane, InitialSelectionTakesTheFirstPaneKnown) {
    struct Case {
        const char* name;
        std::optional<SettingsPane> initial;
        std::optional<SettingsPane> requested;
        std::optional<std::string> stored;
        SettingsPane expected;
    };
    const std::vector<Case> cases = {
        {"first opening ever", std::nullopt, std::nullopt, std::nullopt, SettingsPane::channels},
        {"remembered", std::nullopt, std::nullopt, "advanced", SettingsPane::advanced},
        {"a request beats the remembered pane", std::nullopt, SettingsPane::alerts, "advanced", SettingsPane::alerts},
        {"the pane passed in beats both", SettingsPane::about, SettingsPane::alerts, "advanced", SettingsPane::about},
        {"saves is never remembered", std::nullopt, std::nullopt, "saves", SettingsPane::channels},
        {"saves may be requested", std::nullopt, SettingsPane::saves, "advanced", SettingsPane::saves},
        {"an unknown name", std::nullopt, std::nullopt, "General", SettingsPane::channels},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The pane passed in wins, then the requested one, which may be saves, then the stored
        // name under stored's rules, and channels otherwise.
        EXPECT_EQ(SettingsPane::initialSelection(c.initial, c.requested, c.stored), c.expected);
    }
}

}  // namespace
}  // namespace telvane
