/*
 * Exercises the small windows that ride alongside a player window. It checks a bare child panel's
 * placing, sliding and one-time tear-down, and the resize handle bar's drag reports and how
 * pinning turns them off. It also covers the player's set of child windows: resizing the player
 * from the bar inside the screen's work area, carrying the children on a move, and fading chrome
 * views with the pointer. Rigs build a lone player or a whole session through SessionRig. Tests
 * drive them with synthetic mouse events, a fake clock and, in one case, a stepped animation
 * driver, and renders of the bar in each theme and side are saved as pictures.
 */
#include <gtest/gtest.h>

#include <QAnimationDriver>
#include <QCoreApplication>
#include <QCursor>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "PlayerBarReading.h"
#include "PlayerRig.h"
#include "TelvaneCore/Player/PipChromeBar.h"
#include "TelvaneCore/Player/PipResizeBar.h"
#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Player/ResizeHandleBar.h"
#include "TelvaneUI/Player/ResizeHandleBarView.h"
#include "TelvaneUI/Support/Pictures.h"
#include "TelvaneUI/Support/Screens.h"
#include "TelvaneUI/Windows/ChildWindowPanel.h"

namespace telvane::test {
namespace {

// A bare child panel over a player window, motion reduced unless a test glides.
class PlainChildPanel final : public ChildPanel {
public:
    // Wraps a new empty QWidget as the panel's content over the given player, at the given frame.
    void attach(QWidget* player, const Rect& frame) { attachPanel(player, new QWidget, frame, true, 1.0); }
    // Counts willTearDown calls, so a test can prove that a second tearDown does not run the hook
    // again.
    int hooks = 0;

protected:
    void willTearDown() override { ++hooks; }
};

// A widescreen player with the plain panel attached at {100, 100, 64, 56}. The flag fixes what
// reducesMotion answers: true makes a slide land at once, false lets it glide.
struct PanelRig {
    PlayerWindow player{PipAspect::widescreen};
    PlainChildPanel child;
    explicit PanelRig(bool reduced = true) {
        // The flag is captured by value, so the answer stays the same for the rig's whole life.
        child.reducesMotion = [reduced] { return reduced; };
        child.attach(&player, {100, 100, 64, 56});
    }
    QRect geometry() const { return child.panel()->geometry(); }
    // Converts a frame from Screens' own space into Qt's coordinates, the form the panel's
    // geometry is compared in.
    static QRect qt(const Rect& frame) { return Screens::toQt(Screens::space(), frame); }
};

// The panel must show without taking activation or focus, move at once on place, and tear down
// only once.
TEST(ChildPanel, PlaceSlideAndTearDown) {
    PanelRig rig;
    ASSERT_NE(rig.child.panel(), nullptr);
    EXPECT_TRUE(rig.child.panel()->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(rig.child.panel()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    rig.child.place({120, 90, 64, 56});
    EXPECT_EQ(rig.geometry(), PanelRig::qt({120, 90, 64, 56}));
    // Reduced motion: the slide lands at once and clears its target.
    rig.child.slide({300, 90, 64, 56}, PipChatSlide::Direction::open);
    EXPECT_EQ(rig.geometry(), PanelRig::qt({300, 90, 64, 56}));
    EXPECT_FALSE(rig.child.slideTarget());
    // Tearing down twice checks that the second call is a no-op: hooks stays at 1 and the panel
    // stays null.
    rig.child.tearDown();
    rig.child.tearDown();
    EXPECT_EQ(rig.child.hooks, 1);
    EXPECT_EQ(rig.child.panel(), nullptr);
    EXPECT_TRUE(rig.child.torn());
}

TEST(ChildPanel, AGlideEndsAtItsTargetAndAPlaceElsewhereSettlesIt) {
    PanelRig rig(false);
    rig.child.slide({400, 100, 64, 56}, PipChatSlide::Direction::close);
    ASSERT_TRUE(rig.child.gliding());
    // The same target leaves the slide running.
    rig.child.place({400, 100, 64, 56});
    EXPECT_TRUE(rig.child.gliding());
    ASSERT_TRUE(waitUntil([&] { return !rig.child.slideTarget(); }, 5000));
    EXPECT_EQ(rig.geometry(), PanelRig::qt({400, 100, 64, 56}));
    EXPECT_FALSE(rig.child.gliding());

    // A place to a different frame while gliding jumps straight there and drops the slide target,
    // instead of waiting for the glide.
    rig.child.slide({0, 100, 64, 56}, PipChatSlide::Direction::open);
    rig.child.place({50, 50, 64, 56});
    EXPECT_EQ(rig.geometry(), PanelRig::qt({50, 50, 64, 56}));
    EXPECT_FALSE(rig.child.slideTarget());
    EXPECT_FALSE(rig.child.gliding());
    // The settled track's completion finds nothing to clear and changes nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.geometry(), PanelRig::qt({50, 50, 64, 56}));
}

// Two slides back to back: the first slide's completion arrives after the second has started, and
// it must not clear the second's target, so the panel ends at x 200.
TEST(ChildPanel, ACompletionAfterANewerSlideLeavesItsTarget) {
    PanelRig rig(false);
    rig.child.slide({400, 100, 64, 56}, PipChatSlide::Direction::open);
    rig.child.slide({200, 100, 64, 56}, PipChatSlide::Direction::close);
    ASSERT_TRUE(waitUntil([&] { return !rig.child.slideTarget(); }, 5000));
    EXPECT_EQ(rig.geometry(), PanelRig::qt({200, 100, 64, 56}));
}

// Offsets are the press's y less the current y, so upward is positive. In "up 5 and back", 500−495
// = 5, 500−497 = 3 and 500−500 = 0. A press that never moves 3 points reports nothing at all, and
// a pinned bar reports nothing and shows no tooltip.
TEST(ResizeHandleBar, ReportsDragsOnlyWhileInteractive) {
    struct Case {
        std::string name;
        bool interactive;
        std::vector<int> ys;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {"a press that moves less than 3 points", true, {500, 502, 498}, {}},
        {"up 5 and back", true, {500, 495, 497, 500}, {"began", "5", "3", "0", "ended"}},
        {"pinned", false, {500, 480, 460}, {}},
    };
    // Each case builds its own player and bar, so no drag state carries over between cases.
    for (const auto& c : cases) {
        PlayerWindow player(PipAspect::widescreen);
        ResizeHandleBar bar;
        bar.attach(&player, PipChatDock::Side::right, {0, 0, 416, 16}, 400, ThemePalette::ember);
        std::vector<std::string> reports;
        bar.onDragBegan = [&] { reports.push_back("began"); };
        bar.onDragChanged = [&](double offset) { reports.push_back(std::to_string(static_cast<int>(offset))); };
        bar.onDragEnded = [&] { reports.push_back("ended"); };
        bar.setInteractive(c.interactive);
        EXPECT_EQ(bar.view()->toolTip().isEmpty(), !c.interactive) << c.name;
        dragBar(*bar.view(), c.ys);
        EXPECT_EQ(reports, c.reports) << c.name;
        bar.tearDown();
    }
}

// Pinning while a drag is under way cancels it quietly: dragging goes false at once, and the later
// release reports no end.
TEST(ResizeHandleBar, PinningMidDragEndsItWithoutAnEnd) {
    PlayerWindow player(PipAspect::widescreen);
    ResizeHandleBar bar;
    bar.attach(&player, PipChatDock::Side::right, {0, 0, 416, 16}, 400, ThemePalette::ember);
    int ends = 0;
    bar.onDragEnded = [&] { ++ends; };
    // The press at global y 500 and the move to 480 are 20 points apart, past the 3-point
    // threshold, so the bar is dragging before it is pinned.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 500), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(bar.view(), &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 480), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar.view(), &move);
    ASSERT_TRUE(bar.view()->dragging());
    bar.setInteractive(false);
    EXPECT_FALSE(bar.view()->dragging());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 480), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(bar.view(), &release);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(bar.view()->toolTip().isEmpty());
    bar.tearDown();
}

// The bar sits at the player's bottom, 150 + 225 = 375, and is 400 + 16 wide. An offset of −45
// (downward) makes the height 225 + 45 = 270 and the width 270 × 16 / 9 = 480, with the top-left
// kept. After the drag ends, the bar moves to y 150 + 270 = 420 with width 480 + 16 = 496.
TEST(PlayerChildWindows, TheResizeDragKeepsTheTopEdgeAndTheAspect) {
    SessionRig rig;
    rig.open();
    PlayerWindow& window = *rig.session->window();
    window.setGeometry(200, 150, 400, 225);
    PlayerChildWindows& children = *rig.session->children();
    children.relayout(false);
    ASSERT_NE(children.resizeBar(), nullptr);
    const QRect bar = children.resizeBar()->panel()->geometry();
    EXPECT_EQ(bar, QRect(200, 375, 416, 16));  // under the player, reaching 16 further on the chat side
    children.resizeDragBegan();
    children.resizeDragChanged(-45);  // down: taller
    EXPECT_EQ(window.geometry().top(), 150);
    EXPECT_EQ(window.geometry().left(), 200);
    EXPECT_EQ(window.geometry().height(), 270);
    EXPECT_EQ(window.geometry().width(), 480);
    children.resizeDragEnded();
    EXPECT_EQ(children.resizeBar()->panel()->geometry(), QRect(200, 420, 496, 16));
}

// Dragged down by its bar where the screen's work area has no room to the
// right or below, the window grows to the left or upward instead, its bars
// inside the area too; where it has room, it keeps its top-left corner.
TEST(PlayerChildWindows, TheResizeBarsDragGrowsTheWindowWithinTheWorkArea) {
    // The expected sizes follow from the aspect and the bar. A 100-point drag gives height 325 and
    // width 325 × 16 / 9 ≈ 578. At the right edge, x = 800 − 578 − 16 = 206, which leaves room for
    // the bar's extra 16 on the chat side. At the bottom, y = 560 − 325 − 16 = 219, which leaves
    // room for the 16-high bar under the player.
    const QRect area(0, 0, 800, 560);  // Qt's coordinates, y down
    struct Case {
        const char* name;
        QRect start;
        int down;
        QRect expected;
    };
    const Case cases[] = {
        {"room to grow", {100, 100, 400, 225}, 100, {100, 100, 578, 325}},
        {"at the right edge: grows to the left", {380, 20, 400, 225}, 100, {206, 20, 578, 325}},
        {"at the bottom: grows upward", {100, 300, 400, 225}, 100, {100, 219, 578, 325}},
    };
    for (const auto& c : cases) {
        SessionRig rig;
        // Replaces the session's screens with a single screen whose work area is exactly `area`,
        // given in Screens' space.
        rig.session->screensProvider = [&] { return std::vector<Rect>{Screens::fromQt(Screens::space(), area)}; };
        rig.open();
        PlayerWindow& window = *rig.session->window();
        window.setGeometry(c.start);
        PlayerChildWindows& children = *rig.session->children();
        children.relayout(false);
        ASSERT_NE(children.resizeBar(), nullptr) << c.name;
        // The move to 410 passes the drag threshold. The last position, `down` points below the
        // press, becomes a downward offset of that size.
        dragBar(*children.resizeBar()->view(), {400, 410, 400 + c.down});
        EXPECT_EQ(window.geometry(), c.expected) << c.name;
        const QRect bar = children.resizeBar()->panel()->geometry();
        EXPECT_TRUE(area.contains(bar)) << c.name << ": the bar at " << bar.x() << "," << bar.y();
    }
}

// Pinned before opening, the bar is built non-interactive and kept on top. Direct drag calls on
// the children then leave the window exactly as it was.
TEST(PlayerChildWindows, APinnedWindowIsNotResized) {
    SessionRig rig;
    rig.session->state().setPinned(true);
    rig.open();
    PlayerWindow& window = *rig.session->window();
    window.setGeometry(200, 150, 400, 225);
    PlayerChildWindows& children = *rig.session->children();
    children.relayout(false);
    EXPECT_FALSE(children.resizeBar()->view()->interactive());
    EXPECT_TRUE(children.resizeBar()->panel()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    children.resizeDragBegan();
    children.resizeDragChanged(-45);
    EXPECT_EQ(window.geometry(), QRect(200, 150, 400, 225));
}

// The bar follows a move: its top becomes 90 + 225 = 315. Closing the session destroys the panel,
// which the QPointer observes as null.
TEST(PlayerChildWindows, AMoveCarriesTheChildWindowsAndTheCloseTearsThemDown) {
    SessionRig rig;
    rig.open();
    PlayerWindow& window = *rig.session->window();
    window.setGeometry(200, 150, 400, 225);
    window.show();
    PlayerChildWindows& children = *rig.session->children();
    QPointer<ChildWindowPanel> panel = children.resizeBar()->panel();
    window.move(260, 90);
    EXPECT_EQ(panel->geometry().topLeft(), QPoint(260, 315));
    rig.session->close(false, PipClose::Reason::userX);
    // Flushing DeferredDelete events runs pending deleteLater calls now, so the panel's
    // destruction is visible before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());
}

// A player away from the pointer, which the linger looks at, with a bar that
// shows with its chrome.
struct FadeRig {
    SessionRig rig;
    PlayerChildWindows* children = nullptr;
    QWidget* bar = nullptr;

    FadeRig() {
        rig.open();
        const QPoint pointer = QCursor::pos();
        // Placing the window 50 points right of and below the real cursor keeps the pointer
        // outside it, whatever the machine's cursor position.
        rig.session->window()->setGeometry(pointer.x() + 50, pointer.y() + 50, 400, 225);
        children = rig.session->children();
        // The bar is visible exactly while the chrome shows.
        bar = addView([](bool shown) { return shown; });
    }
    // Parents a new view to the player window and registers it with a predicate. The predicate is
    // given whether the chrome shows and answers whether this view should be visible.
    QWidget* addView(std::function<bool(bool shown)> visibleWhen) {
        auto* view = new QWidget(rig.session->window());
        children->addChromeView(view, std::move(visibleWhen));
        return view;
    }
    // Reads the opacity of the view's graphics effect as a QGraphicsOpacityEffect. The tests use
    // it only on views added through addView.
    static double opacity(QWidget* view) {
        return qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect())->opacity();
    }
};

// Entering and then leaving starts the linger. Advancing the fake clock 0.3 s hides the chrome,
// and the bar hides once its fade ends. Entering again shows the chrome at once.
TEST(PlayerChildWindows, TheChromeFadesOutWithThePointerAndBack) {
    FadeRig chrome;
    PlayerChildWindows& children = *chrome.children;
    EXPECT_TRUE(children.chromeShown());
    children.hover().pointerEntered();
    children.hover().pointerLeft();
    chrome.rig.clock->advance(0.3);
    EXPECT_FALSE(children.chromeShown());
    ASSERT_TRUE(waitUntil([&] { return chrome.bar->isHidden(); }));
    children.hover().pointerEntered();
    EXPECT_TRUE(children.chromeShown());
    EXPECT_FALSE(chrome.bar->isHidden());
}

TEST(PlayerChildWindows, AFadeAskedForAgainWhileItRunsStillEnds) {
    FadeRig chrome;
    PlayerChildWindows& children = *chrome.children;
    QWidget* bar = chrome.bar;
    bool buttonWanted = true;
    QWidget* button = chrome.addView([&buttonWanted](bool shown) { return shown && buttonWanted; });
    // The button goes while the chrome shows; a playing page's reports change the
    // player's state several times a second, and each change asks again while the
    // chrome shows.
    buttonWanted = false;
    children.setChromeShown(true);
    // Asks again every 50 ms, but only while the chrome shows, so the fade out after the pointer
    // leaves is never answered with a new show.
    QTimer again;
    again.callOnTimeout([&] {
        if (children.chromeShown()) children.setChromeShown(true);
    });
    again.start(50);
    // The unwanted button must still finish fading out and hide despite the repeated asks, while
    // the bar stays fully opaque. Its opacity is printed if the wait fails.
    ASSERT_TRUE(waitUntil([&] { return button->isHidden(); }, 10000)) << FadeRig::opacity(button);
    EXPECT_EQ(FadeRig::opacity(bar), 1.0);
    // The chrome goes with the pointer and comes back while asked again and again.
    children.hover().pointerLeft();
    chrome.rig.clock->advance(0.3);
    ASSERT_TRUE(waitUntil([&] { return bar->isHidden(); }, 10000)) << FadeRig::opacity(bar);
    children.hover().pointerEntered();
    ASSERT_TRUE(waitUntil([&] { return FadeRig::opacity(bar) == 1.0; }, 10000)) << FadeRig::opacity(bar);
    EXPECT_TRUE(button->isHidden());
}

// The animations' clock, moved by the test. Animations start ticking from a
// queued call, so each step lets queued calls run first.
class SteppedAnimationClock final : public QAnimationDriver {
public:
    SteppedAnimationClock() { install(); }
    ~SteppedAnimationClock() override { uninstall(); }
    // Reports only the time set by step, so animations see no time pass between steps.
    qint64 elapsed() const override { return now_; }
    void step(qint64 ms) {
        QCoreApplication::processEvents();
        now_ += ms;
        // Ticks every running animation at the new time.
        advance();
    }

private:
    qint64 now_ = 0;
};

TEST(PlayerChildWindows, AFadeTurnedBackEndsWhereItWasTurned) {
    FadeRig chrome;
    PlayerChildWindows& children = *chrome.children;
    QWidget* bar = chrome.bar;
    SteppedAnimationClock animations;
    // The pointer leaves, the chrome starts to go, and the pointer is back
    // 5 ms later, so the fade back in ends before the fade out would; no turn
    // of the event loop that runs deferred deletions comes between.
    children.hover().pointerLeft();
    chrome.rig.clock->advance(0.3);
    ASSERT_FALSE(children.chromeShown());
    // A step of 0 lets the queued fade out start, then 5 ms of it runs before the pointer returns.
    animations.step(0);
    animations.step(5);
    children.hover().pointerEntered();
    animations.step(0);
    // 63 steps of 16 ms, just over 1 s, for both fades to run their full course.
    for (int ms = 0; ms < 1000; ms += 16) animations.step(16);
    EXPECT_TRUE(children.chromeShown());
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(FadeRig::opacity(bar), 1.0) << "the fade that was turned back still ran";
}

// Renders the bar alone in both palettes with the chat on each side, checks that something was
// drawn, and saves each picture.
TEST(ResizeHandleBarRender, LightAndDarkWithTheChatOnEachSide) {
    struct Look {
        std::string name;
        const ThemePalette& palette;
    };
    const Look looks[] = {{"light", ThemePalette::paper}, {"dark", ThemePalette::ember}};
    for (const auto& look : looks) {
        for (const auto side : {PipChatDock::Side::right, PipChatDock::Side::left}) {
            ResizeHandleBarView view(look.palette);
            view.resize(416, 16);
            view.setSide(side);
            view.setPlayerWidth(400);
            // The player's backdrop above and the desktop around, to see the cut.
            QImage picture(440, 40, QImage::Format_ARGB32_Premultiplied);
            picture.fill(look.name == "light" ? QColor(0xE8, 0xE8, 0xE8) : QColor(0x30, 0x30, 0x30));
            QPainter painter(&picture);
            // The 400 × 12 backdrop sits above the player's part of the bar: at x 12 when the chat
            // is on the right, and at 12 + 16 = 28 when the chat is on the left, because the bar
            // reaches 16 further on the chat side.
            painter.fillRect(QRect(side == PipChatDock::Side::right ? 12 : 28, 0, 400, 12), QColor(0x11, 0x11, 0x11));
            view.render(&painter, QPoint(12, 12), QRegion(), QWidget::DrawChildren);
            painter.end();
            EXPECT_FALSE(isOneColour(picture));
            const std::string sideName = side == PipChatDock::Side::right ? "right" : "left";
            EXPECT_TRUE(savePicture("player-resize-bar-" + sideName + "-" + look.name, picture));
        }
    }
}

}  // namespace
}  // namespace telvane::test
