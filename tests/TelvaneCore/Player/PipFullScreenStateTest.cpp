/*
 * Checks PipFullScreenState, which moves a picture-in-picture panel between its own frame and a
 * whole screen through four phases: windowed, entering, full and exiting. A toggle key or a
 * deferred button action starts a move. The state saves the frame to restore, picks the screen,
 * asks the host to animate, and lands the phase on the animation's completion or on a 0.4 s
 * backstop timer, whichever comes first. FakeWindow records every host call and completes an
 * animation only when finishAnimation is called, and FakeScheduler advances timers by hand, so
 * each step can be checked. Screen changes, the app's active state, pointer idleness and closing
 * all go through the same state.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FakeScheduler.h"
#include "GeometryPrinters.h"
#include "TelvaneCore/Player/PipFullScreenState.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane::test {
namespace {

using Phase = PipFullScreen::Phase;
using Reason = PipFullScreen::ExitReason;

// Rects read as x, y, width, height. The 1440x900 screen sits at the origin and the 1920x1080
// screen to its right, and the small frame lies inside the left one.
const Rect narrowScreen{0, 0, 1440, 900};
const Rect wideScreen{1440, 0, 1920, 1080};
const Rect smallFrame{100, 100, 400, 225};

// A window on a desktop the test describes; moves end only when the test says.
struct FakeWindow : PipFullScreenHost {
    std::optional<Rect> frame = smallFrame;
    std::vector<Rect> screens{narrowScreen, wideScreen};
    bool active = true;
    bool isPinned = false;
    bool closing = false;
    bool reduced = false;
    bool pointerInside = true;
    std::optional<bool> filledOnTop;  // what the last filled look asked; none while windowed
    // Counts showWindowed calls, so a restore can be seen happening once or not at all.
    int windowedLooks = 0;
    bool watching = false;
    bool pointerHidden = false;
    int idleChanges = 0;
    int rescues = 0;
    // Animation targets in order; finishAnimation lands on the last one.
    std::vector<Rect> animatedTo;
    // Holds only the latest animation's completion, since each new animation replaces it; to
    // deliver an earlier move's completion late, it must be taken out first.
    std::function<void()> animationEnded;

    std::string videoId() const override { return "vid"; }
    bool hasPanel() const override { return frame.has_value(); }
    bool tornOrClosing() const override { return closing; }
    // With no panel, the frame reads as an empty rect.
    Rect panelFrame() const override { return frame.value_or(Rect{}); }
    void setPanelFrame(const Rect& f) override { frame = f; }
    void animatePanelFrame(const Rect& f, std::function<void()> ended) override {
        animatedTo.push_back(f);
        animationEnded = std::move(ended);
    }
    bool reducesMotion() const override { return reduced; }
    std::vector<Rect> platformScreenFrames() const override { return screens; }
    bool platformAppActive() const override { return active; }
    bool pinned() const override { return isPinned; }
    bool hasChatWindow() const override { return false; }
    void showFilling(bool onTop) override { filledOnTop = onTop; }
    void showWindowed() override {
        filledOnTop.reset();
        ++windowedLooks;
    }
    void watchDesktop(bool on) override { watching = on; }
    bool pointerInsidePanel() const override { return pointerInside; }
    void setPointerHidden(bool hidden) override { pointerHidden = hidden; }
    void pointerIdleChanged() override { ++idleChanges; }
    void rescueAfterScreenChange() override { ++rescues; }

    // The running animation arrives at its frame and reports it.
    void finishAnimation() {
        if (!animatedTo.empty()) frame = animatedTo.back();
        // The callback is cleared before it runs, so it cannot fire twice and any animation it
        // starts keeps its own completion.
        if (auto ended = std::exchange(animationEnded, nullptr)) ended();
    }
};

struct FullScreenRig {
    FakeScheduler clock;
    FakeWindow window;
    // Declared after clock and window, so both exist when the state is built with them.
    PipFullScreenState state{clock, window};

    // Sends Return with Shift alone by default; repeat and text are passed to handleKey as the
    // held-key and text-field arguments.
    bool key(bool shift = true, bool repeat = false, bool text = false) {
        return state.handleKey({PipFullScreen::returnKeyCode, shift, false, false, false}, repeat, text);
    }
    // Entered and landed on the left screen.
    void fill() {
        key();
        window.finishAnimation();
    }
};

TEST(PipFullScreenState, TheToggleKeyThroughEveryPhase) {
    // From the phase reached by `before` keys (each landed or not), one more key press.
    struct Case {
        std::string name;
        std::vector<bool> landBefore;  // one entry per earlier key: whether its move landed
        Phase after;
        Rect landsOn;
    };
    // The left screen is filled because smallFrame lies on it. A key pressed while entering or
    // exiting heads for the other end at once, without waiting for a landing.
    const Case cases[] = {
        {"windowed enters", {}, Phase::entering, narrowScreen},
        {"full exits", {true}, Phase::exiting, smallFrame},
        {"entering turns back", {false}, Phase::exiting, smallFrame},
        {"exiting turns round to the screen", {true, false}, Phase::entering, narrowScreen},
    };
    for (const auto& c : cases) {
        FullScreenRig rig;
        // Replays the earlier keys, landing each move or leaving it in flight.
        for (bool land : c.landBefore) {
            rig.key();
            if (land) rig.window.finishAnimation();
        }
        // The toggle is consumed in every phase, and the new target is both animated to and
        // reported as the landing target.
        EXPECT_TRUE(rig.key()) << c.name;
        EXPECT_EQ(rig.state.phase(), c.after) << c.name;
        ASSERT_FALSE(rig.window.animatedTo.empty()) << c.name;
        EXPECT_EQ(rig.window.animatedTo.back(), c.landsOn) << c.name;
        EXPECT_EQ(rig.state.landingTarget(), c.landsOn) << c.name;
    }
}

TEST(PipFullScreenState, KeysThatDoNotToggle) {
    struct Case {
        std::string name;
        PipInputAdapter::KeyInput key;
        bool repeat;
        bool text;
        bool closing;
        bool consumed;
    };
    // Only Shift alone with Return toggles. Plain Return, Return with Super or Alt added, and a
    // key typed in a text field are not consumed; a held key or a closing window is consumed
    // without moving anything.
    const auto shiftReturn = PipInputAdapter::KeyInput{PipFullScreen::returnKeyCode, true, false, false, false};
    const Case cases[] = {
        {"plain Return", {PipFullScreen::returnKeyCode, false, false, false, false}, false, false, false, false},
        {"Alt+Shift+Return", {PipFullScreen::returnKeyCode, true, false, true, false}, false, false, false, false},
        {"Super+Shift+Return", {PipFullScreen::returnKeyCode, true, true, false, false}, false, false, false, false},
        {"a text field keeps it", shiftReturn, false, true, false, false},
        {"a held key is swallowed", shiftReturn, true, false, false, true},
        {"a closing window swallows it", shiftReturn, false, false, true, true},
    };
    for (const auto& c : cases) {
        FullScreenRig rig;
        rig.window.closing = c.closing;
        EXPECT_EQ(rig.state.handleKey(c.key, c.repeat, c.text), c.consumed) << c.name;
        EXPECT_EQ(rig.state.phase(), Phase::windowed) << c.name;
        EXPECT_TRUE(rig.window.animatedTo.empty()) << c.name;
    }
    // Keypad Enter with Shift toggles just as Return does.
    FullScreenRig keypad;
    EXPECT_TRUE(keypad.state.handleKey({PipFullScreen::keypadEnterKeyCode, true, false, false, false}, false, false));
    EXPECT_EQ(keypad.state.phase(), Phase::entering);
}

TEST(PipFullScreenState, EnteringSavesTheFrameWatchesTheDesktopAndLandsOnce) {
    FullScreenRig rig;
    // The frame spans x 1300 to 1700, 140 pixels on the left screen and 260 on the right, so the
    // right screen is filled.
    rig.window.frame = Rect{1300, 100, 400, 225};  // mostly on the right screen
    LogCapture capture;
    // Entering saves that frame, starts watching the desktop and lifts the window on top while the
    // app is active, all before the move lands.
    rig.key();
    EXPECT_EQ(rig.state.restoreFrame(), (Rect{1300, 100, 400, 225}));
    EXPECT_EQ(rig.state.filling(), wideScreen);
    EXPECT_TRUE(rig.window.watching);
    EXPECT_EQ(rig.window.filledOnTop, true) << "lifted while the program is active";
    EXPECT_TRUE(capture.contains("full screen: enter (key) vid filling 1920x1080, pinned=false, chat=false"));
    rig.window.finishAnimation();
    EXPECT_EQ(rig.state.phase(), Phase::full);
    EXPECT_EQ(rig.window.frame, wideScreen);
    // The backstop finds the move landed.
    rig.window.frame = Rect{0, 0, 10, 10};
    // When the 0.4 s backstop fires the move has already landed, so the frame as moved since is
    // left alone.
    rig.clock.advance(0.4);
    EXPECT_EQ(rig.window.frame, (Rect{0, 0, 10, 10}));
    EXPECT_EQ(rig.state.phase(), Phase::full);
}

TEST(PipFullScreenState, TheBackstopLandsAMoveWhoseCompletionNeverCame) {
    FullScreenRig rig;
    rig.key();
    // No completion arrives: at 0.39 s the move is still entering, and at 0.4 s the backstop sets
    // the target frame and lands it.
    rig.clock.advance(0.39);
    EXPECT_EQ(rig.state.phase(), Phase::entering);
    rig.clock.advance(0.01);
    EXPECT_EQ(rig.state.phase(), Phase::full);
    EXPECT_EQ(rig.window.frame, narrowScreen);
    // The completion arriving late is an older move's: nothing happens.
    rig.key();
    // Takes the exit's completion out so it can be delivered after a newer move has started.
    auto lateEnd = std::exchange(rig.window.animationEnded, nullptr);
    rig.key();  // turned round toward the screen again
    lateEnd();
    EXPECT_EQ(rig.state.phase(), Phase::entering) << "the exit's landing is ignored";
}

TEST(PipFullScreenState, WithReducedMotionMovesJumpAndLandAtOnce) {
    FullScreenRig rig;
    // With reduced motion each move sets the frame directly and lands at once, so no animation is
    // recorded and no backstop timer is left pending.
    rig.window.reduced = true;
    rig.key();
    EXPECT_EQ(rig.state.phase(), Phase::full);
    EXPECT_EQ(rig.window.frame, narrowScreen);
    rig.key();
    EXPECT_EQ(rig.state.phase(), Phase::windowed);
    EXPECT_EQ(rig.window.frame, smallFrame);
    EXPECT_TRUE(rig.window.animatedTo.empty());
    EXPECT_EQ(rig.clock.pending(), 0u);
}

TEST(PipFullScreenState, NoScreenLeavesTheWindowAlone) {
    FullScreenRig rig;
    // With no screen to fill, the key is still consumed, but no frame is saved and the desktop is
    // not watched.
    rig.window.screens.clear();
    EXPECT_TRUE(rig.key());
    EXPECT_EQ(rig.state.phase(), Phase::windowed);
    EXPECT_FALSE(rig.window.watching);
    EXPECT_FALSE(rig.state.restoreFrame());
}

TEST(PipFullScreenState, ALandedExitRestoresTheWindowAndRunsTheDeferredActionOnce) {
    FullScreenRig rig;
    rig.fill();
    int ran = 0;
    // While full, deferring an action starts the exit and returns true.
    EXPECT_TRUE(rig.state.deferUntilExited([&] { ++ran; }));
    EXPECT_EQ(rig.state.phase(), Phase::exiting);
    // A second button during the exit only replaces the action.
    int secondRan = 0;
    const auto moves = rig.window.animatedTo.size();
    EXPECT_TRUE(rig.state.deferUntilExited([&] { ++secondRan; }));
    EXPECT_EQ(rig.window.animatedTo.size(), moves);
    // Landing restores smallFrame, shows the windowed look once, stops watching and clears the
    // saved frame and screen; only the action that replaced the first one runs.
    rig.window.finishAnimation();
    EXPECT_EQ(rig.state.phase(), Phase::windowed);
    EXPECT_EQ(rig.window.frame, smallFrame);
    EXPECT_EQ((std::pair{ran, secondRan}), (std::pair{0, 1}));
    EXPECT_EQ(rig.window.windowedLooks, 1);
    EXPECT_FALSE(rig.window.watching);
    EXPECT_FALSE(rig.state.restoreFrame());
    EXPECT_FALSE(rig.state.filling());
    EXPECT_FALSE(rig.state.deferUntilExited([&] { ++ran; })) << "windowed: the button acts at once";
    // Advancing the clock shows that the refused action was never queued.
    rig.clock.advance(1);
    EXPECT_EQ(ran, 0);
}

TEST(PipFullScreenState, EnteringAgainDropsADeferredAction) {
    FullScreenRig rig;
    rig.fill();
    int ran = 0;
    rig.state.deferUntilExited([&] { ++ran; });
    // Turning back toward the screen discards the deferred action, so the later exit lands with
    // nothing to run.
    rig.key();
    rig.window.finishAnimation();
    rig.key();
    rig.window.finishAnimation();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(rig.state.phase(), Phase::windowed);
}

TEST(PipFullScreenState, ScreenChanges) {
    struct Case {
        std::string name;
        std::vector<Rect> screensAfter;
        Phase phase;
        int rescues;
    };
    // If the filled screen is gone or has changed size, the panel leaves full screen at once
    // without animating, goes back to its saved frame, and the host's rescue runs once.
    // Rearranging another screen while the filled one stays the same keeps it full.
    const Case cases[] = {
        {"the filled screen unplugged", {wideScreen}, Phase::windowed, 1},
        {"every screen gone", {}, Phase::windowed, 1},
        {"the filled screen resized", {{0, 0, 1280, 800}, wideScreen}, Phase::windowed, 1},
        {"another screen rearranged", {{-1920, 0, 1920, 1080}, narrowScreen}, Phase::full, 0},
    };
    for (const auto& c : cases) {
        FullScreenRig rig;
        rig.fill();
        LogCapture capture;
        // Replaces the host's screen list for screensChanged.
        rig.state.screensProvider = [&] { return c.screensAfter; };
        const auto moves = rig.window.animatedTo.size();
        rig.state.screensChanged();
        EXPECT_EQ(rig.state.phase(), c.phase) << c.name;
        EXPECT_EQ(rig.window.rescues, c.rescues) << c.name;
        EXPECT_EQ(rig.window.animatedTo.size(), moves) << c.name << ": never animated";
        if (c.rescues) {
            EXPECT_EQ(rig.window.frame, smallFrame) << c.name;
            EXPECT_TRUE(capture.contains("full screen: exit (screen-change) vid back to 400x225")) << c.name;
        }
    }
}

TEST(PipFullScreenState, TheLevelFollowsTheActiveProgramUnlessPinned) {
    struct Case {
        bool pinned;
        bool active;
        bool onTop;
    };
    // Each case is pinned, active, expected on top: a pinned window stays on top, and an unpinned
    // one is on top only while the program is active.
    const Case cases[] = {{false, true, true}, {false, false, false}, {true, false, true}, {true, true, true}};
    for (const auto& c : cases) {
        FullScreenRig rig;
        rig.window.isPinned = c.pinned;
        rig.fill();
        // Replaces the active check that refreshWindow reads.
        rig.state.appActiveProvider = [&] { return c.active; };
        rig.state.refreshWindow();
        EXPECT_EQ(rig.window.filledOnTop, c.onTop) << c.pinned << c.active;
    }
    FullScreenRig windowed;
    windowed.state.refreshWindow();
    EXPECT_FALSE(windowed.window.filledOnTop) << "nothing while windowed";
}

TEST(PipFullScreenState, ThePointerHidesAfterRestingOverTheFilledWindow) {
    FullScreenRig rig;
    rig.fill();
    // Once landed, a pointer resting inside the panel is hidden at 2.5 s, and each hide or show is
    // reported through pointerIdleChanged.
    rig.clock.advance(2.49);
    EXPECT_FALSE(rig.window.pointerHidden);
    rig.clock.advance(0.01);
    EXPECT_TRUE(rig.window.pointerHidden);
    EXPECT_TRUE(rig.state.pointerIdle());
    EXPECT_EQ(rig.window.idleChanges, 1);
    // A move shows it and starts the wait again.
    rig.clock.advance(1);
    rig.state.pointerMoved();
    EXPECT_FALSE(rig.window.pointerHidden);
    EXPECT_EQ(rig.window.idleChanges, 2);
    // The 2.5 s wait counts again from the move.
    rig.clock.advance(2.49);
    EXPECT_FALSE(rig.window.pointerHidden);
    rig.clock.advance(0.01);
    EXPECT_TRUE(rig.window.pointerHidden);
    // Leaving full screen shows it.
    rig.key();
    rig.window.finishAnimation();
    EXPECT_FALSE(rig.window.pointerHidden);
    EXPECT_FALSE(rig.state.pointerIdle());
}

TEST(PipFullScreenState, ThePointerOutsideOrBeforeLandingStaysShown) {
    FullScreenRig outside;
    // A pointer outside the panel is never hidden, even after 3 s full.
    outside.window.pointerInside = false;
    outside.fill();
    outside.clock.advance(3);
    EXPECT_FALSE(outside.window.pointerHidden);
    FullScreenRig entering;
    entering.key();
    entering.window.animationEnded = nullptr;  // the move and its backstop never land
    entering.state.pointerMoved();
    entering.window.closing = true;
    entering.clock.advance(3);
    EXPECT_FALSE(entering.window.pointerHidden) << "only a landed window hides it";
}

TEST(PipFullScreenState, ClosingWhileFilledDropsEverythingWithoutMovingBack) {
    FullScreenRig rig;
    rig.fill();
    rig.key();  // exiting, not landed
    int ran = 0;
    rig.state.deferUntilExited([&] { ++ran; });
    LogCapture capture;
    // dropForClose returns to windowed at once, logs the close and stops watching; the saved frame
    // is not restored and the deferred action is dropped.
    rig.state.dropForClose();
    EXPECT_TRUE(capture.contains("full screen: exit (close) vid"));
    EXPECT_EQ(rig.state.phase(), Phase::windowed);
    EXPECT_FALSE(rig.window.watching);
    // The exit's completion and any timers arriving afterwards leave the panel where it was.
    rig.window.animationEnded();
    rig.clock.advance(1);
    EXPECT_EQ(rig.window.frame, narrowScreen) << "left where it was";
    EXPECT_EQ(rig.window.windowedLooks, 0) << "nothing restored for a closing window";
    EXPECT_EQ(ran, 0);
    // A second drop restores nothing either.
    rig.state.dropForClose();
    EXPECT_EQ(rig.window.windowedLooks, 0);
}

}  // namespace
}  // namespace telvane::test
