/*
 * Tests the Appearance pane's controls: AppearanceChoice cards for tray layout, PiP bar and colour
 * theme, a dark theme menu, a name style menu and a promo banner checkbox. In each case settings
 * are seeded through the model before the pane opens, so the pane is built from that state; a user
 * action follows, and the test checks the written field and the recorded calls. Other cases check
 * that the clean bar card is disabled but still shows as selected when the file holds it, and that
 * the selection and the dark theme menu's visibility follow settings pushed in later.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>
#include <QComboBox>

#include "SettingsRig.h"
#include "TelvaneUI/Settings/AppearanceChoice.h"

namespace telvane {
namespace {

using test::SettingsRig;

// Picks a menu's entry the way a user's choice arrives.
void pickEntry(QComboBox* menu, const QString& title) {
    const int index = menu->findText(title);
    ASSERT_GE(index, 0) << title.toStdString();
    menu->setCurrentIndex(index);
    // activated is emitted by hand because setCurrentIndex alone never emits it.
    emit menu->activated(index);
}

TEST(AppearancePane, EachControlWritesItsField) {
    // before edits a copy of the starting settings, act performs the user's step, and wrote checks
    // the single field that step should change.
    struct Case {
        const char* name;
        std::function<void(AppSettings&)> before;
        std::function<void(SettingsRig&)> act;
        std::function<bool(const AppSettings&)> wrote;
    };
    const auto none = [](AppSettings&) {};
    // The captured name is a string literal, so the pointer stays valid for as long as the lambda
    // is kept.
    const auto click = [](const char* name) {
        return [name](SettingsRig& rig) { rig.find<AppearanceChoice>(name)->click(); };
    };
    // Two cases first move the settings off the value they test: the bar starts from clean so that
    // the classic click is a real change, and the dark menu case first sets the theme to automatic
    // because the menu is shown only then.
    const Case cases[] = {
        {"dense tray", none, click("appearance.tray.dense"),
         [](const AppSettings& s) { return s.trayLayout == TrayLayout::dense; }},
        {"quiet tray", none, click("appearance.tray.quiet"),
         [](const AppSettings& s) { return s.trayLayout == TrayLayout::quiet; }},
        {"classic bar over a hand-written clean", [](AppSettings& s) { s.pipBar = PipBarStyle::clean; },
         click("appearance.bar.classic"), [](const AppSettings& s) { return s.pipBar == PipBarStyle::classic; }},
        {"automatic theme", none, click("appearance.theme.automatic"),
         [](const AppSettings& s) { return s.colorTheme == ColorTheme::automatic; }},
        {"paper theme", none, click("appearance.theme.paper"),
         [](const AppSettings& s) { return s.colorTheme == ColorTheme::paper; }},
        {"dark theme", [](AppSettings& s) { s.colorTheme = ColorTheme::automatic; },
         [](SettingsRig& rig) { pickEntry(rig.find<QComboBox>("appearance.darkTheme"), QStringLiteral("Midnight")); },
         [](const AppSettings& s) { return s.darkTheme == ColorTheme::midnight; }},
        {"name style", none,
         [](SettingsRig& rig) { pickEntry(rig.find<QComboBox>("appearance-name-style"), QStringLiteral("UPPERCASE")); },
         [](const AppSettings& s) { return s.nameStyle == NameStyle::uppercase; }},
        {"banner", none, [](SettingsRig& rig) { rig.find<QCheckBox>("appearance-promo-banner")->click(); },
         [](const AppSettings& s) { return !s.showsPromoBanner; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsRig rig;
        AppSettings start = rig.model.settings();
        c.before(start);
        // The seeded settings go in before open, so the pane is built from them instead of having
        // to catch up.
        rig.model.setSettings(start);
        rig.open(SettingsPane::appearance);
        c.act(rig);
        EXPECT_TRUE(c.wrote(rig.model.settings()));
        // Exactly one settingsChanged per action, never a repeat.
        EXPECT_EQ(rig.actions->calls, std::vector<std::string>{"settingsChanged"});
    }
}

// Clean is shown but cannot be picked; held in the file, it is the one chosen.
TEST(AppearancePane, TheCleanBarCannotBePicked) {
    // Both held values are tried: clicking clean must change nothing and record nothing, and the
    // card is still shown selected when the file holds clean.
    for (const PipBarStyle held : {PipBarStyle::classic, PipBarStyle::clean}) {
        SCOPED_TRACE(textOf(held));
        SettingsRig rig;
        AppSettings start = rig.model.settings();
        start.pipBar = held;
        rig.model.setSettings(start);
        rig.open(SettingsPane::appearance);
        auto* clean = rig.find<AppearanceChoice>("appearance.bar.clean");
        auto* classic = rig.find<AppearanceChoice>("appearance.bar.classic");
        clean->click();
        EXPECT_EQ(rig.model.settings().pipBar, held);
        EXPECT_TRUE(rig.actions->calls.empty());
        EXPECT_FALSE(clean->isEnabled());
        EXPECT_EQ(clean->isSelected(), held == PipBarStyle::clean);
        EXPECT_EQ(classic->isSelected(), held == PipBarStyle::classic);
        // The accessible value reads "Selected" when clean is held and "Coming soon" otherwise.
        EXPECT_EQ(clean->accessibleValue(), held == PipBarStyle::clean ? "Selected" : "Coming soon");
    }
}

// The selection follows the record, and the Dark Mode menu comes and goes with automatic.
TEST(AppearancePane, SelectionAndTheDarkMenuFollowTheRecord) {
    SettingsRig rig;
    rig.open(SettingsPane::appearance);
    auto* dark = rig.find<QComboBox>("appearance.darkTheme");
    // isVisibleTo asks whether the menu would show within the window, which doesn't depend on the
    // window itself being on screen.
    EXPECT_FALSE(dark->isVisibleTo(rig.window.get()));
    // The defaults are the classic tray and the ember theme.
    EXPECT_TRUE(rig.find<AppearanceChoice>("appearance.tray.classic")->isSelected());
    EXPECT_TRUE(rig.find<AppearanceChoice>("appearance.theme.ember")->isSelected());

    AppSettings next = rig.model.settings();
    next.trayLayout = TrayLayout::tidy;
    next.colorTheme = ColorTheme::automatic;
    next.darkTheme = ColorTheme::slate;
    rig.model.setSettings(next);
    EXPECT_TRUE(dark->isVisibleTo(rig.window.get()));
    EXPECT_EQ(dark->currentText(), QStringLiteral("Slate"));
    // The dark menu offers three entries, with the record's slate shown as "Slate".
    EXPECT_EQ(dark->count(), 3);
    // Of the four layout cards, only tidy is selected.
    for (const char* layout : {"classic", "tidy", "quiet", "dense"}) {
        const auto* card = rig.find<AppearanceChoice>((std::string("appearance.tray.") + layout).c_str());
        EXPECT_EQ(card->isSelected(), std::string(layout) == "tidy") << layout;
    }
    EXPECT_EQ(rig.find<AppearanceChoice>("appearance.theme.automatic")->accessibleValue(), "Selected");
    // An unselected card's accessible value is empty, not "Not selected".
    EXPECT_EQ(rig.find<AppearanceChoice>("appearance.theme.ember")->accessibleValue(), "");

    next.colorTheme = ColorTheme::midnight;
    rig.model.setSettings(next);
    EXPECT_FALSE(dark->isVisibleTo(rig.window.get()));
    // Hiding the menu leaves the stored dark theme alone, so slate comes back the next time
    // automatic is chosen.
    EXPECT_EQ(rig.model.settings().darkTheme, ColorTheme::slate) << "kept while hidden";
}

}  // namespace
}  // namespace telvane
