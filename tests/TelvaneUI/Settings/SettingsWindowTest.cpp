/*
 * Checks how the settings window chooses and remembers its pane, the sidebar's rows, Escape
 * handling and the window's size limits. The rules checked are these. A pending request beats the
 * remembered pane, which beats the channels pane. The request is used up once the window shows it.
 * The pane shown on opening is not written as the user's choice, but later switches are. Saves is
 * written when shown but is never reopened. Escape first takes focus off an editor and only a
 * second Escape closes the window through the recorded actions.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPlainTextEdit>

#include "SettingsRig.h"
#include "TelvaneUI/Settings/SettingsPaneView.h"
#include "TelvaneUI/Support/SymbolIcons.h"

namespace telvane {
namespace {

using test::SettingsRig;

// The sidebar row showing as selected, by its title; "" with none.
QString selectedRow(const SettingsRig& rig) {
    // Looked up by object name; the sidebar is expected to exist once the window is open.
    const auto* sidebar = rig.find<QListWidget>("settings.sidebar");
    const QListWidgetItem* item = sidebar->currentItem();
    return item == nullptr ? QString() : item->text();
}

TEST(SettingsWindow, OpensOnThePaneItIsAskedForOrRemembers) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        std::optional<SettingsPane> requested;
        SettingsPane expected;
    };
    const Case cases[] = {
        {"first opening ever", std::nullopt, std::nullopt, SettingsPane::channels},
        {"remembered", "advanced", std::nullopt, SettingsPane::advanced},
        {"a request beats the remembered pane", "advanced", SettingsPane::alerts, SettingsPane::alerts},
        {"saves is not remembered", "saves", std::nullopt, SettingsPane::channels},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsRig rig;
        if (c.stored) rig.actions->defaults.setString(SettingsWindow::lastPaneKey, *c.stored);
        rig.model.setRequestedSettingsPane(c.requested);
        auto& window = rig.open();
        EXPECT_EQ(window.shownPane(), c.expected);
        EXPECT_EQ(window.windowTitle().toStdString(), c.expected.title());
        EXPECT_EQ(selectedRow(rig).toStdString(), c.expected.title());
        EXPECT_EQ(rig.model.requestedSettingsPane(), std::nullopt) << "the request is used up";
        // The stored value is unchanged (or still absent), so opening alone writes nothing.
        EXPECT_EQ(rig.lastPane(), c.stored) << "the first pane is not the user's choice";
    }
}

TEST(SettingsWindow, RequestsWhileOpenAndTheSidebarChooseThePane) {
    SettingsRig rig;
    auto& window = rig.open();

    // A request while the window is open switches at once and is written as the last pane.
    rig.model.setRequestedSettingsPane(SettingsPane::saves);
    EXPECT_EQ(window.shownPane(), SettingsPane::saves);
    // Saves has no sidebar row, so no row is selected.
    EXPECT_EQ(selectedRow(rig), QString()) << "saves has no sidebar row";
    EXPECT_EQ(rig.lastPane(), "saves");
    EXPECT_EQ(rig.model.requestedSettingsPane(), std::nullopt);

    // A null request is a no-op and not a switch back.
    rig.model.setRequestedSettingsPane(std::nullopt);
    EXPECT_EQ(window.shownPane(), SettingsPane::saves) << "no request leaves the pane alone";

    auto* sidebar = rig.find<QListWidget>("settings.sidebar");
    const auto rows = sidebar->findItems(QStringLiteral("Advanced"), Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    // Setting the current item takes the same path as a click. It switches the pane, retitles the
    // window and writes "advanced".
    sidebar->setCurrentItem(rows.front());
    EXPECT_EQ(window.shownPane(), SettingsPane::advanced);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Advanced"));
    EXPECT_EQ(rig.lastPane(), "advanced");

    // Reopened without a request: "saves" was written, but is never reopened.
    rig.actions->defaults.setString(SettingsWindow::lastPaneKey, "saves");
    // open() replaces the rig's window, so the earlier window is destroyed and a fresh one reads
    // the stored "saves".
    EXPECT_EQ(rig.open().shownPane(), SettingsPane::channels);
}

TEST(SettingsWindow, SidebarSectionHeadersCannotBeChosen) {
    SettingsRig rig;
    rig.open();
    const auto* sidebar = rig.find<QListWidget>("settings.sidebar");
    QStringList chosen, headers;
    // Items are split by whether they can be selected. Pane rows can be, section headers cannot,
    // and an empty header still counts.
    for (int i = 0; i < sidebar->count(); ++i) {
        const QListWidgetItem* item = sidebar->item(i);
        (item->flags().testFlag(Qt::ItemIsSelectable) ? chosen : headers).push_back(item->text());
    }
    EXPECT_EQ(chosen,
              (QStringList{"Channels", "Account", "Alerts", "Player", "Appearance", "Plugins", "Advanced", "About"}));
    EXPECT_EQ(headers, (QStringList{"Get started", "Everyday", "Look", ""}));
    // Each pane's symbol must resolve to an icon resource, including panes without a sidebar row
    // such as saves.
    for (const SettingsPane pane : allCases<SettingsPane>()) {
        EXPECT_FALSE(SymbolIcons::resourcePath(pane.symbol()).isEmpty()) << pane.id();
    }
}

TEST(SettingsWindow, EscapeEndsAnEditFirstAndClosesSecond) {
    SettingsRig rig;
    auto& window = rig.open(SettingsPane::advanced);
    // Made the active window before focus is given, so the editor can hold focus as it would in
    // use.
    QApplication::setActiveWindow(&window);
    auto* editor = rig.find<QPlainTextEdit>("advanced.liveTemplate");
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    ASSERT_EQ(window.focusWidget(), editor);

    // The first Escape goes to the editor and only ends the edit. No action is recorded, so the
    // window stays.
    test::pressKey(editor, Qt::Key_Escape);
    EXPECT_NE(window.focusWidget(), editor);
    EXPECT_TRUE(rig.actions->calls.empty()) << "the window stays";

    // The second Escape, sent to the window, asks the controller to close it.
    test::pressKey(&window, Qt::Key_Escape);
    EXPECT_EQ(rig.actions->calls, std::vector<std::string>{"closeSettingsWindow"});
}

TEST(SettingsWindow, SizeLimits) {
    SettingsRig rig;
    auto& window = rig.open();
    EXPECT_EQ(window.size(), QSize(760, 560));
    // The minimum size is smaller than the opening size, so the user can shrink the window by 80
    // pixels each way.
    EXPECT_EQ(window.minimumSize(), QSize(680, 480));
}

}  // namespace
}  // namespace telvane
