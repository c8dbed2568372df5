// The panel's frame driven through its QML items offscreen: mouse and key
// events sent to the hosted view reach the popover and the controller.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PanelRig.h"

using namespace telvane;
using namespace telvane::test;

// Each case builds its own rig, so recorded calls and popover state never carry from one button to
// the next; the three removal buttons are reached only after `before` has opened the confirmation.
TEST(PanelFrameInteraction, FooterAndRemovalButtonsReachTheController) {
    // Opens the confirmation for bravo straight through the popover rather than by a click, then
    // settles so QML has built the confirmation before its title is read; a failed ASSERT here
    // returns only from this lambda.
    const auto asked = [](PanelRig& rig) {
        rig.popover().askRemove("bravo");
        rig.settle();
        ASSERT_NE(rig.item("removalConfirmation"), nullptr);
        EXPECT_EQ(rig.item("removalTitle")->property("text").toString(), "Remove @bravo?");
    };
    // `button` is the object name searched for, `before` is empty for the footer buttons, and
    // `calls` is what calls() should report, which never includes setTrayHeight.
    struct Case {
        const char* button;
        std::function<void(PanelRig&)> before;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"button:Clear", {}, {"clearAlerts"}},
        {"button:Settings", {}, {"openSettingsWindow"}},
        {"button:Quit", {}, {"quitApp"}},
        {"button:Hide instead", asked, {"setHidden bravo true"}},
        {"button:Remove", asked, {"removeChannel bravo"}},
        {"button:Cancel", asked, {}},
    };
    for (const auto& c : cases) {
        PanelRig rig(threeSections());
        if (c.before) c.before(rig);
        // With the confirmation open, the search for the button starts at removalConfirmation,
        // because find() returns the first visible match depth-first and a same-named item
        // elsewhere could come first; an empty name searches from the root.
        rig.click(c.button, c.before ? "removalConfirmation" : "");
        EXPECT_EQ(rig.calls(), c.calls) << c.button;
        // Any way out of the confirmation closes it.
        EXPECT_FALSE(rig.popover().confirming()) << c.button;
        // item() returns only visible items, so nullptr means the confirmation is hidden or gone.
        EXPECT_EQ(rig.item("removalConfirmation"), nullptr) << c.button;
    }
}

TEST(PanelFrameInteraction, FooterFirstButtonOpensAndCancelsTheAddBar) {
    PanelRig rig(threeSections());
    // Searched inside the footer; once the bar is open, the same name finds nothing there.
    rig.click("button:Add channel", "footer");
    EXPECT_TRUE(rig.popover().adding());
    EXPECT_EQ(rig.item("button:Add channel", "footer"), nullptr);
    rig.click("button:Cancel", "footer");
    EXPECT_FALSE(rig.popover().adding());
}

// With no sections the panel shows its empty state, whose two buttons are pressed here.
TEST(PanelFrameInteraction, EmptyStateButtons) {
    PanelRig rig(panelMenu({}));
    rig.click("button:Run setup again");
    EXPECT_EQ(rig.calls(), std::vector<std::string>{"showSetupWindow"});
    rig.click("button:Add a channel");
    EXPECT_TRUE(rig.popover().adding());
    // Only opens: a second press leaves the bar open.
    rig.click("button:Add a channel");
    EXPECT_TRUE(rig.popover().adding());
}

TEST(PanelFrameInteraction, HeaderClickOpensASectionAndFoldsTheOthers) {
    PanelRig rig(threeSections());
    // threeSections() starts with only live open.
    EXPECT_EQ(rig.popover().collapsed(), (std::set<std::string>{"music", "ambient"}));
    rig.click("sectionToggle:music");
    // Opening music folds live, the one that was open.
    EXPECT_EQ(rig.popover().collapsed(), (std::set<std::string>{"live", "ambient"}));
    EXPECT_NE(rig.item("cardStack"), nullptr);
    // A second click on the open section folds it, which leaves all three folded and no visible
    // card stack.
    rig.click("sectionToggle:music");
    EXPECT_EQ(rig.popover().collapsed(), (std::set<std::string>{"live", "music", "ambient"}));
    EXPECT_EQ(rig.item("cardStack"), nullptr);
}

TEST(PanelFrameInteraction, AddGroupFieldCommitsOnReturnAndCancels) {
    PanelRig rig(threeSections());
    rig.click("addGroupButton");
    ASSERT_TRUE(rig.popover().addingCategory());
    // Resizes the view to the new fitted height so the field lies inside it before it is clicked.
    rig.show();
    ASSERT_NE(rig.item("groupNameField"), nullptr);
    // Gives the field focus so the typed characters reach it.
    rig.click("groupNameField");
    // Each character goes as a key press with key code 0 and only its text.
    rig.type("Late shows");
    EXPECT_EQ(rig.popover().categoryDraft(), "Late shows");
    rig.key(Qt::Key_Return);
    EXPECT_FALSE(rig.popover().addingCategory());
    EXPECT_EQ(rig.calls(), std::vector<std::string>{"addGroup Late shows"});

    rig.click("addGroupButton");
    rig.show();
    // No `within`, so this is the first visible Cancel from the root.
    rig.click("button:Cancel");
    EXPECT_FALSE(rig.popover().addingCategory());
    // Still one call: cancelling does not add a group.
    EXPECT_EQ(rig.calls().size(), 1U);
}

TEST(PanelFrameInteraction, DraggingAHandleReordersTheGroups) {
    PanelRig rig(threeSections());
    std::vector<std::function<void()>> settles;
    // The steps the popover defers are collected instead of run, so the test decides when the drag
    // settles.
    rig.popover().after = [&](double, std::function<void()> step) { settles.push_back(std::move(step)); };
    const QPointF start = rig.centre("dragHandle:ambient");
    rig.press(start);
    // Under 2 pt the press is still a press.
    rig.move(start + QPointF(0, -1));
    EXPECT_FALSE(rig.popover().reordering());
    // Forty separate move events, 10 apart, carry the handle 400 up past both other groups.
    for (double dy = -10; dy >= -400; dy -= 10) rig.move(start + QPointF(0, dy));
    EXPECT_TRUE(rig.popover().reordering());
    EXPECT_EQ(rig.popover().draggingGroupId(), "ambient");
    rig.release(start + QPointF(0, -400));
    // Releasing 400 above the start puts ambient first, ahead of live and music.
    EXPECT_EQ(rig.calls(), std::vector<std::string>{"setGroupOrder ambient live music"});
    ASSERT_EQ(settles.size(), 1U);
    // The drag stays in its reordering state until the deferred step runs.
    settles[0]();
    EXPECT_FALSE(rig.popover().reordering());
}

TEST(PanelFrameInteraction, GrabStripTearsTheDockedPanelOff) {
    PanelRig rig(threeSections());
    QPoint pointer{500, 500};
    // The window's pointer and moves are stubbed, so the drag is read from `pointer` and no real
    // window moves.
    rig.popover().window.pointer = [&] { return pointer; };
    std::vector<QPoint> moves;
    rig.popover().window.moveTo = [&](QPoint at) { moves.push_back(at); };
    // Between "Settings" and "Quit": no button there.
    QQuickItem* strip = rig.item("grabStrip");
    ASSERT_NE(strip, nullptr);
    // 70 in from the strip's right edge at half its height, mapped to scene coordinates, which the
    // mouse events use as view positions.
    const QPointF at = strip->mapToScene(QPointF(strip->width() - 70, strip->height() / 2));
    rig.press(at);
    // Updated before the move event so the stubbed pointer and the event agree on the 10 offset.
    pointer = {500, 510};
    rig.move(at + QPointF(0, 10));
    rig.release(at + QPointF(0, 10));
    EXPECT_EQ(rig.calls(), std::vector<std::string>{"tearOffTray"});
    // Pins the number of window moves for this press, move and release.
    EXPECT_EQ(moves.size(), 2U);
}

TEST(PanelFrameInteraction, CardsBeyondTheBudgetScrollUnderAThinIndicator) {
    std::vector<ChannelStatus> rows;
    for (const char* handle : {"a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8"}) {
        rows.push_back(panelRow(handle, StreamPhase::live));
    }
    PanelRig rig(panelMenu({panelSection("live", "Live", rows)}));
    // A 500-high screen leaves too little room for eight cards; show() lays the panel out again at
    // its new fitted height.
    rig.model.setTrayScreenHeight(500);
    rig.show();
    QQuickItem* area = rig.item("overflowScroll");
    ASSERT_NE(area, nullptr);
    // With overflow the section uses the scroll area, so no card stack is visible.
    EXPECT_EQ(rig.item("cardStack"), nullptr);
    // Whole cards from the top within the room the screen leaves.
    const double allotted = area->height();
    // n cards of 96 with n − 1 gaps of 8 take 104n − 8; for 3 cards 304, and 304 + 8 = 312 = 3 ×
    // 104.
    EXPECT_EQ(std::fmod(allotted + 8, 96 + 8), 0);
    QQuickItem* thumb = rig.item("overflowThumb");
    ASSERT_NE(thumb, nullptr);
    EXPECT_EQ(thumb->y(), 0);
    // The thumb's track is 12 shorter than the area.
    const double track = allotted - 12;
    // Thumb height is the visible share of the 824 content (8 × 96 + 7 × 8), floored at 14; for an
    // area of 304 the track is 292 and 292 × 304 / 824 ≈ 107.7.
    EXPECT_DOUBLE_EQ(thumb->height(), std::max(track * allotted / (8 * 96 + 7 * 8), 14.0));

    const QPointF at = rig.centre("overflowScroll");
    // One wheel notch down (angle delta −120), with no pixel delta.
    QWheelEvent wheel(at, rig.widget().mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&rig.widget(), &wheel);
    rig.settle();
    EXPECT_GT(rig.item("overflowFlick")->property("contentY").toDouble(), 0);
    EXPECT_GT(thumb->y(), 0);
}

// A long section builds only the cards near what shows; scrolling to its end
// builds the last and lets the first go.
TEST(PanelFrameInteraction, AScrolledSectionBuildsOnlyTheCardsNearWhatShows) {
    // Far more cards than a 500-high screen can show at once.
    constexpr int count = 60;
    std::vector<ChannelStatus> rows;
    const auto handle = [](int i) { return "channel" + std::to_string(i); };
    for (int i = 1; i <= count; ++i) rows.push_back(panelRow(handle(i), StreamPhase::live));
    PanelRig rig(panelMenu({panelSection("live", "Live", rows)}));
    rig.model.setTrayScreenHeight(500);
    rig.show();
    QQuickItem* area = rig.item("overflowScroll");
    ASSERT_NE(area, nullptr);

    // The handles of the cards that exist, top to bottom.
    const auto built = [&] {
        std::vector<std::string> handles;
        // A std::function, so the lambda can call itself; it stops at each cardSlot, keeps the
        // handle only when the slot has an item loaded, and never walks below a slot.
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (item->objectName() == QLatin1String("cardSlot")) {
                if (auto* card = qvariant_cast<QQuickItem*>(item->property("item"))) {
                    handles.push_back(card->property("handle").toString().toStdString());
                }
                return;
            }
            for (QQuickItem* child : item->childItems()) walk(child);
        };
        walk(area);
        return handles;
    };
    std::vector<std::string> first = built();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), handle(1));
    // Fewer than half of the 60 exist at the start.
    EXPECT_LT(first.size(), static_cast<std::size_t>(count / 2));

    const QPointF at = rig.centre("overflowScroll");
    // 240 notches, each sent synchronously; settle() afterwards lets the view finish moving.
    for (int i = 0; i < 4 * count; ++i) {
        QWheelEvent wheel(at, rig.widget().mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&rig.widget(), &wheel);
    }
    rig.settle();
    const std::vector<std::string> last = built();
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back(), handle(count));
    // The last card exists and the first has been let go.
    EXPECT_NE(last.front(), handle(1));
    EXPECT_LT(last.size(), static_cast<std::size_t>(count / 2));
    // picture() lays the panel out again before grabbing it.
    rig.picture().save(QString::fromUtf8(TELVANE_TEST_OUTPUT) + QStringLiteral("/frame-scrolled-to-end.png"));
}
