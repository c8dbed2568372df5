// The tidy and dense pieces of the panel driven as a user would: the
// click-or-drag section header, the footers, and the dense card's counter,
// hover buttons and offline rows.
#include <gtest/gtest.h>

#include <QMouseEvent>

#include "PanelRig.h"

using namespace telvane;
using namespace telvane::test;
using telvane::testing::kT0;
using telvane::testing::live;

namespace {

// A channel with three concurrent streams, its own snapshot first.
ChannelStatus cardLayoutsThreeStreams() {
    // Start offsets 900, 600 and 60 before kT0, all from the same channel, so the card has three
    // streams to page through.
    const std::vector<LiveSnapshot> streams{live("golf", "golfVid001", kT0 - 900),
                                            live("golf", "golfVid002", kT0 - 600),
                                            live("golf", "golfVid003", kT0 - 60)};
    FollowedChannel followed("golf", telvane::testing::channelIdOf("golf"), "golf Channel", 0, "live");
    // The first stream doubles as the row's own snapshot, with its watch address, so the counter
    // starts at 1/3.
    return ChannelStatus(followed, streams[0], StreamPhase::live, 60, "https://www.youtube.com/watch?v=golfVid001",
                         streams);
}

// A live section holding the three-stream golf card and an offline charlie card, the music
// section, and an idle section whose header may not be dragged.
MenuModel cardLayoutsMenu() {
    return panelMenu(
        {panelSection("live", "Live", {cardLayoutsThreeStreams(), panelRow("charlie", StreamPhase::offline)}),
         musicSection(), panelSection("idle", "Idle", {panelRow("delta", StreamPhase::offline, "idle")})});
}

// The pointer resting over a point, no button held.
void cardLayoutsHover(PanelRig& rig, QPointF at) {
    // sendEvent delivers the move synchronously; settle then lets QML react, so hover-only items
    // exist before the caller looks.
    QMouseEvent event(QEvent::MouseMove, at, rig.view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rig.view, &event);
    PanelInput::settle();
}

}  // namespace

// In both layouts, motion under 4 pt between press and release is a click, and opening one section
// folds the others. Reaching 4 pt starts a drag of the group, whose release reorders the groups
// without toggling anything.
TEST(CardLayouts, TheTidyAndDenseHeaderTellsAClickFromADrag) {
    for (const TrayLayout layout : {TrayLayout::tidy, TrayLayout::dense}) {
        SCOPED_TRACE(static_cast<int>(layout));
        PanelRig rig(threeSections(), layout);
        std::vector<std::function<void()>> settles;
        // Deferred steps are collected instead of run, so nothing scheduled moves the panel
        // mid-test; they are run at the end of each pass.
        rig.popover().after = [&](double, std::function<void()> step) { settles.push_back(std::move(step)); };
        EXPECT_EQ(rig.popover().collapsed(), (std::set<std::string>{"music", "ambient"}));

        // Moving 3 pt and back is still a click: the section opens, the others fold.
        const QPointF music = rig.centre("sectionToggle:music");
        rig.press(music);
        rig.move(music + QPointF(3, 0));
        rig.release(music + QPointF(3, 0));
        PanelInput::settle();
        EXPECT_EQ(rig.popover().collapsed(), (std::set<std::string>{"live", "ambient"}));
        EXPECT_FALSE(rig.popover().reordering());

        // 4 pt and on is a drag of the group; its release toggles nothing.
        rig.show();
        const QPointF ambient = rig.centre("sectionToggle:ambient");
        rig.press(ambient);
        // Steps of 12 pt from -4 reach exactly -400 (-4 - 12×33), so the drag threshold is crossed
        // on the first move.
        for (double dy = -4; dy >= -400; dy -= 12) rig.move(ambient + QPointF(0, dy));
        EXPECT_EQ(rig.popover().draggingGroupId(), "ambient");
        rig.release(ambient + QPointF(0, -400));
        PanelInput::settle();
        // Dropping ambient far above the others puts it first; music opened by the click above
        // stays last.
        EXPECT_EQ(rig.calls(), std::vector<std::string>{"setGroupOrder ambient live music"});
        EXPECT_EQ(rig.popover().collapsed(), (std::set<std::string>{"live", "ambient"}));
        for (const auto& step : settles) step();
    }
}

// The idle header never starts a drag. Moving 30 pt away and releasing is neither click nor drag,
// but coming back within 4 pt before the release counts as a click.
TEST(CardLayouts, AHeaderThatMayNotMoveIsOnlyEverClicked) {
    PanelRig rig(cardLayoutsMenu(), TrayLayout::tidy);
    const QPointF idle = rig.centre("sectionToggle:idle");
    const auto before = rig.popover().collapsed();
    rig.press(idle);
    rig.move(idle + QPointF(0, -30));
    EXPECT_TRUE(rig.popover().draggingGroupId().isEmpty());
    rig.release(idle + QPointF(0, -30));
    PanelInput::settle();
    EXPECT_EQ(rig.popover().collapsed(), before) << "moved away: neither click nor drag";
    EXPECT_TRUE(rig.calls().empty());
    // Back within 4 pt before the release: a click.
    rig.press(idle);
    rig.move(idle + QPointF(0, -30));
    rig.move(idle + QPointF(1, 1));
    rig.release(idle + QPointF(1, 1));
    PanelInput::settle();
    EXPECT_NE(rig.popover().collapsed(), before);
}

// Only tidy has a Clear button in the footer. Add channel swaps to Cancel, and the buttons that
// reach the controller must do nothing once its weak pointer has expired.
TEST(CardLayouts, FootersByLayout) {
    struct Case {
        TrayLayout layout;
        bool clears;
    };
    for (const Case c : {Case{TrayLayout::tidy, true}, Case{TrayLayout::dense, false}}) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        PanelRig rig(threeSections(), c.layout);
        const QString within = QStringLiteral("footer");
        EXPECT_EQ(rig.item("button:Clear", within) != nullptr, c.clears);
        rig.click("button:Add channel", within);
        EXPECT_TRUE(rig.popover().adding());
        rig.show();
        EXPECT_EQ(rig.item("button:Add channel", within), nullptr);
        rig.click("button:Cancel", within);
        EXPECT_FALSE(rig.popover().adding());
        rig.click("button:Settings", within);
        rig.click("button:Quit", within);
        std::vector<std::string> expected{"openSettingsWindow", "quitApp"};
        if (c.clears) {
            rig.click("button:Clear", within);
            expected.insert(expected.begin(), "clearAlerts");
        }
        auto calls = rig.calls();
        // Both lists are sorted because only which calls arrived is checked, not their order.
        std::ranges::sort(calls);
        std::ranges::sort(expected);
        EXPECT_EQ(calls, expected);

        // Once the controller has gone, the buttons that reach it do nothing.
        rig.actions->calls.clear();
        rig.model.setActions(std::weak_ptr<AppActions>());
        rig.click("button:Settings", within);
        rig.click("button:Quit", within);
        if (c.clears) rig.click("button:Clear", within);
        EXPECT_TRUE(rig.actions->calls.empty());
        // Cancel was clicked above, so this click turning adding back on proves the panel-local
        // button still works.
        rig.click("button:Add channel", within);
        EXPECT_TRUE(rig.popover().adding()) << "the panel's own button still works";
    }
}

// Each click on the dense pager advances the label and its accessible name; after 3/3 it wraps to
// 1/3. Four entries give three advances plus the wrap.
TEST(CardLayouts, TheDenseCounterStepsThroughTheStreamsAndWraps) {
    PanelRig rig(cardLayoutsMenu(), TrayLayout::dense);
    const QString card = QStringLiteral("card:golf");
    ASSERT_NE(rig.item(card), nullptr);
    const std::vector<std::pair<std::string, std::string>> seen{{"1/3", "Next stream, 1 of 3"},
                                                                {"2/3", "Next stream, 2 of 3"},
                                                                {"3/3", "Next stream, 3 of 3"},
                                                                {"1/3", "Next stream, 1 of 3"}};
    for (const auto& [counter, name] : seen) {
        QQuickItem* item = rig.item(card);
        EXPECT_EQ(item->property("positionLabel").toString().toStdString(), counter);
        EXPECT_EQ(item->property("pagerName").toString().toStdString(), name);
        rig.click("densePagerButton", card);
    }
    // No arrows on the small thumbnail.
    EXPECT_EQ(rig.item("position", card), nullptr);
}

// Dense hover buttons and the card bed appear only while the pointer rests on the card's copy. An
// offline row collapses to zero height with no thumbnail.
TEST(CardLayouts, DenseButtonsShowOnlyUnderThePointerAndOfflineRowsTakeNoRoom) {
    PanelRig rig(cardLayoutsMenu(), TrayLayout::dense);
    const QString card = QStringLiteral("card:golf");
    EXPECT_EQ(rig.item("denseButtons", card), nullptr);
    EXPECT_EQ(rig.item("cardBed", card), nullptr);
    cardLayoutsHover(rig, rig.centre("denseCopy", card));
    ASSERT_NE(rig.item("denseButtons", card), nullptr);
    EXPECT_NE(rig.item("cardBed", card), nullptr);
    rig.click("denseAction:PiP", card);
    // The player opens once the panel has gone.
    EXPECT_EQ(rig.calls(), std::vector<std::string>{"afterTrayDismissed"});
    // Moving the pointer to the panel's corner, off the card, must hide the buttons again.
    cardLayoutsHover(rig, QPointF(2, 2));
    EXPECT_EQ(rig.item("denseButtons", card), nullptr);

    QQuickItem* offline = rig.item("card:charlie");
    ASSERT_NE(offline, nullptr);
    EXPECT_EQ(offline->height(), 0);
    EXPECT_EQ(rig.item("denseThumb", "card:charlie"), nullptr);
}

// For each layout and theme, saves a picture and checks that the golf card lies inside the panel
// and above the footer. In dense, the pager must also sit within the thumbnail.
TEST(CardLayouts, SeveralStreamsPictures) {
    struct Look {
        TrayLayout layout;
        ColorTheme theme;
        const char* name;
    };
    for (const Look look : {Look{TrayLayout::tidy, ColorTheme::ember, "tidy-ember"},
                            Look{TrayLayout::tidy, ColorTheme::paper, "tidy-paper"},
                            Look{TrayLayout::dense, ColorTheme::ember, "dense-ember"},
                            Look{TrayLayout::dense, ColorTheme::paper, "dense-paper"}}) {
        SCOPED_TRACE(look.name);
        PanelRig rig(cardLayoutsMenu(), look.layout, look.theme);
        const QImage picture = rig.picture();
        const auto frame = [&](const QString& name, const QString& within = {}) {
            QQuickItem* item = rig.item(name, within);
            EXPECT_NE(item, nullptr) << name.toStdString();
            return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
        };
        const QRectF panel(0, 0, picture.width(), picture.height());
        const QRectF card = frame("card:golf");
        EXPECT_TRUE(panel.contains(card));
        EXPECT_TRUE(card.bottom() <= frame("footer").top());
        if (look.layout == TrayLayout::dense) {
            EXPECT_TRUE(frame("denseThumb", "card:golf").contains(frame("densePager", "card:golf")));
        }
        EXPECT_TRUE(picture.save(QStringLiteral("%1/layouts-several-streams-%2.png")
                                     .arg(QString::fromUtf8(TELVANE_TEST_OUTPUT), look.name)));
    }
}
