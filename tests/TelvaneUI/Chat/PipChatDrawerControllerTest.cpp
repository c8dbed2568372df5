/*
 * Tests PipChatDrawerController on the fakes from DrawerFakes.h, with no web engine. Each test
 * builds a DrawerRig and sets the host's fields and player state. It then drives the controller
 * through public calls such as toggle, openDrawer, sync, the drag calls and broadcastEnded, and
 * reads what the fakes and host recorded. Paint holds and slides are finished by hand, by running
 * the stored ready action or calling finishSlide, so each state between a call and the end of its
 * animation can be checked.
 */
#include <gtest/gtest.h>

#include "DrawerFakes.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane {
namespace {

using namespace telvane::test;
using Side = PipChatDock::Side;

// The player of the rig: 640 x 360 at x 1000 with 920 points free on its right.
constexpr Rect docked{1640, 300, 394, 360};
// The same size as docked but 400 points to its left, inside the player's span from 1000 to 1640.
constexpr Rect tucked{1240, 300, 394, 360};

// Live chat needs a player height of at least 360 and comments at least 220. A vertical player
// does not fit, even at 900.
TEST(PipChatDrawerFits, FollowsHeightModeAndAspect) {
    struct Case {
        double height;
        bool comments;
        bool vertical;
        bool fits;
    };
    for (const Case c : {Case{359, false, false, false}, Case{360, false, false, true}, Case{219, true, false, false},
                         Case{220, true, false, true}, Case{900, false, true, false}}) {
        DrawerRig rig;
        rig.host.frame.height = c.height;
        rig.host.state.setBroadcastEnded(c.comments);
        if (c.vertical) rig.host.aspect = PipAspect::vertical;
        EXPECT_EQ(rig.drawer.fits(), c.fits) << c.height << " comments " << c.comments;
    }
    // With no host, the drawer does not fit and its docked frame is an empty Rect.
    DrawerRig lost;
    lost.drawer.setHost(nullptr);
    EXPECT_FALSE(lost.drawer.fits());
    EXPECT_EQ(lost.drawer.dockedFrame(), Rect{});
}

// At 359 the chat is wanted, but no window is built and the bar is disabled with a hint. At 360 a
// sync builds the chat and holds it for the paint.
TEST(PipChatDrawerFits, ShortPlayerKeepsTheDrawerShutUntilTallEnough) {
    DrawerRig rig;
    rig.host.frame.height = 359;
    rig.host.state.setChatOpen(true);
    rig.drawer.placeHandleBar();
    rig.drawer.sync(false);
    EXPECT_TRUE(rig.chats.empty());
    EXPECT_FALSE(rig.bar->available);
    EXPECT_EQ(rig.bar->help, "Make the window taller for live chat");

    rig.host.frame.height = 360;
    rig.drawer.sync(false);
    EXPECT_TRUE(rig.bar->available);
    ASSERT_EQ(rig.chats.size(), 1u);
    EXPECT_TRUE(rig.last().ready) << "an automatic open waits for the paint";
}

// An automatic open builds the chat at the tucked frame and does not slide it; the drawer counts
// as out only once the held action runs.
TEST(PipChatDrawerOpen, AutomaticOpenWaitsBehindThePlayerThenSlidesOut) {
    DrawerRig rig;
    LogCapture log;
    rig.host.state.setChatOpen(true);
    rig.drawer.openDrawer();
    ASSERT_EQ(rig.chats.size(), 1u);
    FakeChatRecord& chat = rig.last();
    EXPECT_EQ(chat.frame, tucked);
    EXPECT_FALSE(chat.called("slide open"));
    EXPECT_FALSE(rig.host.state.chatDrawerOut());
    EXPECT_TRUE(log.contains("chat drawer abcdefghijk: waits behind the player for the chat to paint (backstop 4s)"));
    EXPECT_GT(rig.host.policies, 0);

    // The paint hold takes the action and runs it.
    auto ready = std::exchange(chat.ready, {});
    ready();
    EXPECT_TRUE(chat.called("fade in"));
    EXPECT_EQ(chat.slidingTo, docked);
    EXPECT_TRUE(rig.host.state.chatDrawerOut());
    ASSERT_FALSE(rig.host.resizeBarMoves.empty());
    EXPECT_EQ(rig.host.resizeBarMoves.back(), docked);
    EXPECT_FALSE(chat.called("bloom"));
    // The bloom is played only when the slide finishes.
    chat.finishSlide();
    EXPECT_TRUE(chat.called("bloom"));
}

// A click does not wait for the paint: it slides out at once and takes one preferences snapshot.
TEST(PipChatDrawerOpen, PaintedOrClickedOpensAtOnce) {
    DrawerRig clicked;
    clicked.drawer.toggle();
    ASSERT_EQ(clicked.chats.size(), 1u);
    EXPECT_TRUE(clicked.host.state.chatOpen());
    EXPECT_TRUE(clicked.last().called("slides out click"));
    EXPECT_EQ(clicked.last().slidingTo, docked);
    EXPECT_FALSE(clicked.last().ready);
    EXPECT_EQ(clicked.host.snapshots, 1);
    EXPECT_TRUE(clicked.bar->open);

    // A held drawer that is dropped before its action runs does nothing.
    DrawerRig stale;
    stale.host.state.setChatOpen(true);
    stale.drawer.openDrawer();
    auto ready = std::exchange(stale.last().ready, {});
    stale.drawer.tearDown();
    ready();
    EXPECT_FALSE(stale.chats[0]->called("slide open"));
}

// Toggling while the open is held takes over the same chat, slides it out and saves no
// preferences.
TEST(PipChatDrawerToggle, HeldDrawerIsReleasedWithoutSaving) {
    DrawerRig rig;
    rig.host.state.setChatOpen(true);
    rig.drawer.openDrawer();
    rig.drawer.toggle();
    EXPECT_TRUE(rig.last().called("slides out click"));
    EXPECT_EQ(rig.last().slidingTo, docked);
    EXPECT_EQ(rig.host.snapshots, 0);
    EXPECT_EQ(rig.chats.size(), 1u);

    // Once out, the button closes it and reports the preferences at once.
    rig.drawer.toggle();
    EXPECT_FALSE(rig.host.state.chatOpen());
    EXPECT_FALSE(rig.host.state.chatDrawerOut());
    EXPECT_TRUE(rig.last().called("slide shut"));
    EXPECT_NE(rig.drawer.chatClosing(), nullptr);
    // A nullopt move means the resize bar no longer lines up with any chat.
    EXPECT_EQ(rig.host.resizeBarMoves.back(), std::nullopt);
    EXPECT_EQ(rig.host.snapshots, 1);
    rig.last().finishSlide();
    EXPECT_EQ(rig.drawer.chatClosing(), nullptr);
}

// Below the 360 minimum, a toggle changes nothing and builds no chat.
TEST(PipChatDrawerToggle, TooShortChangesNothing) {
    DrawerRig rig;
    rig.host.frame.height = 200;
    rig.drawer.toggle();
    EXPECT_FALSE(rig.host.state.chatOpen());
    EXPECT_TRUE(rig.chats.empty());
    EXPECT_EQ(rig.host.snapshots, 0);
}

// A live resize or a resize drag each stops an unforced sync on its own; a forced sync goes ahead
// anyway.
TEST(PipChatDrawerSync, WaitsForResizesUnlessForced) {
    DrawerRig rig;
    rig.host.state.setChatOpen(true);
    for (auto* flag : {&rig.host.liveResize, &rig.host.resizeDrag}) {
        *flag = true;
        rig.drawer.sync(false);
        EXPECT_TRUE(rig.chats.empty());
        *flag = false;
    }
    rig.host.resizeDrag = true;
    rig.drawer.sync(true);
    ASSERT_EQ(rig.chats.size(), 1u);

    // Not wanted any more: it goes.
    rig.host.state.setChatOpen(false);
    rig.drawer.sync(true);
    EXPECT_EQ(rig.drawer.chat(), nullptr);
    EXPECT_TRUE(rig.last().called("slide shut"));

    // A window still waiting for its reveal opens the chat from the reveal instead.
    DrawerRig waiting;
    waiting.host.state.setChatOpen(true);
    waiting.host.awaitsReveal = true;
    waiting.drawer.sync(false);
    EXPECT_TRUE(waiting.chats.empty());
}

// With keepLoaded set, closing parks the chat instead of tearing it down, and the next open takes
// that same chat out.
TEST(PipChatDrawerPark, PluginKeepsAShutChatLoaded) {
    DrawerRig rig;
    LogCapture log;
    rig.host.options = {.keepLoaded = true, .tap = true, .column = false};
    rig.drawer.toggle();
    ASSERT_EQ(rig.chats.size(), 1u);
    EXPECT_TRUE(rig.last().tapWanted);
    rig.drawer.toggle();
    EXPECT_TRUE(rig.last().called("park"));
    EXPECT_FALSE(rig.last().torn);
    EXPECT_NE(rig.drawer.parkedChat(), nullptr);
    EXPECT_TRUE(log.contains("chat drawer abcdefghijk: parked (shut) — kept loaded for the chat plugin"));

    // Opening again takes the parked chat out rather than building another.
    rig.drawer.toggle();
    EXPECT_EQ(rig.chats.size(), 1u);
    EXPECT_TRUE(rig.last().called("unpark"));
    EXPECT_TRUE(rig.last().called("slides out unpark"));
    EXPECT_TRUE(log.contains("chat drawer abcdefghijk: unparked (click)"));

    // In comments mode the chat is torn down instead.
    DrawerRig comments;
    comments.host.options = {.keepLoaded = true, .tap = true, .column = false};
    comments.host.state.setBroadcastEnded(true);
    comments.drawer.toggle();
    comments.drawer.toggle();
    EXPECT_EQ(comments.drawer.parkedChat(), nullptr);
    EXPECT_TRUE(comments.last().called("slide shut"));
}

// Parking for the plugin needs the wish, a player window, a widescreen player and a live
// broadcast. Each case breaks one of these.
TEST(PipChatDrawerPark, ForPluginOnlyWhereTheChatIsLive) {
    struct Case {
        const char* name;
        std::function<void(FakeDrawerHost&)> arrange;
        bool parks;
    };
    const std::vector<Case> cases{
        {"wanted", [](FakeDrawerHost&) {}, true},
        {"vertical", [](FakeDrawerHost& h) { h.aspect = PipAspect::vertical; }, false},
        {"comments", [](FakeDrawerHost& h) { h.state.setBroadcastEnded(true); }, false},
        {"not wanted", [](FakeDrawerHost& h) { h.options.keepLoaded = false; }, false},
        {"no window", [](FakeDrawerHost& h) { h.hasWindow = false; }, false},
    };
    for (const Case& c : cases) {
        DrawerRig rig;
        rig.host.options = {.keepLoaded = true, .tap = false, .column = true};
        c.arrange(rig.host);
        rig.drawer.parkForPlugin();
        EXPECT_EQ(rig.drawer.parkedChat() != nullptr, c.parks) << c.name;
        if (c.parks) {
            EXPECT_TRUE(rig.last().called("mark parked"));
            EXPECT_EQ(rig.last().frame, tucked);
            // A parked chat sits at the tucked frame and gets no handle bar.
            EXPECT_FALSE(rig.bar->shown) << "parking places no handle bar";
        }
    }
}

TEST(PipChatDrawerPark, ReleasedWhenTheWindowCloses) {
    DrawerRig rig;
    LogCapture log;
    rig.host.options = {.keepLoaded = true, .tap = true, .column = false};
    rig.drawer.parkForPlugin();
    rig.drawer.tearDown();
    EXPECT_TRUE(rig.last().torn);
    EXPECT_TRUE(log.contains("chat drawer abcdefghijk: parked chat released (the window closed)"));
}

// Pulls from shut by `fraction` of the travel and lets go at `velocity` (away from the player positive).
struct PullCase {
    Side side;
    double fraction;
    double velocity;
    bool opens;
};

// Without a fling, half the travel stays shut and 0.51 opens. A fling of 400 outward opens at 0.4,
// and a fling of 400 back shuts at 0.6. sign mirrors the offsets for the left side.
TEST(PipChatDrawerPull, FractionAndFlingDecide) {
    for (const PullCase c : {PullCase{Side::right, 0.4, 400, true}, PullCase{Side::right, 0.6, -400, false},
                             PullCase{Side::right, 0.5, 0, false}, PullCase{Side::right, 0.51, 0, true},
                             PullCase{Side::left, 0.4, 400, true}, PullCase{Side::left, 0.6, -400, false}}) {
        DrawerRig rig;
        // A player at x 1920 reaches the screen's right edge at 2560, so no room is left there.
        if (c.side == Side::left) rig.host.frame.x = 2560 - 640;  // no room on the right
        rig.drawer.reconsiderSide();
        ASSERT_EQ(rig.drawer.chatSide(), c.side);
        const double sign = c.side == Side::left ? -1 : 1;
        rig.drawer.dragBegan();
        ASSERT_TRUE(rig.drawer.draggingChat());
        const double travel = std::abs(rig.drawer.dockedFrame().x - rig.drawer.hiddenFrame().x);
        rig.drawer.dragChanged(sign * travel * c.fraction);
        // While dragging, the chat's x is the hidden x plus the pulled offset.
        EXPECT_NEAR(rig.last().frame->x, rig.drawer.hiddenFrame().x + sign * travel * c.fraction, 1e-9);
        EXPECT_EQ(rig.host.resizeBarPlacements.size(), 1u);
        rig.drawer.dragEnded(sign * travel * c.fraction, sign * c.velocity);
        EXPECT_EQ(rig.host.state.chatOpen(), c.opens) << c.fraction << " at " << c.velocity;
        EXPECT_EQ(rig.host.state.chatDrawerOut(), c.opens);
        EXPECT_EQ(rig.drawer.chat() != nullptr, c.opens);
        EXPECT_EQ(rig.last().called("retract"), !c.opens);
        // Every release, whether it opens or shuts, takes one snapshot.
        EXPECT_EQ(rig.host.snapshots, 1);
    }
}

TEST(PipChatDrawerPull, PinnedWindowIsNotPulled) {
    DrawerRig rig;
    rig.host.state.setPinned(true);
    rig.drawer.dragBegan();
    EXPECT_FALSE(rig.drawer.draggingChat());
    EXPECT_TRUE(rig.chats.empty());
}

// A drag takes over a held open. A release at 400 with no fling slides the chat to docked.
TEST(PipChatDrawerPull, TakesAHeldDrawerAndStartsFromOutWhenOut) {
    DrawerRig rig;
    rig.host.state.setChatOpen(true);
    rig.drawer.openDrawer();
    rig.drawer.dragBegan();
    EXPECT_TRUE(rig.last().called("take held"));
    EXPECT_FALSE(rig.last().ready);
    rig.drawer.dragEnded(400, 0);
    EXPECT_EQ(rig.last().slidingTo, docked);

    // From out, no travel leaves it out; pushing it all the way back shuts it.
    rig.last().finishSlide();
    rig.drawer.dragBegan();
    // Pulling back 400 from docked x 1640 reaches tucked x 1240, and the release there shuts the
    // drawer.
    rig.drawer.dragChanged(-400);
    EXPECT_EQ(rig.last().frame, tucked);
    rig.drawer.dragEnded(-400, 0);
    EXPECT_EQ(rig.drawer.chat(), nullptr);
    EXPECT_FALSE(rig.host.state.chatOpen());
}

// The room on the right is 300 at x 1620 and 299 at x 1621, so an open drawer changes side between
// those two values.
TEST(PipChatDrawerSide, OpenDrawerKeepsItsSideWhileAColumnStillFits) {
    DrawerRig rig;
    rig.drawer.toggle();
    ASSERT_EQ(rig.drawer.chatSide(), Side::right);
    struct Step {
        double playerX;
        Side side;
    };
    // Room on the right: 2560 - (x + 640).
    for (const Step s : {Step{1600, Side::right}, Step{1620, Side::right}, Step{1621, Side::left}}) {
        rig.host.frame.x = s.playerX;
        rig.drawer.reconsiderSide();
        EXPECT_EQ(rig.drawer.chatSide(), s.side) << s.playerX;
    }

    // A shut drawer follows the docking rule at once.
    DrawerRig shut;
    shut.host.frame.x = 1600;
    shut.drawer.reconsiderSide();
    EXPECT_EQ(shut.drawer.chatSide(), Side::left);
}

// While held, the chat follows the player's y at the tucked x; once out, it follows at the docked
// x.
TEST(PipChatDrawerFollow, HeldStaysTuckedOutFollowsTheDock) {
    DrawerRig rig;
    rig.host.state.setChatOpen(true);
    rig.drawer.openDrawer();
    rig.host.frame.y = 400;
    rig.drawer.followWindow();
    EXPECT_EQ(rig.last().frame, (Rect{1240, 400, 394, 360}));
    auto ready = std::exchange(rig.last().ready, {});
    ready();
    rig.last().finishSlide();
    rig.host.frame.y = 500;
    rig.drawer.followWindow();
    EXPECT_EQ(rig.last().frame, (Rect{1640, 500, 394, 360}));
}

TEST(PipChatDrawerBroadcast, EndsOnceAndTurnsTheChatIntoComments) {
    DrawerRig rig;
    LogCapture log;
    rig.host.options = {.keepLoaded = true, .tap = true, .column = false};
    rig.drawer.toggle();
    rig.drawer.placeHandleBar();
    // The options are cleared before the broadcast ends.
    rig.host.options = {};
    DrawerRig parked;
    parked.host.options = {.keepLoaded = true, .tap = true, .column = false};
    parked.drawer.parkForPlugin();

    rig.drawer.broadcastEnded("the poll says the broadcast is over");
    EXPECT_TRUE(rig.host.state.broadcastEnded());
    EXPECT_TRUE(rig.host.state.commentsOpen());
    EXPECT_TRUE(rig.last().called("reload abcdefghijk"));
    EXPECT_EQ(rig.last().mode, PipChatDock::Mode::comments);
    EXPECT_EQ(rig.bar->mode, PipChatDock::Mode::comments);
    EXPECT_TRUE(
        log.contains("chat drawer: abcdefghijk has ended (the poll says the broadcast is over) — the live chat becomes "
                     "the comments"));
    // A second end report adds no player log line: the switch happens once.
    const auto lines = log.messages("player").size();
    rig.drawer.broadcastEnded("the chat document redirected to a replay");
    EXPECT_EQ(log.messages("player").size(), lines);

    // The parked chat's replay landing releases it.
    parked.last().callbacks.replayLanding();
    EXPECT_TRUE(parked.last().torn);
    EXPECT_TRUE(log.contains("parked chat released (the broadcast ended)"));
}

// A reported width of 900 is clamped to maxWidth and saved once; nullopt brings back the default
// width.
TEST(PipChatDrawerWidth, ReportsAreClampedAndSaved) {
    DrawerRig rig;
    rig.drawer.toggle();
    rig.last().callbacks.widthChanged(900);
    EXPECT_EQ(rig.drawer.chatWidth(), PipChatDock::maxWidth);
    EXPECT_EQ(rig.host.saves, 1);
    rig.drawer.setChatWidth(std::nullopt);
    EXPECT_EQ(rig.drawer.chatWidth(), PipChatDock::defaultWidth);
}

TEST(PipChatDrawerColumn, LeavesTheColumnForItsDrawerOrParking) {
    DrawerRig rig;
    rig.host.options = {.keepLoaded = true, .tap = false, .column = true};
    rig.drawer.parkForPlugin();
    rig.last().column = true;
    rig.drawer.leaveColumn();
    EXPECT_TRUE(rig.last().called("as drawer"));
    EXPECT_EQ(rig.last().frame, tucked);

    // This unparks the chat, so once its slide ends, leaving the column puts it at docked rather
    // than tucked.
    rig.drawer.toggle();  // unparks it
    rig.last().finishSlide();
    rig.last().column = true;
    rig.drawer.leaveColumn();
    EXPECT_EQ(rig.last().frame, docked);
}

// Open, close, and open again, which builds a second chat while the first is still closing.
// Closing the second then tears the first one down.
TEST(PipChatDrawerClose, ASecondCloseTearsTheFirstClosingDown) {
    DrawerRig rig;
    rig.drawer.toggle();
    rig.drawer.toggle();
    rig.drawer.toggle();
    rig.last().finishSlide();
    rig.drawer.toggle();
    ASSERT_EQ(rig.chats.size(), 2u);
    EXPECT_TRUE(rig.chats[0]->torn);
    EXPECT_TRUE(rig.chats[0]->called("tear down"));
    rig.last().finishSlide();
    EXPECT_EQ(rig.drawer.chatClosing(), nullptr);
}

}  // namespace
}  // namespace telvane
