/*
 * Tests the Saves settings pane both on its own, through SavesRig with saving on or off, and
 * inside the settings window. SavesRig builds the pane over the rig's model and shows it at 600 by
 * 700 so its controls are laid out; control() searches only within that pane. Edit cases seed the
 * starting settings, act on one control, check the written field, and require that every recorded
 * call is settingsChanged. The other tests check which controls exist in each mode, the
 * fresh-install values, the two buttons' actions, and the status once the model reports the tool
 * found.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "SettingsRig.h"
#include "TelvaneCore/Saves/YtDlp.h"
#include "TelvaneUI/Settings/SavesPane.h"

namespace telvane {
namespace {

using test::SettingsRig;

// The pane on its own, with saving on or off, over the rig's model.
struct SavesRig : SettingsRig {
    // Owned by the rig, so the pane is destroyed with it.
    std::unique_ptr<SavesPane> pane;
    explicit SavesRig(bool saving) {
        pane = std::make_unique<SavesPane>(model, nullptr, saving);
        pane->resize(600, 700);
        pane->show();
    }
    template <class Widget>
    Widget* control(const char* name) const {
        return pane->findChild<Widget*>(QString::fromLatin1(name));
    }
};

TEST(SavesPane, EachControlWritesItsField) {
    struct Case {
        const char* name;
        bool saving;
        // Edits the starting settings before they are pushed into the model; none leaves them as
        // they are.
        std::function<void(AppSettings&)> before;
        std::function<void(SavesRig&)> act;
        std::function<bool(const AppSettings&)> wrote;
    };
    const auto none = [](AppSettings&) {};
    // Selects the folder field's whole text first so the typed text replaces it and is not
    // appended.
    const auto type = [](const char* text) {
        return [text](SavesRig& rig) {
            auto* field = rig.control<QLineEdit>("saves.folder");
            field->setFocus();
            field->selectAll();
            test::typeText(field, QString::fromUtf8(text));
        };
    };
    const Case cases[] = {
        {"a folder with its spaces", false, none, type(" /home/u/Clips "),
         [](const AppSettings& s) { return s.downloadsPath == " /home/u/Clips "; }},
        {"blanks clear the folder", false, [](AppSettings& s) { s.downloadsPath = "/home/u/Clips"; }, type("   "),
         [](const AppSettings& s) { return !s.downloadsPath.has_value(); }},
        {"prefer off", false, none, [](SavesRig& rig) { rig.control<QCheckBox>("saves.prefers")->click(); },
         [](const AppSettings& s) { return !s.prefersDownloadedCopies; }},
        {"a day more", false, none, [](SavesRig& rig) { rig.control<QSpinBox>("saves.retention")->stepUp(); },
         [](const AppSettings& s) { return s.saveRetentionDays == 8; }},
        {"down to never", false, [](AppSettings& s) { s.saveRetentionDays = 1; },
         [](SavesRig& rig) {
             auto* stepper = rig.control<QSpinBox>("saves.retention");
             // From 1, two steps down are expected to end at 0, so the stepper must stop at 0 and
             // not go below it.
             stepper->stepDown();
             stepper->stepDown();
         },
         [](const AppSettings& s) { return s.saveRetentionDays == 0; }},
        {"cookies from chromium", true, none,
         [](SavesRig& rig) {
             auto* picker = rig.control<QComboBox>("saves.cookies");
             // Index 3 is expected to be chromium and index 0 None, so the picker's item order is
             // pinned here.
             picker->setCurrentIndex(3);
             emit picker->activated(3);
         },
         [](const AppSettings& s) { return s.ytDlpCookiesBrowser == "chromium"; }},
        {"cookies back to none", true, [](AppSettings& s) { s.ytDlpCookiesBrowser = "edge"; },
         [](SavesRig& rig) {
             auto* picker = rig.control<QComboBox>("saves.cookies");
             picker->setCurrentIndex(0);
             emit picker->activated(0);
         },
         [](const AppSettings& s) { return !s.ytDlpCookiesBrowser.has_value(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SavesRig rig(c.saving);
        AppSettings start = rig.model.settings();
        c.before(start);
        rig.model.setSettings(start);
        c.act(rig);
        EXPECT_TRUE(c.wrote(rig.model.settings()));
        // Typing can write more than once, so only the kind of each call is checked, not how many
        // there are.
        EXPECT_FALSE(rig.actions->calls.empty());
        for (const auto& call : rig.actions->calls) EXPECT_EQ(call, "settingsChanged");
    }
}

// With saving off, nothing that only a save uses is there; what works on
// the saved files is.
TEST(SavesPane, SaveOnlyPartsShowOnlyWhileSavingIsOn) {
    for (const bool saving : {false, true}) {
        SCOPED_TRACE(saving);
        SavesRig rig(saving);
        // The status label and the cookies picker exist only while saving is on.
        EXPECT_EQ(rig.control<QLabel>("saves.status") != nullptr, saving);
        EXPECT_EQ(rig.control<QComboBox>("saves.cookies") != nullptr, saving);
        const QList<QLabel*> labels = rig.pane->findChildren<QLabel*>();
        // The text about saving on a card shows only while saving is on.
        const bool mentionsSaving = std::ranges::any_of(
            labels, [](const QLabel* label) { return label->text().startsWith(QStringLiteral("Save on a card")); });
        EXPECT_EQ(mentionsSaving, saving);
        // These controls work on files already saved, so they are present in both modes.
        for (const char* name :
             {"saves.folder", "saves.prefers", "saves.retention", "saves.showSaved", "saves.reveal"}) {
            EXPECT_NE(rig.pane->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
        }
    }
}

TEST(SavesPane, FreshInstallAndTheButtons) {
    SavesRig rig(true);
    // With nothing reported yet, the status tooltip is the tool-missing text.
    EXPECT_EQ(rig.control<QLabel>("saves.status")->toolTip().toStdString(), YtDlp::missingStatus);
    EXPECT_TRUE(rig.control<QLineEdit>("saves.folder")->text().isEmpty());
    // An empty folder field shows a default folder ending in /Telvane as its placeholder.
    EXPECT_TRUE(rig.control<QLineEdit>("saves.folder")->placeholderText().endsWith(QStringLiteral("/Telvane")));
    EXPECT_TRUE(rig.control<QCheckBox>("saves.prefers")->isChecked());
    EXPECT_EQ(rig.control<QComboBox>("saves.cookies")->currentText(), QStringLiteral("None"));
    EXPECT_EQ(rig.control<QSpinBox>("saves.retention")->text(), QStringLiteral("7 days"));
    EXPECT_EQ(rig.control<QSpinBox>("saves.retention")->maximum(), 365);

    rig.control<QPushButton>("saves.reveal")->click();
    rig.control<QPushButton>("saves.showSaved")->click();
    // The calls are recorded in click order.
    EXPECT_EQ(rig.actions->calls, (std::vector<std::string>{"revealDownloadsFolder", "showSavedVideos"}));

    // The tool found: a green dot and its status.
    rig.model.setYtDlpAvailable(true);
    rig.model.setYtDlpStatus("yt-dlp 2026.09.01");
    EXPECT_EQ(rig.control<QLabel>("saves.status")->text(), QStringLiteral("yt-dlp 2026.09.01"));
    EXPECT_EQ(rig.control<QLabel>("saves.statusDot")->palette().color(QPalette::WindowText),
              QColor::fromRgbF(0.44f, 0.85f, 0.50f));
}

// The settings window opens the pane as the build has it: saving off.
TEST(SavesPane, TheWindowShowsThePaneWithSavingOff) {
    SettingsRig rig;
    auto& window = rig.open(SettingsPane::saves);
    // The window is activated and events are run so that any focus change lands before the pane is
    // checked.
    window.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(window.shownPane(), SettingsPane::saves) << "the sidebar taking the focus picks no row";
    EXPECT_NE(rig.find<QCheckBox>("saves.prefers"), nullptr);
    // The window builds the pane with saving off, so the cookies picker and the status label are
    // absent.
    EXPECT_EQ(rig.find<QComboBox>("saves.cookies"), nullptr);
    EXPECT_EQ(rig.find<QLabel>("saves.status"), nullptr);
}

}  // namespace
}  // namespace telvane
