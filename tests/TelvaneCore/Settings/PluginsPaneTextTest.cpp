/*
 * Tests PluginsPaneText: the plugin cards built from PluginSettings and a selected plugin, and the
 * option rows that tell each picker which choice to show. Cards come in the fixed order stats,
 * chat, clock. Each card's switch follows the settings, and only the selected plugin is marked.
 */
#include "TelvaneCore/Settings/PluginsPaneText.h"

#include <gtest/gtest.h>

namespace telvane {
namespace {

TEST(PluginsPaneText, CardsFollowTheSwitchesAndTheSelection) {
    PluginSettings settings;
    // Only clock is switched on and chat is the selected plugin, so the on and selected flags land
    // on different cards.
    settings.setEnabled(PluginID::clock, true);
    const auto cards = PluginsPaneText::cards(settings, PluginID::chat);
    ASSERT_EQ(cards.size(), 3u);
    const struct {
        const char* id;
        const char* name;
        bool on;
        bool selected;
        ShelfPill::Kind pill;
    } expected[] = {
        {"stats", "Stream stats", false, false, ShelfPill::Kind::stats},
        {"chat", "Chat column & ticker", false, true, ShelfPill::Kind::ticker},
        {"clock", "Clock & sleep timer", true, false, ShelfPill::Kind::clock},
    };
    // Checks the cards by position, so the order is part of the contract, along with each card's
    // pill kind.
    for (std::size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(expected[i].id);
        EXPECT_EQ(cards[i].id, expected[i].id);
        EXPECT_EQ(cards[i].name, expected[i].name);
        EXPECT_EQ(cards[i].on, expected[i].on);
        EXPECT_EQ(cards[i].selected, expected[i].selected);
        EXPECT_EQ(cards[i].pill, expected[i].pill);
    }
}

// The row a picker shows: the stored choice, or the default's for anything else.
TEST(PluginsPaneText, OptionRowsShowTheStoredChoiceOrTheDefault) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> stored;
        PluginID plugin;
        std::vector<std::pair<std::string, std::string>> shown;  // option key, label shown
    };
    // Stored keys take the plugin's id as a prefix, as in "clock.length". A stored value that
    // matches no choice shows the default, so 50 still shows 45 min. A stored key is shown by its
    // label, so "24h" shows as "24-hour".
    const Case cases[] = {
        {"fresh stats", {}, PluginID::stats, {{"dropped", "Shown"}}},
        {"fresh clock", {}, PluginID::clock, {{"format", "System"}, {"date", "Shown"}, {"length", "45 min"}}},
        {"a length that is no choice",
         {{"clock.length", "50"}},
         PluginID::clock,
         {{"format", "System"}, {"date", "Shown"}, {"length", "45 min"}}},
        {"stored choices",
         {{"clock.length", "30"}, {"clock.format", "24h"}},
         PluginID::clock,
         {{"format", "24-hour"}, {"date", "Shown"}, {"length", "30 min"}}},
        {"chat", {{"chat.ticker", "off"}}, PluginID::chat, {{"ticker", "Off"}, {"column", "On"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Settings are built with an empty first argument and the case's stored map.
        const auto rows = PluginsPaneText::options(PluginSettings({}, c.stored), c.plugin);
        ASSERT_EQ(rows.size(), c.shown.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].option.key, c.shown[i].first);
            // shown is an index into the option's choices, and the label at that index is what the
            // picker displays.
            EXPECT_EQ(rows[i].option.choices[rows[i].shown].label, c.shown[i].second);
        }
    }
}

}  // namespace
}  // namespace telvane
