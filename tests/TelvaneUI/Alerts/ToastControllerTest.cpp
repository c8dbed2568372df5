/*
 * Drives ToastController through a fixture that replaces each outside dependency with a test
 * double: ManualTimers for time, a fixed screen layout, a fixed clock, an instant picture loader,
 * and recorders for opened URLs and played channels. Tests raise alerts with alert(), move time
 * with timers->advance(), and read the outcome through queue(), panel(), hasDwell(), isExiting(),
 * isPending() and window positions. The timing the tests rely on is a 6-second dwell once another
 * alert waits, an exit slide that ends within 0.26 seconds, and ten alerts leaving eight waiting.
 * Placement tests turn bottom-left-origin Points into Qt top-left window positions through
 * ScreenSpace.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>

#include <string>
#include <vector>

#include "TelvaneUI/Alerts/ToastController.h"
#include "ToastTestSupport.h"

namespace telvane {
namespace {

using testing::ManualTimers;
using testing::streamOf;

// One 1920 x 1080 screen with a 32-point bar along its top.
ToastController::ScreenState oneScreen() {
    // The visible area is the frame less the 32-point bar, 1080 - 32 = 1048 high from y 0, because
    // y grows upward here.
    return {.displays = {{.frame = {0, 0, 1920, 1080}, .visible = {0, 0, 1920, 1048}, .builtIn = false}},
            .pointer = {100, 100},
            .mainVisible = Rect{0, 0, 1920, 1048},
            .space = ScreenSpace(1080)};
}

class ToastControllerTest : public ::testing::Test {
protected:
    // The controller owns the timers after the move, so the raw pointer is taken first and stays
    // valid while toasts lives. The screens lambda reads the member on every call, so a test can
    // edit screens and then call placeToasts().
    ToastControllerTest() {
        auto owned = std::make_unique<ManualTimers>();
        timers = owned.get();
        toasts = std::make_unique<ToastController>(std::move(owned));
        toasts->screens = [this] { return screens; };
        toasts->clock = [] { return testing::testNow; };
        toasts->imageLoader = testing::pictureLoader();
        toasts->openURL = [this](const std::string& url) { opened.push_back(url); };
        toasts->onPlay = [this](const ChannelStatus& status) { played.push_back(status.channel.handle); };
    }

    // Shows a status whose video id is the handle plus "vid01", and returns the key the controller
    // files it under, computed the same way with std::nullopt as the second argument.
    std::string alert(const std::string& handle, StreamPhase phase = StreamPhase::live) {
        const auto status = streamOf(handle, phase, handle + "vid01");
        toasts->show(status, GroupMode::liveStreams);
        return ToastController::keyOf(status, std::nullopt);
    }

    // A toast that is sliding out stays the current key but has no window, so this is false while
    // it exits.
    bool showing(const std::string& key) const {
        return toasts->queue().current == key && toasts->panel(key) != nullptr;
    }

    ToastController::ScreenState screens = oneScreen();
    ManualTimers* timers = nullptr;
    std::unique_ptr<ToastController> toasts;
    std::vector<std::string> opened;
    std::vector<std::string> played;
};

// Timeline: alpha shows alone with no dwell. Bravo's arrival arms a 6-second dwell on alpha at t =
// 0. At t = 6 alpha starts its exit. By t = 6.26 bravo has a window, and it has no dwell because
// nothing waits behind it.
TEST_F(ToastControllerTest, SecondAlertGivesTheFirstADwellAndFollowsAfterItsExit) {
    const auto first = alert("alpha");
    EXPECT_TRUE(showing(first));
    EXPECT_FALSE(toasts->hasDwell(first));  // stays until dismissed

    const auto second = alert("bravo");
    EXPECT_TRUE(toasts->hasDwell(first));
    EXPECT_EQ(toasts->queue().waiting, std::vector<std::string>{second});

    timers->advance(5.9);
    EXPECT_TRUE(showing(first));
    timers->advance(0.1);
    // Sliding out: no window of its own any more, still the current key.
    EXPECT_EQ(toasts->panel(first), nullptr);
    EXPECT_TRUE(toasts->isExiting(first));
    EXPECT_EQ(toasts->queue().current, first);
    EXPECT_EQ(toasts->panel(second), nullptr);

    timers->advance(0.26);
    EXPECT_TRUE(showing(second));
    EXPECT_FALSE(toasts->isExiting(first));
    EXPECT_FALSE(toasts->hasDwell(second));  // nothing waits behind it
    EXPECT_FALSE(toasts->isPending(first));
}

// A 15-second auto-dismiss replaces the 6-second dwell, and even the last toast gets one. Alpha
// exits at 15 and bravo shows at 15.26. Bravo then exits at 30.26 and is gone by 30.52, leaving
// nothing queued or pending.
TEST_F(ToastControllerTest, AutoDismissAppliesToEveryToast) {
    AppSettings settings;
    settings.toastAutoDismissSeconds = 15;
    toasts->applySettings(settings);
    const auto first = alert("alpha");
    const auto second = alert("bravo");
    timers->advance(14.9);
    EXPECT_TRUE(showing(first));
    timers->advance(0.1 + 0.26);
    EXPECT_TRUE(showing(second));
    EXPECT_TRUE(toasts->hasDwell(second));
    timers->advance(15 + 0.26);
    EXPECT_TRUE(toasts->queue().isEmpty());
    EXPECT_EQ(toasts->pendingCount(), 0u);
}

// chan0 takes the screen and chan1 to chan9 queue behind it. When the ninth waiting key arrives,
// the oldest waiting one, chan1, is dropped. That leaves chan2 to chan9 waiting, and nine pending
// counting the current one.
TEST_F(ToastControllerTest, TenAlertsDropTheOldestWaitingOne) {
    std::vector<std::string> keys;
    for (int i = 0; i < 10; ++i) keys.push_back(alert("chan" + std::to_string(i)));
    EXPECT_TRUE(showing(keys[0]));
    EXPECT_EQ(toasts->queue().waiting.size(), 8u);
    EXPECT_EQ(toasts->queue().waiting.front(), keys[2]);
    EXPECT_FALSE(toasts->isPending(keys[1]));  // forgotten, never shown
    EXPECT_EQ(toasts->pendingCount(), 9u);
}

// Bravo arms alpha's dwell at t = 0. Charlie and delta, arriving at t = 3, must not restart it, so
// alpha exits at t = 6 rather than t = 9.
TEST_F(ToastControllerTest, ArmedDwellKeepsItsDeadline) {
    const auto first = alert("alpha");
    alert("bravo");
    timers->advance(3);
    alert("charlie");
    alert("delta");
    timers->advance(3);
    EXPECT_TRUE(toasts->isExiting(first));
}

// The same handle and video give the same key, so a repeat alert is a duplicate both while the
// toast shows and while it slides out.
TEST_F(ToastControllerTest, RealertWhileShownOrSlidingOutShowsNothingAndLeavesNoRecord) {
    const auto first = alert("alpha");
    alert("alpha");
    EXPECT_TRUE(toasts->queue().waiting.empty());

    toasts->panel(first)->closeButton()->click();
    EXPECT_TRUE(toasts->isExiting(first));
    // The same alert again while it slides out is a duplicate, with no record left behind.
    alert("alpha");
    EXPECT_FALSE(toasts->isPending(first));
    timers->advance(0.26);
    EXPECT_TRUE(toasts->queue().isEmpty());
    EXPECT_EQ(toasts->pendingCount(), 0u);

    // Once gone, the alert may show again.
    alert("alpha");
    EXPECT_TRUE(showing(first));
}

// At t = 6.26 bravo has just become current and is still sliding in when charlie queues behind it.
// clearAll() must send bravo out and drop charlie, and a second later nothing is on screen or
// exiting.
TEST_F(ToastControllerTest, ClearAllWhileSlidingIn) {
    const auto first = alert("alpha");
    alert("bravo");
    const auto second = ToastController::keyOf(streamOf("bravo", StreamPhase::live, "bravovid01"), std::nullopt);
    timers->advance(6);  // alpha slides out, bravo is next
    timers->advance(0.26);
    ASSERT_TRUE(showing(second));
    const auto third = alert("charlie");
    toasts->clearAll();
    EXPECT_TRUE(toasts->isExiting(second));
    EXPECT_TRUE(toasts->queue().isEmpty());
    EXPECT_EQ(toasts->pendingCount(), 0u);
    timers->advance(1);
    EXPECT_TRUE(toasts->queue().isEmpty());
    EXPECT_EQ(toasts->panel(third), nullptr);
    EXPECT_FALSE(toasts->isExiting(second));
    EXPECT_FALSE(toasts->isExiting(first));
}

// A toast that is already sliding out is closed by clearAll() at once, and the waiting bravo is
// dropped instead of following it.
TEST_F(ToastControllerTest, ClearAllClosesExitingToastsAtOnce) {
    const auto first = alert("alpha");
    const auto second = alert("bravo");
    timers->advance(6);
    ASSERT_TRUE(toasts->isExiting(first));
    toasts->clearAll();
    EXPECT_FALSE(toasts->isExiting(first));
    timers->advance(1);
    EXPECT_EQ(toasts->panel(second), nullptr);  // nothing follows
}

// Reduced motion removes the slide, so the window sits at its resting spot at once. For topRight,
// x = 1920 - 16 - 428 = 1476 and y = 1048 - 16 - 168 = 864 from the bottom, so Qt's top is 1080 -
// 864 - 168 = 48. The bottom corners rest 16 up, so Qt y = 1080 - 16 - 168 = 896.
TEST_F(ToastControllerTest, PlacementPerCornerThroughTheScreenFlip) {
    toasts->reduceMotion = [] { return true; };
    struct Case {
        ScreenCorner corner;
        Point resting;  // bottom-left origin, y up
        QPoint window;  // Qt's top-left position
    };
    const Case cases[] = {
        {ScreenCorner::topRight, {1476, 864}, {1476, 48}},
        {ScreenCorner::topLeft, {16, 864}, {16, 48}},
        {ScreenCorner::bottomRight, {1476, 16}, {1476, 896}},
        {ScreenCorner::bottomLeft, {16, 16}, {16, 896}},
    };
    for (const auto& c : cases) {
        // Clearing and then running a second lets the previous case's toast finish leaving, so
        // each case starts from an empty screen.
        toasts->clearAll();
        timers->advance(1);
        toasts->setCorner(c.corner);
        const auto key = alert("alpha");
        EXPECT_EQ(toasts->restingOrigin(), c.resting) << textOf(c.corner);
        ASSERT_NE(toasts->panel(key), nullptr);
        EXPECT_EQ(toasts->panel(key)->pos(), c.window) << textOf(c.corner);
        EXPECT_TRUE(toasts->panel(key)->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    }
}

TEST_F(ToastControllerTest, SlidesInFromTheCornersSideAndMovesWithTheCorner) {
    const auto key = alert("alpha");
    // Before the slide runs the window stands 10 points out toward the right edge.
    EXPECT_EQ(toasts->panel(key)->pos(), QPoint(1486, 48));
    // Changing the corner moves a toast that is already shown straight to the new corner's resting
    // spot.
    toasts->setCorner(ScreenCorner::bottomLeft);
    EXPECT_EQ(toasts->panel(key)->pos(), QPoint(16, 896));
}

TEST_F(ToastControllerTest, FollowsThePointerToAnotherScreen) {
    toasts->reduceMotion = [] { return true; };
    // A second screen above the main one, whose top is not Qt's y 0.
    screens.displays.push_back({.frame = {0, 1080, 1280, 720}, .visible = {0, 1080, 1280, 720}, .builtIn = false});
    screens.space = ScreenSpace(1080 + 720);  // main screen's bottom edge at Qt y 1800
    screens.pointer = {500, 1500};
    const auto key = alert("alpha");
    // The pointer's y of 1500 lies on the upper screen, which spans 1080 to 1800. The toast rests
    // at its top-right: x = 1280 - 16 - 428 = 836 and y = 1616, so Qt y = 1800 - 1616 - 168 = 16.
    EXPECT_EQ(toasts->restingOrigin(), (Point{1280 - 16 - 428, 1800 - 16 - 168}));
    EXPECT_EQ(toasts->panel(key)->pos(), QPoint(836, 16));
    // The screens change: the pointer is back on the main screen.
    screens.pointer = {100, 100};
    toasts->placeToasts();
    // Back on the main screen the resting origin is (1476, 864) again, and Qt y = 1800 - 864 - 168
    // = 768.
    EXPECT_EQ(toasts->panel(key)->pos(), QPoint(1476, 720 + 48));
}

TEST_F(ToastControllerTest, NoUsableDisplayMovesNothing) {
    const auto key = alert("alpha");
    const Point before = toasts->restingOrigin();
    // The only display is too small for the card, so placeToasts() keeps the last resting origin
    // and leaves the window where it was.
    screens.displays = {{.frame = {0, 0, 1, 1}, .visible = {0, 0, 1, 1}, .builtIn = false}};
    toasts->placeToasts();
    EXPECT_EQ(toasts->restingOrigin(), before);
    EXPECT_NE(toasts->panel(key), nullptr);
}

// The pip chip passes the status to onPlay, which is recorded as its handle. The watch chip opens
// streamOf's watch URL. Neither click starts the exit.
TEST_F(ToastControllerTest, ChipsOpenPagesAndPlayWithoutDismissing) {
    const auto live = alert("alpha");
    ToastView* view = toasts->panel(live);
    view->chip(NotificationAction::pip)->click();
    view->chip(NotificationAction::watch)->click();
    EXPECT_EQ(played, std::vector<std::string>{"alpha"});
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.youtube.com/watch?v=alphavid01"});
    EXPECT_TRUE(showing(live));
}

// An ended stream offers no watch chip. Its channel chip opens the @handle page and also starts
// the toast's exit.
TEST_F(ToastControllerTest, ChannelChipOpensTheChannelPageAndCloses) {
    const auto ended = alert("alpha", StreamPhase::ended);
    ToastView* view = toasts->panel(ended);
    EXPECT_EQ(view->chip(NotificationAction::watch), nullptr);
    view->chip(NotificationAction::channel)->click();
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.youtube.com/@alpha"});
    EXPECT_TRUE(toasts->isExiting(ended));
}

// With no onPlay set, clicking the thumbnail must neither fail nor dismiss the toast.
TEST_F(ToastControllerTest, PlayControlsDoNothingWithoutAPlayer) {
    toasts->onPlay = nullptr;
    const auto key = alert("alpha");
    toasts->panel(key)->thumbnailButton()->click();
    EXPECT_TRUE(showing(key));
}

}  // namespace
}  // namespace telvane
