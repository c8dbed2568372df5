/*
 * Tests the Channels pane on a ChannelsFixture whose controller records each edit as a string,
 * read through calls(), which first delivers posted events. The cases check that every control
 * hands exactly its own edit on and that nothing is sent without a controller. They also check
 * what the group picker, the name field and the rows show, how the shown group moves when a group
 * is added or deleted, when a rename is sent or skipped, and how a republished group list or
 * roster reaches the open pane.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "ChannelsFixture.h"

namespace telvane {
namespace {

using test::ChannelsFixture;
using Calls = std::vector<std::string>;

// Item texts in order, so a whole picker can be compared at once.
QStringList pickerItems(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
}

// Each case builds its own fixture shown on webcams and expects the full list of calls, so a stray
// extra edit fails the case.
TEST(ChannelsPane, EachControlHandsItsEditToTheController) {
    const struct {
        const char* name;
        std::function<void(ChannelsFixture&)> act;
        Calls expected;
    } cases[] = {
        {"rename with Return",
         [](ChannelsFixture& f) {
             auto* name = f.find<QLineEdit>("channels.name");
             name->setFocus();
             // A rename is handed on untrimmed: the spaces around "Cams" reach the call as typed.
             name->setText(QStringLiteral("  Cams "));
             test::pressKey(name, Qt::Key_Return);
         },
         {"renameGroup webcams   Cams "}},
        {"rename, then another group chosen",
         [](ChannelsFixture& f) {
             auto* name = f.find<QLineEdit>("channels.name");
             name->setFocus();
             name->setText(QStringLiteral("Cams"));
             // The focus leaves before the other group is chosen, so the typed name is committed
             // to webcams, the group it was typed for, not to live.
             name->clearFocus();  // the menu takes the focus first
             ChannelsFixture::choose(f.find<QComboBox>("channels.group"), QStringLiteral("live"));
         },
         {"renameGroup webcams Cams"}},
        {"mode",
         [](ChannelsFixture& f) { ChannelsFixture::choose(f.find<QComboBox>("channels.mode"), 3); },
         {"setGroupMode webcams shorts"}},
        {"alerts",
         [](ChannelsFixture& f) { f.find<QCheckBox>("channels.alerts")->click(); },
         {"setGroupAlerts webcams true"}},
        {"delete, confirmed",
         [](ChannelsFixture& f) {
             f.find<QToolButton>("channels.deleteGroup")->click();
             f.inDelete<QPushButton>("channels.deleteConfirm")->click();
         },
         {"deleteGroup webcams"}},
        {"delete, cancelled",
         [](ChannelsFixture& f) {
             f.find<QToolButton>("channels.deleteGroup")->click();
             f.inDelete<QPushButton>("channels.deleteCancel")->click();
         },
         {}},
        {"delete, Escape",
         [](ChannelsFixture& f) {
             f.find<QToolButton>("channels.deleteGroup")->click();
             test::pressKey(f.pane->deleteConfirmation(), Qt::Key_Escape);
             // Escape closes the confirmation and sends nothing.
             EXPECT_FALSE(f.pane->deleteConfirmation()->isVisible());
         },
         {}},
        {"add",
         [](ChannelsFixture& f) {
             f.find<QToolButton>("channels.addGroup")->click();
             // Unlike a rename, a new group's name is trimmed: "  Late night " arrives as "Late
             // night".
             test::typeText(f.inAdd<QLineEdit>("channels.newGroupName"), QStringLiteral("  Late night "));
             f.inAdd<QPushButton>("channels.addConfirm")->click();
         },
         {"addGroup Late night"}},
        {"add with Return",
         [](ChannelsFixture& f) {
             f.find<QToolButton>("channels.addGroup")->click();
             auto* field = f.inAdd<QLineEdit>("channels.newGroupName");
             test::typeText(field, QStringLiteral("News"));
             test::pressKey(field, Qt::Key_Return);
         },
         {"addGroup News"}},
        {"move a channel",
         [](ChannelsFixture& f) { f.rowItem("skycam", "channels.moveTo.live")->trigger(); },
         {"setGroup skycam live"}},
        {"file its episodes",
         [](ChannelsFixture& f) { f.rowItem("skycam", "channels.episodesIn.episodes")->trigger(); },
         {"setEpisodesGroup skycam episodes"}},
        {"file them nowhere",
         [](ChannelsFixture& f) { f.rowItem("skycam", "channels.episodesIn.nowhere")->trigger(); },
         {"setEpisodesGroup skycam -"}},
        {"hide",
         [](ChannelsFixture& f) { f.rowItem("skycam", "channels.hiddenToggle")->trigger(); },
         {"setHidden skycam true"}},
        {"import",
         [](ChannelsFixture& f) { f.find<QPushButton>("channels.import")->click(); },
         {"showSubscriptionImport"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChannelsFixture f("webcams");
        c.act(f);
        EXPECT_EQ(f.calls(), c.expected);
    }
}

TEST(ChannelsPane, WithoutAControllerEditsDoNothingButTheSelectionMoves) {
    ChannelsFixture f("webcams");
    // Clearing the actions drops the controller from the model; the fixture still holds the
    // recorder, so its list stays readable.
    f.model.setActions({});
    f.rowItem("skycam", "channels.hiddenToggle")->trigger();
    f.find<QPushButton>("channels.import")->click();
    f.find<QToolButton>("channels.deleteGroup")->click();
    f.inDelete<QPushButton>("channels.deleteConfirm")->click();
    EXPECT_TRUE(f.calls().empty());
    // Even without a controller, the pane moves off the group it meant to delete and shows its
    // neighbour, episodes.
    EXPECT_EQ(f.shownId(), "episodes");
}

// With no first group asked for, the pane opens on Live, since today's history bucket isn't
// listed. The counts are the channels whose group it is: NASA's episodes filed in Episodes don't
// count there, and the lone channel, whose group is gone, counts under Idle. One channel is
// singular, and only Live, with its alerts on, gets an icon.
TEST(ChannelsPane, OpensOnTheFirstListedGroupWithCountsAndBells) {
    ChannelsFixture f;
    EXPECT_EQ(f.shownId(), "live");
    auto* picker = f.find<QComboBox>("channels.group");
    EXPECT_EQ(pickerItems(picker),
              (QStringList{QStringLiteral("Live \u2014 1 channel"), QStringLiteral("Webcams \u2014 2 channels"),
                           QStringLiteral("Episodes \u2014 0 channels"), QStringLiteral("Idle \u2014 1 channel")}));
    EXPECT_FALSE(picker->itemIcon(0).isNull());  // alerts on
    EXPECT_TRUE(picker->itemIcon(1).isNull());
    EXPECT_EQ(f.find<QLineEdit>("channels.name")->text(), QStringLiteral("Live"));
    EXPECT_NE(f.row("nasa"), nullptr);
    // Only the shown group's channels get rows.
    EXPECT_EQ(f.row("harbourcam"), nullptr);
}

TEST(ChannelsPane, IdleHasNoModeOrAlertsAndCannotBeDeleted) {
    // Idle hides the mode and alerts controls and can't be deleted, but its name can still be
    // changed.
    ChannelsFixture f("idle");
    auto* remove = f.find<QToolButton>("channels.deleteGroup");
    EXPECT_FALSE(f.find<QComboBox>("channels.mode")->isVisibleTo(f.pane.get()));
    EXPECT_FALSE(f.find<QCheckBox>("channels.alerts")->isVisibleTo(f.pane.get()));
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_EQ(remove->toolTip(), QStringLiteral("Idle can\u2019t be deleted"));
    // The channel whose group is gone is listed here.
    EXPECT_NE(f.row("lone"), nullptr);
    // Its name can still change.
    auto* name = f.find<QLineEdit>("channels.name");
    name->setText(QStringLiteral("Parked"));
    test::pressKey(name, Qt::Key_Return);
    EXPECT_EQ(f.calls(), Calls{"renameGroup idle Parked"});

    // A second fixture on webcams shows the same controls present and deletion allowed.
    ChannelsFixture webcams("webcams");
    EXPECT_TRUE(webcams.find<QComboBox>("channels.mode")->isVisibleTo(webcams.pane.get()));
    EXPECT_TRUE(webcams.find<QToolButton>("channels.deleteGroup")->isEnabled());
    EXPECT_EQ(webcams.find<QToolButton>("channels.deleteGroup")->toolTip(), QStringLiteral("Delete this group"));
}

// An empty or blank name sends nothing and puts the current label back. A name that only differs
// by surrounding spaces counts as unchanged, so it sends nothing too, but the field keeps what was
// typed.
TEST(ChannelsPane, ABlankOrUnchangedNameSavesNothing) {
    const struct {
        const char* typed;
        const char* fieldAfter;
    } cases[] = {{"", "Webcams"}, {"   ", "Webcams"}, {"  Webcams  ", "  Webcams  "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ChannelsFixture f("webcams");
        auto* name = f.find<QLineEdit>("channels.name");
        name->setText(QString::fromUtf8(c.typed));
        test::pressKey(name, Qt::Key_Return);
        EXPECT_TRUE(f.calls().empty());
        EXPECT_EQ(name->text(), QString::fromUtf8(c.fieldAfter));
    }
}

// Return sends the rename once; leaving the field and choosing another group doesn't send it
// again, and the field shows the new group's label.
TEST(ChannelsPane, ANameIsHandedOnOnceAndTheFieldFollowsTheModel) {
    ChannelsFixture f("webcams");
    auto* name = f.find<QLineEdit>("channels.name");
    name->setFocus();
    name->setText(QStringLiteral("Cams"));
    test::pressKey(name, Qt::Key_Return);
    name->clearFocus();
    ChannelsFixture::choose(f.find<QComboBox>("channels.group"), QStringLiteral("live"));
    EXPECT_EQ(f.calls(), Calls{"renameGroup webcams Cams"});
    EXPECT_EQ(name->text(), QStringLiteral("Live"));

    // A label published while the field is being typed in leaves the typing alone.
    name->setFocus();
    name->setText(QStringLiteral("Stre"));
    auto groups = test::fixtureGroups();
    groups[1].label = "Streams";
    f.model.setGroups(groups);
    EXPECT_EQ(name->text(), QStringLiteral("Stre"));
    name->clearFocus();
    groups[1].label = "On air";
    f.model.setGroups(groups);
    EXPECT_EQ(name->text(), QStringLiteral("On air"));
}

// Confirm stays disabled while the name is blank, and Return on a blank name sends nothing and
// leaves the panel open.
TEST(ChannelsPane, ANewGroupIsShownOnceListed) {
    ChannelsFixture f("webcams");
    f.find<QToolButton>("channels.addGroup")->click();
    auto* confirm = f.inAdd<QPushButton>("channels.addConfirm");
    auto* field = f.inAdd<QLineEdit>("channels.newGroupName");
    EXPECT_FALSE(confirm->isEnabled());
    test::typeText(field, QStringLiteral("   "));
    EXPECT_FALSE(confirm->isEnabled());
    test::pressKey(field, Qt::Key_Return);
    EXPECT_TRUE(f.calls().empty());
    EXPECT_TRUE(f.pane->addPanel()->isVisible());  // a blank name cannot be added

    field->setText(QStringLiteral("News"));
    EXPECT_TRUE(confirm->isEnabled());
    confirm->click();
    EXPECT_FALSE(f.pane->addPanel()->isVisible());
    // After confirming, the pane keeps showing webcams until a publish lists a group with the new
    // name.
    EXPECT_EQ(f.shownId(), "webcams");

    // An unrelated publish keeps waiting; two groups labelled News: the later one.
    auto groups = test::fixtureGroups();
    f.model.setGroups(groups);
    EXPECT_EQ(f.shownId(), "webcams");
    // news lands at index 2 and news-2 at index 4, so news-2 is the later of the two Newses in
    // list order and is the one shown.
    groups.insert(groups.begin() + 2, test::fixtureGroup("news", "News"));
    groups.insert(groups.begin() + 4, test::fixtureGroup("news-2", "News"));
    f.model.setGroups(groups);
    EXPECT_EQ(f.shownId(), "news-2");
    EXPECT_EQ(f.find<QLineEdit>("channels.name")->text(), QStringLiteral("News"));
}

// On confirming, the neighbour shows at once, without waiting for the model: webcams goes to
// episodes and episodes to idle. The message counts the channels that will move and names the
// group they move to. The name typed but never saved is dropped, so only deleteGroup is recorded.
TEST(ChannelsPane, DeletingShowsTheNeighbourAtOnce) {
    const struct {
        const char* deleted;
        const char* message;
        const char* next;
    } cases[] = {
        {"webcams", "Delete \u201cWebcams\u201d? Its 2 channels move to Live.", "episodes"},
        {"episodes", "Delete \u201cEpisodes\u201d? It has no channels.", "idle"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deleted);
        ChannelsFixture f(c.deleted);
        auto* name = f.find<QLineEdit>("channels.name");
        name->setText(QStringLiteral("typed, never saved"));
        f.find<QToolButton>("channels.deleteGroup")->click();
        ASSERT_TRUE(f.pane->deleteConfirmation()->isVisible());
        EXPECT_EQ(f.inDelete<QLabel>("channels.deleteMessage")->text(), QString::fromUtf8(c.message));
        f.inDelete<QPushButton>("channels.deleteConfirm")->click();
        EXPECT_FALSE(f.pane->deleteConfirmation()->isVisible());
        EXPECT_EQ(f.shownId(), c.next);
        EXPECT_EQ(f.calls(), Calls{std::string("deleteGroup ") + c.deleted});
    }

    // The last listed group that can go, with Idle elsewhere: the one before it.
    const std::vector<ChannelGroup> idleFirst = {ChannelGroup::idle(), test::fixtureGroup("live", "Live"),
                                                 test::fixtureGroup("webcams", "Webcams")};
    // Here webcams is the last listed group and Idle stands first, so no deletable group follows
    // it and the pane falls back to the one before, live.
    ChannelsFixture last("webcams", idleFirst);
    last.find<QToolButton>("channels.deleteGroup")->click();
    last.inDelete<QPushButton>("channels.deleteConfirm")->click();
    EXPECT_EQ(last.shownId(), "live");
}

TEST(ChannelsPane, EmptyGroupsSayWhy) {
    // Episodes holds no channels of its own, so its empty text points to the row menu.
    ChannelsFixture f("episodes");
    EXPECT_EQ(f.find<QLabel>("channels.empty")->text(),
              QStringLiteral("No channels in this group; move one here from its \u22ef menu."));
    // With no channels followed at all, the empty text says so instead.
    ChannelsFixture none("live", test::fixtureGroups(), {});
    EXPECT_EQ(none.find<QLabel>("channels.empty")->text(),
              QStringLiteral("No channels followed yet \u2014 add one from the tray."));
    // Groups only from the history bucket: an empty form.
    ChannelsFixture bare(std::nullopt, {ChannelGroup::today()}, {});
    EXPECT_EQ(bare.shownId(), "none");
    EXPECT_FALSE(bare.find<QComboBox>("channels.group")->isVisibleTo(bare.pane.get()));
}

// Checked actions get a leading "*", so which item is marked is compared along with the texts.
std::vector<std::string> menuItems(const QMenu* menu) {
    std::vector<std::string> items;
    for (const QAction* action : menu->actions()) {
        items.push_back((action->isChecked() ? "*" : "") + action->text().toStdString());
    }
    return items;
}

// The tooltip joins the title, the handle and where the episodes are filed. Move-to lists every
// listed group except Idle, with the current one marked; Idle appears only for a row shown under
// Idle. The episodes menu offers Nowhere and Episodes, the one group whose mode isn't live
// streams.
TEST(ChannelsPane, ARowsTextsAndMenus) {
    ChannelsFixture f("live");
    ChannelSettingsRow* nasa = f.row("nasa");
    ASSERT_NE(nasa, nullptr);
    EXPECT_EQ(nasa->toolTip(), QStringLiteral("NASA \u00b7 @nasa \u00b7 Episodes also in Episodes"));
    EXPECT_EQ(nasa->menuButton()->accessibleName(), QStringLiteral("More for NASA"));
    const QMenu* menu = nasa->menuButton()->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menuItems(menu->findChild<QMenu*>(QStringLiteral("channels.moveTo"))),
              (std::vector<std::string>{"*Live", "Webcams", "Episodes"}));
    EXPECT_EQ(menuItems(menu->findChild<QMenu*>(QStringLiteral("channels.episodesIn"))),
              (std::vector<std::string>{"Nowhere", "*Episodes"}));
    EXPECT_EQ(f.rowItem("nasa", "channels.hiddenToggle")->text(), QStringLiteral("Hide from the Tray"));

    // Shown under Idle: Idle is offered, and marked.
    ChannelsFixture idle("idle");
    const QMenu* lone = idle.row("lone")->menuButton()->menu();
    EXPECT_EQ(menuItems(lone->findChild<QMenu*>(QStringLiteral("channels.moveTo"))),
              (std::vector<std::string>{"Live", "Webcams", "Episodes", "*Idle"}));

    // Every other group watches live streams: no filing menu.
    ChannelsFixture allLive(
        "live", {test::fixtureGroup("live", "Live"), test::fixtureGroup("news", "News"), ChannelGroup::idle()});
    EXPECT_EQ(allLive.row("nasa")->menuButton()->menu()->findChild<QMenu*>(QStringLiteral("channels.episodesIn")),
              nullptr);
}

TEST(ChannelsPane, RowsFollowTheRepublishedRoster) {
    ChannelsFixture f("webcams");
    auto roster = test::fixtureRoster();
    // Hiding skycam and moving harbourcam out of webcams, then republishing, must update the open
    // pane.
    roster[2].hidden = true;     // skycam
    roster[1].groupId = "live";  // harbourcam moved away
    f.model.setRoster(roster);
    EXPECT_EQ(f.row("harbourcam"), nullptr);
    ASSERT_NE(f.row("skycam"), nullptr);
    // skycam has no title, so its tooltip starts at the handle.
    EXPECT_EQ(f.row("skycam")->toolTip(), QStringLiteral("@skycam \u00b7 Hidden from the tray"));
    EXPECT_EQ(f.rowItem("skycam", "channels.hiddenToggle")->text(), QStringLiteral("Show in the Tray"));
    f.rowItem("skycam", "channels.hiddenToggle")->trigger();
    EXPECT_EQ(f.calls(), Calls{"setHidden skycam false"});
    // Webcams' count in the picker drops to one channel, written singular.
    EXPECT_EQ(f.find<QComboBox>("channels.group")->itemText(1), QStringLiteral("Webcams \u2014 1 channel"));
}

TEST(ChannelsPane, TheModeHelpFollowsTheRepublishedGroup) {
    ChannelsFixture f("webcams");
    auto* mode = f.find<QComboBox>("channels.mode");
    // The mode picker starts on the group's mode and follows the republished one, and so does its
    // help tooltip.
    EXPECT_EQ(mode->currentText(), QStringLiteral("Live streams"));
    auto groups = test::fixtureGroups();
    groups[2].mode = GroupMode::shorts;
    f.model.setGroups(groups);
    EXPECT_EQ(mode->currentText(), QStringLiteral("Shorts"));
    EXPECT_EQ(mode->toolTip(),
              QStringLiteral("Watches a channel's Shorts and plays the ones you haven't seen, one after another, in a "
                             "tall window."));
}

TEST(ChannelsPane, TheWindowShowsIt) {
    test::SettingsRig rig;
    rig.model.setGroups(test::fixtureGroups());
    rig.open(SettingsPane::channels);
    // The window hosts a ChannelsPane for this pane and takes its title from it.
    EXPECT_NE(dynamic_cast<ChannelsPane*>(rig.window->paneView(SettingsPane::channels)), nullptr);
    EXPECT_EQ(rig.window->windowTitle(), QStringLiteral("Channels"));
}

}  // namespace
}  // namespace telvane
