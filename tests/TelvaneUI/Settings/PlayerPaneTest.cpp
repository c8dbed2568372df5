/*
 * Tests the Player settings pane through a SettingsRig: it opens the pane, finds controls by
 * object name, drives them as a user would, and checks both the model's settings and the calls
 * recorded on the rig's actions. Every edit made in the pane must change only its own field and
 * record exactly one settingsChanged. Edits made to the model from elsewhere must reach the
 * controls without recording any call. The last test follows the Player pane's button to the Saves
 * pane and from there to the Saved Videos action, with both panes reading one shared model.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "SettingsRig.h"

namespace telvane {
namespace {

using test::SettingsRig;

TEST(PlayerPane, DefaultsAndTheRejoinChoices) {
    SettingsRig rig;
    rig.open(SettingsPane::player);
    // Each toggle's object name with its expected checked state on a fresh rig; every toggle must
    // also carry a tooltip.
    const struct {
        const char* name;
        bool on;
    } toggles[] = {{"player.closesPip", false},
                   {"player.buffering", true},
                   {"player.stats", false},
                   {"player.hardwareDecode", true}};
    for (const auto& t : toggles) {
        const auto* box = rig.find<QCheckBox>(t.name);
        ASSERT_NE(box, nullptr) << t.name;
        EXPECT_EQ(box->isChecked(), t.on) << t.name;
        EXPECT_FALSE(box->toolTip().isEmpty()) << t.name;
    }
    const auto* rejoin = rig.find<QComboBox>("player.rejoin");
    // The labels are collected in order, so both the wording and the order are pinned: index 0 is
    // Off and index 5 is 5 min, which the next test's indexes rely on.
    QStringList items;
    for (int i = 0; i < rejoin->count(); ++i) items << rejoin->itemText(i);
    EXPECT_EQ(items, (QStringList{"Off", "10 s", "30 s", "1 min", "2 min", "5 min"}));
    EXPECT_EQ(rejoin->currentText(), QStringLiteral("10 s"));
}

TEST(PlayerPane, EachControlWritesItsField) {
    const struct {
        const char* control;
        int rejoinIndex;  // the picker's item; -1 for a toggle, which is clicked
        // Checked after one edit from the defaults; buffering and hardwareDecode start checked, so
        // a click must clear their fields, hence the negation.
        std::function<bool(const AppSettings&)> written;
    } cases[] = {
        {"player.closesPip", -1, [](const AppSettings& s) { return s.closesPipWhenStreamEnds; }},
        {"player.buffering", -1, [](const AppSettings& s) { return !s.showBufferingIndicator; }},
        {"player.stats", -1, [](const AppSettings& s) { return s.showPlaybackStats; }},
        {"player.hardwareDecode", -1, [](const AppSettings& s) { return !s.hardwareDecodeOnly; }},
        {"player.rejoin", 0, [](const AppSettings& s) { return s.liveRejoin == LiveRejoinMode::off; }},
        {"player.rejoin", 5, [](const AppSettings& s) { return s.liveRejoin == LiveRejoinMode::after5m; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + std::to_string(c.rejoinIndex));
        // A fresh rig per case, so the recorded calls and the settings hold only this case's edit.
        SettingsRig rig;
        rig.open(SettingsPane::player);
        const AppSettings before = rig.model.settings();
        if (c.rejoinIndex < 0) {
            rig.find<QCheckBox>(c.control)->click();
        } else {
            auto* picker = rig.find<QComboBox>(c.control);
            picker->setCurrentIndex(c.rejoinIndex);
            // setCurrentIndex alone does not raise QComboBox::activated, which Qt emits only on a
            // user's choice, so the signal is emitted by hand to stand in for a pick.
            emit picker->activated(c.rejoinIndex);
        }
        EXPECT_TRUE(c.written(rig.model.settings()));
        EXPECT_EQ(rig.actions->calls, std::vector<std::string>{"settingsChanged"});
        // Nothing else moved.
        AppSettings others = rig.model.settings();
        // The five fields the pane owns are copied back from before, so the equality below fails
        // if the edit touched any other field.
        others.closesPipWhenStreamEnds = before.closesPipWhenStreamEnds;
        others.showBufferingIndicator = before.showBufferingIndicator;
        others.showPlaybackStats = before.showPlaybackStats;
        others.hardwareDecodeOnly = before.hardwareDecodeOnly;
        others.liveRejoin = before.liveRejoin;
        EXPECT_EQ(others, before);
    }
}

TEST(PlayerPane, FollowsSettingsFromElsewhere) {
    SettingsRig rig;
    rig.open(SettingsPane::player);
    AppSettings settings = rig.model.settings();
    settings.hardwareDecodeOnly = false;
    settings.liveRejoin = LiveRejoinMode::after2m;
    // A change pushed into the model from outside the pane.
    rig.model.setSettings(settings);
    EXPECT_FALSE(rig.find<QCheckBox>("player.hardwareDecode")->isChecked());
    EXPECT_EQ(rig.find<QComboBox>("player.rejoin")->currentText(), QStringLiteral("2 min"));
    // Following the model is no edit, so nothing may be recorded.
    EXPECT_TRUE(rig.actions->calls.empty());
}

}  // namespace
}  // namespace telvane

namespace telvane {
namespace {

// The Saves pane has no sidebar row: the Player pane leads to it, and it to the Saved Videos window.
TEST(PlayerPane, SavedCopiesLeadToTheSavesPaneAndItsWindow) {
    test::SettingsRig rig;
    // Opened without a pane, so reaching Player through the sidebar is part of the test.
    auto& window = rig.open();
    ASSERT_TRUE(test::clickSidebarRow(window, QStringLiteral("Player")));
    ASSERT_EQ(window.shownPane(), SettingsPane::player);

    // The same setting as the Saves pane's switch, and the sweep in words.
    auto* prefers = rig.find<QCheckBox>("player.prefers");
    ASSERT_NE(prefers, nullptr);
    EXPECT_TRUE(prefers->isChecked());
    // The switch starts on, so this click turns prefersDownloadedCopies off.
    test::clickButton(prefers);
    EXPECT_FALSE(rig.model.settings().prefersDownloadedCopies);
    // The sentence at the default retention of 7 days.
    EXPECT_EQ(rig.find<QLabel>("player.sweep")->text(),
              QStringLiteral("Every hour, watched saves go to the Trash 7 days after you ticked them off."));
    AppSettings settings = rig.model.settings();
    // A retention of 0 swaps the sweep sentence for one with no schedule.
    settings.saveRetentionDays = 0;
    rig.model.setSettings(settings);
    EXPECT_EQ(rig.find<QLabel>("player.sweep")->text(),
              QStringLiteral("Watched saves stay until you move them to the Trash."));

    auto* link = rig.find<QPushButton>("player.openSaves");
    ASSERT_NE(link, nullptr);
    ASSERT_TRUE(link->isVisible());
    test::clickButton(link);
    EXPECT_EQ(window.shownPane(), SettingsPane::saves);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Saves"));
    // The Saves pane reads the same model, so it shows the switch that was turned off on the
    // Player pane.
    EXPECT_FALSE(rig.find<QCheckBox>("saves.prefers")->isChecked());
    // section(u'.', 0, 0) keeps the text before the first period, so only the first sentence is
    // compared.
    EXPECT_EQ(rig.find<QLabel>("saves.sweep")->text().section(u'.', 0, 0),
              QStringLiteral("Watched saves stay until you move them to the Trash"));

    // Cleared so that only the showSaved button's call is checked.
    rig.actions->calls.clear();
    test::clickButton(rig.find<QPushButton>("saves.showSaved"));
    EXPECT_EQ(rig.actions->calls, std::vector<std::string>{"showSavedVideos"});
}

}  // namespace
}  // namespace telvane
