/*
 * Tests the Plugins settings pane: a switch per plugin, option pickers for the selected card only,
 * and each card's sample pill. Controls are found by names built from patterns:
 * "plugins.switch.<id>", "plugins.option.<plugin>.<option>" and "plugins.card.<id>". Each edit
 * case seeds the model's PluginSettings before the pane opens, acts once, and then compares the
 * whole PluginSettings with one built from the expected enabled list and the stored options merged
 * with the expected ones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include <QCheckBox>
#include <QComboBox>

#include "../Support/Clicks.h"
#include "SettingsRig.h"
#include "TelvaneUI/Plugins/ShelfPillView.h"
#include "TelvaneUI/Settings/PluginsPane.h"
#include "TelvaneUI/Settings/SettingsPluginCard.h"

namespace telvane {
namespace {

using test::SettingsRig;

// Lists the names of all option pickers under the window, in findChildren order, so a test can see
// which card's options are on show.
QStringList optionNames(const SettingsRig& rig) {
    QStringList names;
    for (const auto* picker : rig.window->findChildren<QComboBox*>()) {
        if (picker->objectName().startsWith(QStringLiteral("plugins.option."))) names << picker->objectName();
    }
    return names;
}

TEST(PluginsPane, EachControlWritesItsField) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> stored;
        std::function<void(SettingsRig&)> act;
        std::vector<std::string> enabled;
        std::map<std::string, std::string> options;
    };
    // Builds an action that clicks the named plugin's switch.
    const auto flip = [](const char* id) {
        return [id](SettingsRig& rig) { rig.find<QCheckBox>((std::string("plugins.switch.") + id).c_str())->click(); };
    };
    // Builds an action that picks an option by its visible label; the card is selected first
    // because only the selected card's pickers exist.
    const auto pick = [](PluginID plugin, const char* option, const char* label) {
        return [=](SettingsRig& rig) {
            auto* pane = dynamic_cast<PluginsPane*>(rig.window->paneView(SettingsPane::plugins));
            pane->select(plugin);
            auto* picker = rig.find<QComboBox>(
                (std::string("plugins.option.") + std::string(textOf(plugin)) + "." + option).c_str());
            ASSERT_NE(picker, nullptr);
            const int index = picker->findText(QString::fromUtf8(label));
            picker->setCurrentIndex(index);
            // Emitted by hand, since setCurrentIndex does not raise activated.
            emit picker->activated(index);
        };
    };
    const Case cases[] = {
        {"stats on", {}, flip("stats"), {"stats"}, {}},
        {"clock on", {}, flip("clock"), {"clock"}, {}},
        {"dropped frames hidden", {}, pick(PluginID::stats, "dropped", "Hidden"), {}, {{"stats.dropped", "off"}}},
        {"ticker off", {}, pick(PluginID::chat, "ticker", "Off"), {}, {{"chat.ticker", "off"}}},
        {"a length over one that is no choice",
         {{"clock.length", "50"}},
         pick(PluginID::clock, "length", "30 min"),
         {},
         {{"clock.length", "30"}}},
        {"the default stored too", {}, pick(PluginID::clock, "format", "System"), {}, {{"clock.format", "system"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsRig rig;
        AppSettings start = rig.model.settings();
        // Seeded before open so the pane is built from these stored options.
        start.plugins = PluginSettings({}, c.stored);
        rig.model.setSettings(start);
        rig.open(SettingsPane::plugins);
        c.act(rig);
        std::map<std::string, std::string> options = c.stored;
        // Expected options: the stored ones overlaid by the case's; for the clock length case,
        // "50" stored becomes "30".
        for (const auto& [key, value] : c.options) options[key] = value;
        // The whole PluginSettings is compared, so an extra enabled id or option fails the case.
        EXPECT_EQ(rig.model.settings().plugins, PluginSettings(c.enabled, options));
        EXPECT_EQ(rig.actions->calls, std::vector<std::string>{"settingsChanged"});
    }
}

// Switched on in any order, the list is sorted; switching on again changes nothing.
TEST(PluginsPane, SwitchesKeepTheListSorted) {
    SettingsRig rig;
    rig.open(SettingsPane::plugins);
    auto* stats = rig.find<QCheckBox>("plugins.switch.stats");
    rig.find<QCheckBox>("plugins.switch.chat")->click();
    stats->click();
    // Switched on as chat then stats, already in sorted order, and the list must match that order.
    EXPECT_EQ(rig.model.settings().plugins.enabledIDs, (std::vector<std::string>{"chat", "stats"}));
    EXPECT_TRUE(stats->isChecked());
    // The box is already checked, so this changes no state and must leave the list with no
    // duplicate.
    stats->setChecked(true);
    EXPECT_EQ(rig.model.settings().plugins.enabledIDs, (std::vector<std::string>{"chat", "stats"}));
}

// Fresh: stats chosen with its one option; a click on the clock shows the
// clock's three, the stored 50 as the 45-minute row; the switches stay as they were.
TEST(PluginsPane, AClickedCardShowsItsOptions) {
    SettingsRig rig;
    AppSettings start = rig.model.settings();
    start.plugins = PluginSettings({}, {{"clock.length", "50"}});
    rig.model.setSettings(start);
    rig.open(SettingsPane::plugins);
    auto* statsCard = rig.find<SettingsPluginCard>("plugins.card.stats");
    auto* clockCard = rig.find<SettingsPluginCard>("plugins.card.clock");
    // On a fresh open the stats card is the one selected.
    EXPECT_TRUE(statsCard->isSelected());
    EXPECT_EQ(optionNames(rig), QStringList{QStringLiteral("plugins.option.stats.dropped")});
    EXPECT_EQ(rig.find<QComboBox>("plugins.option.stats.dropped")->currentText(), QStringLiteral("Shown"));

    test::clickCentre(*clockCard);
    EXPECT_TRUE(clockCard->isSelected());
    EXPECT_FALSE(statsCard->isSelected());
    EXPECT_EQ(optionNames(rig),
              (QStringList{QStringLiteral("plugins.option.clock.format"), QStringLiteral("plugins.option.clock.date"),
                           QStringLiteral("plugins.option.clock.length")}));
    EXPECT_EQ(rig.find<QComboBox>("plugins.option.clock.length")->currentText(), QStringLiteral("45 min"));
    // Selecting the clock card does not switch the clock plugin on.
    EXPECT_FALSE(clockCard->toggle()->isChecked());
    // An empty call list shows that selection writes nothing.
    EXPECT_TRUE(rig.actions->calls.empty()) << "choosing a card is no edit";
}

// Each card's preview is the pill its plugin's own builders make.
TEST(PluginsPane, CardsShowTheirPluginsSamplePills) {
    SettingsRig rig;
    rig.open(SettingsPane::plugins);
    const struct {
        const char* card;
        ShelfPill::Kind kind;
    } cases[] = {{"plugins.card.stats", ShelfPill::Kind::stats},
                 {"plugins.card.chat", ShelfPill::Kind::ticker},
                 {"plugins.card.clock", ShelfPill::Kind::clock}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        const ShelfPillView* sample = rig.find<SettingsPluginCard>(c.card)->sample();
        ASSERT_NE(sample, nullptr);
        EXPECT_EQ(sample->pill().kind, c.kind);
        EXPECT_FALSE(sample->pill().items.empty());
        // Each sample is drawn at the tiny size class, and its pill must have at least one item.
        EXPECT_EQ(sample->sizeClass(), PipShelf::SizeClass::tiny);
    }
}

}  // namespace
}  // namespace telvane
