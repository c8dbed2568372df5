/*
 * Tests the chat handle bar strip beside a player. Presses, moves and releases go straight to its
 * view with chosen screen x and time stamps, and every callback the bar makes is written into a
 * list of strings, so each case compares the whole sequence of reports. Other tests check that
 * availability, open state and mode drive the tooltip, accessible text and grip tint. They also
 * check that a repeated side lays out the bevel only once, where the grip sits, and that a
 * torn-down bar stays silent until its deferred deletion. A rendering test saves pictures for both
 * palettes, both sides and both states.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>
#include <string>
#include <vector>

#include "TelvaneCore/Model/PipChatHandle.h"
#include "TelvaneUI/Chat/ChatHandleBar.h"
#include "TelvaneUI/Chat/ChatHandleBarView.h"
#include "TelvaneUI/Support/Pictures.h"
#include "TelvaneUI/Windows/ChildWindowPanel.h"

namespace telvane::test {
namespace {

using Side = PipChatDock::Side;
using Mode = PipChatDock::Mode;

// A pointer event at a screen x (y fixed) and a time stamp in milliseconds.
struct HandlePointer {
    QWidget* view;
    // The local position stays at (8, 100) and only the global x changes, so any travel the view
    // measures comes from the screen x. The time stamp is set before the synchronous send so the
    // view can derive a velocity from it.
    void send(QEvent::Type type, double x, unsigned long ms, Qt::MouseButton button, Qt::MouseButtons buttons) const {
        QMouseEvent event(type, QPointF(8, 100), QPointF(x, 400), button, buttons, Qt::NoModifier);
        event.setTimestamp(ms);
        QCoreApplication::sendEvent(view, &event);
    }
    void down(double x, unsigned long ms) const {
        send(QEvent::MouseButtonPress, x, ms, Qt::LeftButton, Qt::LeftButton);
    }
    // A move reports no button of its own but the left button still held, as Qt describes a drag.
    void move(double x, unsigned long ms) const { send(QEvent::MouseMove, x, ms, Qt::NoButton, Qt::LeftButton); }
    // A release names the left button as the one released, with no buttons left down.
    void up(double x, unsigned long ms) const { send(QEvent::MouseButtonRelease, x, ms, Qt::LeftButton, Qt::NoButton); }
};

// A bar beside a stand-in player, its reports written down as words.
struct HandleRig {
    QWidget player;
    ChatHandleBar bar;
    std::vector<std::string> reports;
    // The bar is shown before its callbacks are set, so anything it might report during show is
    // not recorded.
    HandleRig() {
        player.resize(640, 360);
        // Every query about reduced motion is answered true.
        bar.reducesMotion = [] { return true; };
        bar.show(&player, Side::right, {1640, 184, 16, 376}, ThemePalette::ember);
        bar.onClick = [this] { reports.push_back("click"); };
        bar.onDragBegan = [this] { reports.push_back("began"); };
        // Travel is rounded to whole points so it compares as text: a travel of 59.6 would report
        // "60".
        bar.onDragChanged = [this](double travel) { reports.push_back(std::to_string(std::lround(travel))); };
        bar.onDragEnded = [this](double travel, double velocity) {
            reports.push_back("ended " + std::to_string(std::lround(travel)) + " at " +
                              std::to_string(std::lround(velocity)));
        };
    }
    // Each rig tears its bar down, so no test leaves a live bar behind.
    ~HandleRig() { bar.tearDown(); }
    HandlePointer pointer() { return {bar.view()}; }
};

// Every case presses at x 500 at 1000 ms. A move to 503 at 1100 reaches the 3-point threshold,
// giving "began", then "3". The release reports a velocity of 3 points over 0.1 s, which is 30. In
// the third case the last movement, 620 to 510 over 0.2 s, gives -550. In the fourth, 100 points
// over 0.1 s gives 1000.
TEST(ChatHandleBar, ClicksAndDragsAreReportedFromTheWholeTravel) {
    struct Case {
        const char* name;
        std::vector<std::pair<double, unsigned long>> moves;  // after a press at 500 at 1000 ms
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"a press that moves less than 3 points", {{502, 1050}, {498, 1100}}, {"click"}},
        {"exactly 3 points", {{503, 1100}}, {"began", "3", "ended 3 at 30"}},
        {"right 120 and back to 10",
         {{560, 1100}, {620, 1200}, {510, 1400}},
         {"began", "60", "120", "10", "ended 10 at -550"}},
        // The same time stamp twice keeps the velocity of the last movement.
        {"held still at release", {{600, 1100}, {600, 1100}}, {"began", "100", "100", "ended 100 at 1000"}},
    };
    for (const auto& c : cases) {
        HandleRig rig;
        const HandlePointer pointer = rig.pointer();
        pointer.down(500, 1000);
        for (const auto& [x, ms] : c.moves) pointer.move(x, ms);
        // The release is at the last x and 10 ms after the last move, so the ended travel always
        // equals the last reported travel.
        pointer.up(c.moves.back().first, c.moves.back().second + 10);
        EXPECT_EQ(rig.reports, c.reports) << c.name;
        // After any release, click or drag, the view must no longer be dragging.
        EXPECT_FALSE(rig.bar.view()->dragging()) << c.name;
    }
}

// A drag under way ("began", then "40") is cut off when the bar becomes unavailable, so no "ended"
// report follows. The later move, release and the full press-and-release are all ignored.
TEST(ChatHandleBar, AnUnavailableBarHidesItsGripAndReportsNothing) {
    HandleRig rig;
    ChatHandleBarView& view = *rig.bar.view();
    const HandlePointer pointer = rig.pointer();
    pointer.down(500, 1000);
    pointer.move(540, 1100);
    ASSERT_TRUE(view.dragging());
    // The reason text becomes the tooltip, while the accessible description keeps the usual help.
    rig.bar.setAvailable(false, QStringLiteral("The player is too short for the chat"));
    EXPECT_FALSE(view.dragging());
    EXPECT_FALSE(view.interactive());
    pointer.move(580, 1200);
    pointer.up(580, 1300);
    pointer.down(500, 1400);
    pointer.up(500, 1500);
    EXPECT_EQ(rig.reports, (std::vector<std::string>{"began", "40"}));
    EXPECT_EQ(view.toolTip(), QStringLiteral("The player is too short for the chat"));
    EXPECT_EQ(view.accessibleDescription(), QStringLiteral("Drag or click to show live chat"));

    // An empty reason with availability restored puts the help text back as the tooltip.
    rig.bar.setAvailable(true, QString());
    EXPECT_EQ(view.toolTip(), QStringLiteral("Drag or click to show live chat"));
    pointer.down(500, 1600);
    pointer.up(500, 1700);
    EXPECT_EQ(rig.reports.back(), "click");
}

// The help text changes with both open state and mode. An open chat also raises the grip's opacity
// above its resting tint.
TEST(ChatHandleBar, HelpFollowsModeAndState) {
    HandleRig rig;
    ChatHandleBarView& view = *rig.bar.view();
    const QColor rest = view.gripTint();
    rig.bar.setChatOpen(true);
    EXPECT_EQ(view.toolTip(), QStringLiteral("Drag or click to hide live chat"));
    EXPECT_GT(view.gripTint().alphaF(), rest.alphaF());
    rig.bar.setMode(Mode::comments);
    EXPECT_EQ(view.toolTip(), QStringLiteral("Drag or click to hide comments"));
    rig.bar.setChatOpen(false);
    EXPECT_EQ(view.accessibleDescription(), QStringLiteral("Drag or click to show comments"));
}

// Setting the same side twice adds one bevel layout, not two.
TEST(ChatHandleBar, TheBevelFollowsTheSideAndIsLaidOutOnce) {
    HandleRig rig;
    ChatHandleBarView& view = *rig.bar.view();
    EXPECT_EQ(view.chamferFront(), PipBarChamfer::Front::right);
    const int before = view.chamferLayouts();
    rig.bar.setSide(Side::left);
    EXPECT_EQ(view.chamferFront(), PipBarChamfer::Front::left);
    rig.bar.setSide(Side::left);
    EXPECT_EQ(view.chamferLayouts(), before + 1);
    // A later show only sets the side and places the window.
    ChildWindowPanel* window = rig.bar.panel();
    // A second show with a new frame keeps the same panel, switches the side back and takes the
    // new frame.
    rig.bar.show(&rig.player, Side::right, {984, 184, 16, 376}, ThemePalette::ember);
    EXPECT_EQ(rig.bar.panel(), window);
    EXPECT_EQ(view.chamferFront(), PipBarChamfer::Front::right);
    EXPECT_EQ(rig.bar.frame(), (Rect{984, 184, 16, 376}));
}

TEST(ChatHandleBar, TheGripSitsBesideThePlayersPart) {
    HandleRig rig;
    ChatHandleBarView& view = *rig.bar.view();
    // The 12-point grip is centred across the 16-point width, at x 2. Its y of 174 is (360 − 12) /
    // 2.
    view.resize(16, 376);
    // The grip is centred in the top 360 points (y down here).
    EXPECT_EQ(view.gripRect(), QRectF(2, 174, 12, 12));
    // At a height of 12 the grip keeps its size and is placed at y −10, above the view's top.
    view.resize(16, 12);
    EXPECT_EQ(view.gripRect(), QRectF(2, -10, 12, 12));
}

// After tearDown the bar gives out no view, but the widget survives until deferred deletion.
// Events sent to it in that time still produce no reports.
TEST(ChatHandleBar, ATornDownBarReportsNothing) {
    HandleRig rig;
    QPointer<ChatHandleBarView> view = rig.bar.view();
    rig.bar.tearDown();
    EXPECT_EQ(rig.bar.view(), nullptr);
    ASSERT_FALSE(view.isNull());  // deleted on a later pass of the event loop
    const HandlePointer pointer{view.data()};
    pointer.down(500, 1000);
    pointer.up(500, 1100);
    pointer.down(500, 1200);
    pointer.move(600, 1300);
    pointer.up(600, 1400);
    EXPECT_TRUE(rig.reports.empty());
    // Runs the pending deferred deletion, after which the guarded pointer reads null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull());
}

// The strip is drawn into an 80 by 400 picture beside a dark 52 by 360 player. On the right side
// the player spans x 0 to 52 with the strip at 52. On the left the strip sits at 12 with the
// player from 28. A picture of one colour means nothing was drawn. Each picture is saved under a
// name such as chat-handle-bar-left-open-dark.
TEST(ChatHandleBarRender, LightAndDarkOnEachSideShutAndOpen) {
    struct Look {
        std::string name;
        const ThemePalette& palette;
    };
    const Look looks[] = {{"light", ThemePalette::paper}, {"dark", ThemePalette::ember}};
    for (const auto& look : looks) {
        for (const Side side : {Side::right, Side::left}) {
            for (const bool open : {false, true}) {
                ChatHandleBarView view(look.palette);
                view.resize(16, 376);
                view.setSide(side);
                view.setChatOpen(open);
                // The player beside the strip and the desktop around it.
                QImage picture(80, 400, QImage::Format_ARGB32_Premultiplied);
                picture.fill(look.name == "light" ? QColor(0xE8, 0xE8, 0xE8) : QColor(0x30, 0x30, 0x30));
                QPainter painter(&picture);
                const int stripX = side == Side::right ? 52 : 12;
                painter.fillRect(QRect(side == Side::right ? 0 : 28, 12, 52, 360), QColor(0x11, 0x11, 0x11));
                view.render(&painter, QPoint(stripX, 12), QRegion(), QWidget::DrawChildren);
                painter.end();
                EXPECT_FALSE(isOneColour(picture));
                const std::string name = std::string("chat-handle-bar-") + (side == Side::right ? "right" : "left") +
                                         (open ? "-open-" : "-shut-") + look.name;
                EXPECT_TRUE(savePicture(name, picture));
            }
        }
    }
}

}  // namespace
}  // namespace telvane::test
