/*
 * Checks how a player session enters and leaves full screen: the Shift+Return key, the pin button,
 * screen changes, closing, and the window's own size limits. FullScreenSessionRig hands the
 * session lambdas over its own screens and active fields, so a test changes the desktop just by
 * assigning them, and it records every prefs delta the session hands on. A toggle puts the session
 * in the entering or exiting phase; toggleAndLand then moves the test clock 0.4 s so the move
 * lands and the phase reaches full or windowed.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QWindow>

#include <memory>
#include <vector>

#include "GeometryPrinters.h"
#include "PlayerRig.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneUI/Windows/ChildWindowPanel.h"
#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Player/PlayerChrome.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Player/ResizeHandleBar.h"
#include "TelvaneUI/Player/ResizeHandleBarView.h"

namespace telvane::test {
namespace {

using Phase = PipFullScreen::Phase;

// The first screen at the origin and a larger second one directly to its right; the window starts
// inside the first.
const Rect firstScreen{0, 0, 1440, 900};
const Rect secondScreen{1440, 0, 1920, 1080};
const Rect windowFrame{100, 100, 400, 225};

// A shown player window on two described screens, the program active.
struct FullScreenSessionRig : SessionRig {
    // Read by the providers each time they are called, so assigning here changes what the session
    // sees.
    std::vector<Rect> screens{firstScreen, secondScreen};
    bool active = true;
    std::vector<PipPrefsDelta> handedOn;

    FullScreenSessionRig() {
        open();
        post(Json("ready"));
        // The full-screen controller and the session itself both take their screens from this one
        // list.
        session->fullScreen().screensProvider = [this] { return screens; };
        session->fullScreen().appActiveProvider = [this] { return active; };
        session->screensProvider = [this] { return screens; };
        // The lambda captures this, which is why the destructor clears it.
        session->prefs().onPrefsChanged = [this](const PipPrefsDelta& delta) { handedOn.push_back(delta); };
        window().setFrame(windowFrame);
        window().show();
        session->relayout(false);
    }
    // The session lives in the base rig and outlives these members, so the callback is cleared
    // first; a prefs change during the session's teardown then cannot reach the destroyed
    // handedOn.
    ~FullScreenSessionRig() { session->prefs().onPrefsChanged = nullptr; }

    PlayerWindow& window() const { return *session->window(); }
    Phase phase() const { return session->fullScreen().phase(); }
    // Sends a Shift+Return press straight to the session with the given focus widget; the result
    // tells whether the session took the key, and repeat marks an auto-repeated press.
    bool shiftReturn(const QWidget* focus = nullptr, bool repeat = false) const {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier, QString(), repeat);
        return session->handleFullScreenKey(event, focus);
    }
    // Toggles and lets the move land on its backstop.
    void toggleAndLand() {
        shiftReturn();
        clock->advance(0.4);
    }
    bool onTop() const {
        // Reads the flag from the native window when there is one, and from the widget's flags
        // before it exists.
        const QWindow* native = window().windowHandle();
        return native ? native->flags().testFlag(Qt::WindowStaysOnTopHint)
                      : window().windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    }
    QColor backdrop() const { return window().palette().color(QPalette::Window); }
    // The resize bar's own child window, whose opacity shows whether the bar is faded out.
    ChildWindowPanel* bar() const { return session->children()->resizeBar()->panel(); }
};

TEST(PipSessionFullScreen, ATextFieldWithTheKeyboardKeepsShiftReturn) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> focus;
        bool toggles;
    };
    // A field that takes typing keeps the key, while no focus, a plain widget or a read-only text
    // view let it toggle.
    const Case cases[] = {
        {"nothing focused", [] { return nullptr; }, true},
        {"a plain widget", [] { return std::make_unique<QWidget>(); }, true},
        {"a line edit", [] { return std::make_unique<QLineEdit>(); }, false},
        {"an editable text view", [] { return std::make_unique<QTextEdit>(); }, false},
        {"a read-only text view",
         [] {
             auto view = std::make_unique<QTextEdit>();
             view->setReadOnly(true);
             return view;
         },
         true},
    };
    for (const auto& c : cases) {
        // A new rig per case, so each one starts windowed.
        FullScreenSessionRig rig;
        const auto focus = c.focus();
        EXPECT_EQ(rig.shiftReturn(focus.get()), c.toggles) << c.name;
        EXPECT_EQ(rig.phase(), c.toggles ? Phase::entering : Phase::windowed) << c.name;
    }
}

TEST(PipSessionFullScreen, TheKeyReachesTheSessionFromTheWidgetWithTheKeyboardOnce) {
    FullScreenSessionRig rig;
    // A line edit and a focusable plain widget inside the player window; the window has to be
    // truly active before setFocus moves the keyboard there.
    auto* field = new QLineEdit(&rig.window());
    auto* inside = new QWidget(&rig.window());
    inside->setFocusPolicy(Qt::StrongFocus);
    field->show();
    inside->show();
    rig.window().activateWindow();
    ASSERT_TRUE(waitUntil([&] { return rig.window().isActiveWindow(); }, 5000));
    const auto sendTo = [](QWidget* target) {
        target->setFocus();
        EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == target; }, 5000));
        // Shift with keypad Enter is expected to act the same as Shift+Return.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
        QApplication::sendEvent(target, &press);
    };
    sendTo(field);
    EXPECT_EQ(rig.phase(), Phase::windowed) << "the field keeps the key";
    sendTo(inside);
    EXPECT_EQ(rig.phase(), Phase::entering) << "toggled once, not again on the way up to the window";
    // A top-level widget outside the player window.
    QWidget elsewhere;
    QKeyEvent other(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
    QApplication::sendEvent(&elsewhere, &other);
    EXPECT_EQ(rig.phase(), Phase::entering) << "keys of other windows are not the player's";
}

TEST(PipSessionFullScreen, FillingTheScreenChangesTheLookAndAKeyBringsItAllBack) {
    FullScreenSessionRig rig;
    // Kept so leaving full screen can be checked to restore exactly this backdrop.
    const QColor windowedBackdrop = rig.backdrop();
    ASSERT_FALSE(rig.onTop());
    rig.toggleAndLand();
    ASSERT_EQ(rig.phase(), Phase::full);
    EXPECT_EQ(rig.window().frame(), firstScreen);
    EXPECT_EQ(rig.backdrop(), QColor(Qt::black));
    EXPECT_TRUE(rig.onTop()) << "above other windows while the program is active";
    EXPECT_EQ(rig.bar()->windowOpacity(), 0.0);
    EXPECT_FALSE(rig.session->children()->resizeBar()->view()->interactive());
    EXPECT_FALSE(rig.session->chrome()->allowsDrag);

    // Another program active: the unpinned window drops to the normal level.
    rig.active = false;
    // The signal is emitted by hand, while the rig's active flag is what the session reads back.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(rig.onTop());
    rig.active = true;
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(rig.onTop());

    LogCapture capture;
    // An auto-repeated press is still taken, returning true, but leaves the phase as it was.
    EXPECT_TRUE(rig.shiftReturn(nullptr, true));
    EXPECT_EQ(rig.phase(), Phase::full) << "a held key does not toggle";
    rig.toggleAndLand();
    EXPECT_TRUE(capture.contains("full screen: exit (key) abcdefghijk back to 400x225"));
    EXPECT_EQ(rig.phase(), Phase::windowed);
    EXPECT_EQ(rig.window().frame(), windowFrame);
    EXPECT_EQ(rig.backdrop(), windowedBackdrop);
    EXPECT_FALSE(rig.onTop());
    EXPECT_EQ(rig.bar()->windowOpacity(), 1.0);
    EXPECT_TRUE(rig.session->children()->resizeBar()->view()->interactive());
    EXPECT_TRUE(rig.session->chrome()->allowsDrag);
}

TEST(PipSessionFullScreen, ThePinButtonWhileFilledLeavesFirstAndPinsOnceBack) {
    FullScreenSessionRig rig;
    rig.toggleAndLand();
    LogCapture capture;
    QCoreApplication::processEvents();
    // Pinning while filled first starts the exit; the pin itself is set only once the window has
    // landed back, 0.4 s later.
    rig.session->chrome()->button(PipChromeBar::Button::pin)->click();
    EXPECT_TRUE(capture.contains("full screen: exit (chrome) abcdefghijk back to 400x225"));
    EXPECT_EQ(rig.phase(), Phase::exiting);
    EXPECT_FALSE(rig.session->state().pinned()) << "the pin waits for the window to be back";
    rig.clock->advance(0.4);
    EXPECT_EQ(rig.phase(), Phase::windowed);
    EXPECT_TRUE(rig.session->state().pinned());
    EXPECT_TRUE(rig.onTop());
    EXPECT_EQ(rig.window().frame(), windowFrame);
}

TEST(PipSessionFullScreen, UnpluggingTheFilledScreenEndsItAtOnceOnAScreenLeft) {
    FullScreenSessionRig rig;
    // Placed on the second screen, so filling takes that screen.
    rig.window().setFrame({1500, 100, 400, 225});
    rig.toggleAndLand();
    ASSERT_EQ(rig.window().frame(), secondScreen);
    // The second screen goes away while the window fills it.
    rig.screens = {firstScreen};
    EXPECT_FALSE(rig.session->rescueOffScreen()) << "the filled frame is not moved on its own";
    EXPECT_EQ(rig.window().frame(), secondScreen);
    LogCapture capture;
    emit QGuiApplication::primaryScreen()->availableGeometryChanged(QRect());
    // The exit is not done when the emit returns, hence the wait until the phase is windowed.
    ASSERT_TRUE(waitUntil([&] { return rig.phase() == Phase::windowed; }, 5000));
    EXPECT_TRUE(capture.contains("full screen: exit (screen-change) abcdefghijk back to 400x225"));
    EXPECT_TRUE(capture.contains("PiP rescued from off-screen after a display change"));
    // 1040 is the remaining screen's right edge, 1440, less the width of 400, with y kept at 100.
    EXPECT_EQ(rig.window().frame(), (Rect{1040, 100, 400, 225})) << "back from the lost screen, unanimated";
}

TEST(PipSessionFullScreen, ARearrangementKeepingTheFilledScreenKeepsIt) {
    FullScreenSessionRig rig;
    rig.toggleAndLand();
    // A new screen appears left of the first; the first keeps its place, so the filled frame still
    // matches a screen.
    rig.screens = {{-1920, 0, 1920, 1080}, firstScreen};
    emit QGuiApplication::primaryScreen()->availableGeometryChanged(QRect());
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.phase(), Phase::full);
    EXPECT_EQ(rig.window().frame(), firstScreen);
}

TEST(PipSessionFullScreen, ClosingWhileFilledTearsDownWithoutMovingBack) {
    FullScreenSessionRig rig;
    rig.toggleAndLand();
    LogCapture capture;
    // Closing while filled ends full screen without moving the window back, and leaves no frame to
    // restore.
    rig.session->tearDownOnce();
    EXPECT_TRUE(capture.contains("full screen: exit (close) abcdefghijk"));
    EXPECT_FALSE(capture.contains("back to"));
    EXPECT_EQ(rig.phase(), Phase::windowed);
    EXPECT_FALSE(rig.session->fullScreen().restoreFrame());
}

TEST(PipSessionFullScreen, TheRememberedFrameIsTheOneTheWindowGoesBackTo) {
    FullScreenSessionRig rig;
    rig.toggleAndLand();
    // A volume change makes the prefs hand on a delta once the clock moves on; its frame must be
    // the windowed one, not the filled screen.
    rig.session->setVolume(40);
    rig.clock->advance(1);
    ASSERT_FALSE(rig.handedOn.empty());
    EXPECT_EQ(rig.handedOn.back().frame, (PipRect{100, 100, 400, 225}));
}

TEST(PipSessionFullScreen, TheDesktopsResizesKeepTheVideosShapeOnlyWhileWindowed) {
    struct Case {
        Size proposed;
        Size taken;
    };
    // Proposed sizes from the desktop and what the window takes at 16:9: 280 is the least width,
    // and 280 × 9 / 16 = 157.5; likewise 480 × 300 becomes 480 × 270, because 480 × 9 / 16 = 270.
    const Case cases[] = {
        {{200, 112.5}, {280, 157.5}},  // never under the least width
        {{400, 245}, {400, 225}},      // the bottom edge alone leaves the size as it was
        {{480, 300}, {480, 270}},      // a corner drag resizes on the ratio
    };
    FullScreenSessionRig rig;
    for (const auto& c : cases) {
        EXPECT_EQ(rig.window().constrainSize(c.proposed), c.taken) << c.proposed.width << "x" << c.proposed.height;
    }
    rig.toggleAndLand();
    EXPECT_EQ(rig.window().constrainSize({1440, 900}), (Size{1440, 900})) << "the filled screen keeps its own shape";
    // The program's own sizes are not the desktop's: left as they are.
    rig.toggleAndLand();
    // A resize made by the program itself is not constrained, even after a round trip through full
    // screen.
    rig.window().resize(500, 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.window().size(), QSize(500, 300));
}

}  // namespace
}  // namespace telvane::test
