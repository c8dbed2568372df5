/*
 * Drives the Advanced settings pane through a SettingsRig: each test opens the pane, finds widgets
 * by object name, acts on them as a user would, and then checks the model's settings and the
 * controller calls recorded in rig.actions. Changes pushed into rig.model after the pane is open,
 * such as the diagnostics running flag, their results or a poll tick, are expected to reach the
 * widgets already on screen. The three cases cover a diagnostics run from start to finish, the
 * last-poll label with its refresh button, and the two tweet template editors with their reset
 * buttons.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "SettingsRig.h"
#include "TelvaneCore/Alerts/TweetDraft.h"
#include "TelvaneCore/Settings/SettingsPaneText.h"
#include "TelvaneUI/AppModel/PollStatus.h"
#include "TelvaneUI/Support/QtColor.h"

namespace telvane {
namespace {

using test::SettingsRig;

// Six results that cover each state the dots are checked for: ok twice, warn, fail and info twice.
// Only the player row's detail text is compared later.
std::vector<DiagnosticCheck> sixRows() {
    using State = DiagnosticCheck::State;
    return {
        {"rss", "Uploads feed", State::ok, "15 entries"},
        {"streamsTab", "Live tab", State::warn, "no followed channel with an id to probe"},
        {"player", "Player payload", State::fail, "no answer for abcdefghijk"},
        {"resolve", "Vanity resolve", State::ok, "answers (channel)"},
        {"quota", "Data API budget", State::info, "no API key (free paths only)"},
        {"network", "Network", State::info, "online, signed in"},
    };
}

TEST(AdvancedPane, ChecksFromNoneThroughARunToTheirRows) {
    SettingsRig rig;
    rig.open(SettingsPane::advanced);
    auto* run = rig.find<QPushButton>("advanced.runChecks");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(rig.find<QLabel>("advanced.checksPlaceholder")->text(), QStringLiteral("No checks run yet."));
    EXPECT_EQ(run->text(), QStringLiteral("Run Checks"));
    EXPECT_TRUE(run->isEnabled());

    // The click only records runDiagnostics; the pane's running look comes from the model, so the
    // test sets the flag itself as a controller would.
    run->click();
    EXPECT_EQ(rig.actions->calls, std::vector<std::string>{"runDiagnostics"});
    rig.model.setDiagnosticsRunning(true);
    EXPECT_EQ(rig.find<QLabel>("advanced.checksPlaceholder")->text(), QStringLiteral("Checking\u2026"));
    EXPECT_EQ(run->text(), QStringLiteral("Checking\u2026"));
    // While a run is under way the button is disabled, so a second run can't be started on top of
    // it.
    EXPECT_FALSE(run->isEnabled());

    // Results arrive before the running flag clears. Once rows exist, the placeholder label is
    // removed outright, not just emptied, so find returns nullptr.
    rig.model.setDiagnostics(sixRows());
    rig.model.setDiagnosticsRunning(false);
    EXPECT_EQ(rig.find<QLabel>("advanced.checksPlaceholder"), nullptr);
    EXPECT_EQ(rig.find<QLabel>("advanced.detail.player")->text(), QStringLiteral("no answer for abcdefghijk"));
    // State to colour: ok gives good, warn gives warning, fail gives failure. Info has no colour
    // of its own, so its dot is expected to keep the palette's PlaceholderText colour.
    const struct {
        const char* dot;
        std::optional<RGBAColor> colour;
    } dots[] = {{"advanced.dot.rss", SettingsPaneText::good},
                {"advanced.dot.streamsTab", SettingsPaneText::warning},
                {"advanced.dot.player", SettingsPaneText::failure},
                {"advanced.dot.quota", std::nullopt}};
    for (const auto& d : dots) {
        SCOPED_TRACE(d.dot);
        const QLabel* dot = rig.find<QLabel>(d.dot);
        ASSERT_NE(dot, nullptr);
        const QColor expected = d.colour ? qcolor(*d.colour) : dot->palette().color(QPalette::PlaceholderText);
        EXPECT_EQ(dot->palette().color(QPalette::WindowText), expected);
    }
    EXPECT_EQ(run->text(), QStringLiteral("Run Checks"));
}

TEST(AdvancedPane, LastPollAndRefreshNow) {
    SettingsRig rig;
    rig.open(SettingsPane::advanced);
    auto* last = rig.find<QLabel>("advanced.lastPoll");
    EXPECT_EQ(last->text(), QStringLiteral("Never this session"));
    // The check is only that the text changes and contains a colon, so the test doesn't pin the
    // exact time format.
    rig.model.pollStatus()->setLastTickAt(Date::fromUnix(1'800'000'000));
    EXPECT_NE(last->text(), QStringLiteral("Never this session"));
    EXPECT_TRUE(last->text().contains(u':')) << last->text().toStdString();

    rig.find<QPushButton>("advanced.refreshNow")->click();
    EXPECT_EQ(rig.actions->calls, std::vector<std::string>{"pollNow"});
}

TEST(AdvancedPane, TemplatesAreWrittenAsTypedAndReset) {
    SettingsRig rig;
    rig.open(SettingsPane::advanced);
    auto* live = rig.find<QPlainTextEdit>("advanced.liveTemplate");
    auto* history = rig.find<QPlainTextEdit>("advanced.historyTemplate");
    EXPECT_EQ(live->toPlainText().toStdString(), rig.model.settings().tweetTemplate);

    live->selectAll();
    // Deleting every character writes an empty template straight into the settings; the model
    // doesn't fall back to the default.
    test::pressKey(live, Qt::Key_Delete);
    EXPECT_EQ(rig.model.settings().tweetTemplate, "") << "a blank template stays blank until the file is read";
    test::typeText(live, QStringLiteral("{name}!"));
    EXPECT_EQ(rig.model.settings().tweetTemplate, "{name}!");
    // At least two changes are expected, one for the delete and one or more for the typing, since
    // the count depends on how the typed text is delivered.
    EXPECT_GE(std::ranges::count(rig.actions->calls, std::string("settingsChanged")), 2);

    test::typeText(history, QStringLiteral(" and more"));
    // The history editor is edited first, so the reset has a real change to undo in both the
    // settings and the editor.
    rig.find<QPushButton>("advanced.resetHistory")->click();
    EXPECT_EQ(rig.model.settings().historyTweetTemplate, TweetDraft::historyTemplate);
    EXPECT_EQ(history->toPlainText().toStdString(), TweetDraft::historyTemplate);
    EXPECT_EQ(rig.model.settings().tweetTemplate, "{name}!") << "the live template is left alone";

    // Resetting the live template restores TweetDraft::defaultTemplate in the editor, just as the
    // history reset did.
    rig.find<QPushButton>("advanced.resetLive")->click();
    EXPECT_EQ(live->toPlainText().toStdString(), TweetDraft::defaultTemplate);
}

}  // namespace
}  // namespace telvane
