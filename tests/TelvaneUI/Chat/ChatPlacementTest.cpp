// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ChatWindowRig.h"

namespace telvane::test {
namespace {

using Mode = PipChatDock::Mode;

// The chat rig with the chat's log, a load that needs no cookies, and the
// drawer controller's side of the paint hold.
struct PlaceRig : ChatRig {
    // Both frames are 394 by 420 at y 300 and differ only in x: 260 for the tucked drawer, 600 for
    // the docked column.
    static constexpr Rect tucked{260, 300, 394, 420};
    static constexpr Rect docked{600, 300, 394, 420};
    LogCapture log;
    // Counts each time the held drawer's ready callback runs, that is, each slide out.
    int slideOuts = 0;

    explicit PlaceRig(Mode mode = Mode::liveChat, bool attached = true) : ChatRig(mode, attached) {
        // Pages are loaded by handing the request straight to the view.
        chat->loader = [](WebView& page, const WebRequest& request) { page.loadRequest(request); };
    }
    ~PlaceRig() {
        // A test may reset the chat itself, so tearDown runs only while one remains.
        if (chat) chat->tearDown();
    }

    // The drawer controller's hold: the drawer waits behind the player.
    void holdDrawer() {
        // The ready callback is set after the hold starts. A second call to holdDrawer therefore
        // starts a new hold with the counter attached again.
        chat->holdForPaint();
        chat->paint.ready = [this] { ++slideOuts; };
    }
    // Returns the chat log's lines that contain the fragment, in the order they were written.
    std::vector<std::string> linesWith(std::string_view fragment) const {
        std::vector<std::string> found;
        for (const auto& line : log.messages("chat")) {
            if (line.find(fragment) != std::string::npos) found.push_back(line);
        }
        return found;
    }
};

// A paint at 1.2 s releases the drawer once and logs waited=1200ms. The second paint slides
// nothing more, and ten more seconds bring no backstop.
TEST(ChatPaintHold, APaintReleasesTheHeldDrawerOnceAndStopsTheBackstop) {
    PlaceRig rig;
    rig.holdDrawer();
    rig.clock->advance(1.2);
    ASSERT_TRUE(rig.post("chat:painted"));
    rig.post("chat:painted");
    EXPECT_EQ(rig.slideOuts, 1);
    EXPECT_EQ(rig.linesWith("slides out"),
              (std::vector<std::string>{"chat drawer -: slides out (auto) waited=1200ms painted=true"}));
    rig.clock->advance(10);
    EXPECT_TRUE(rig.linesWith("backstop").empty());
    EXPECT_FALSE(rig.chat->paint.expired);
}

// The backstop fires at exactly 4 s: nothing has happened at 3.999 s, and it fires at 4.000. A
// held drawer slides out. A drawer already taken by hand does not, and only the line is written. A
// page that landed before the backstop counts as painted when it fires.
TEST(ChatPaintHold, TheBackstopLetsTheDrawerGoAfterFourSeconds) {
    struct Case {
        const char* name;
        bool held;
        bool landedFirst;
        const char* line;
        bool paintedAtOnce;
    };
    const Case cases[] = {
        {"held, nothing loaded", true, false,
         "chat drawer -: paint backstop — nothing painted in 4000ms (landed=false); slides out (auto) on the dark "
         "placeholder",
         false},
        {"held, loaded", true, true,
         "chat drawer -: paint backstop — nothing painted in 4000ms (landed=true); slides out (auto) on the dark "
         "placeholder",
         true},
        {"pulled out by hand", false, false,
         "chat drawer -: paint backstop — nothing painted in 4000ms (landed=false); drawer already out, content stays "
         "dark",
         false},
    };
    for (const auto& c : cases) {
        PlaceRig rig;
        rig.holdDrawer();
        // Taking the held drawer plays the part of a user pulling it out.
        if (!c.held) rig.chat->takeHeldDrawer();
        if (c.landedFirst) rig.chat->pageLanded();
        rig.clock->advance(3.999);
        EXPECT_EQ(rig.slideOuts, 0) << c.name;
        EXPECT_TRUE(rig.linesWith("backstop").empty()) << c.name;
        rig.clock->advance(0.001);
        EXPECT_EQ(rig.linesWith("backstop"), std::vector<std::string>{c.line}) << c.name;
        EXPECT_EQ(rig.slideOuts, c.held ? 1 : 0) << c.name;
        EXPECT_EQ(rig.chat->paint.painted, c.paintedAtOnce) << c.name;
        // A landed page is painted already at the backstop, so the late-load path applies only to
        // the cases with nothing loaded.
        if (c.paintedAtOnce) continue;
        // The content stays dark until a late paint (or, once expired, a
        // finished load) fades it in.
        rig.chat->fadeContentOut();
        ASSERT_TRUE(waitUntil([&] { return rig.chat->contentOpacity() == 0.0; })) << c.name;
        // Once the hold has expired, a finished load counts as the paint and fades the content
        // back in, without sliding the drawer again.
        rig.chat->pageLanded();
        EXPECT_TRUE(rig.chat->paint.painted) << c.name;
        EXPECT_TRUE(waitUntil([&] { return rig.chat->contentOpacity() == 1.0; })) << c.name;
        EXPECT_EQ(rig.slideOuts, c.held ? 1 : 0) << c.name;
    }
}

// The second hold starts at 2 s. The first hold's backstop would fire at 4 s, only 2 s into the
// new wait. Nothing slides at 5.9 s. The single slide and the single backstop line come at 6.0 s,
// 4 s after the second hold began.
TEST(ChatPaintHold, ASecondHoldReplacesTheFirstBackstop) {
    PlaceRig rig;
    rig.holdDrawer();
    rig.clock->advance(2);
    rig.holdDrawer();
    // The first wait's backstop would let the new drawer go early.
    rig.clock->advance(3.9);
    EXPECT_EQ(rig.slideOuts, 0);
    rig.clock->advance(0.1);
    EXPECT_EQ(rig.slideOuts, 1);
    EXPECT_EQ(rig.linesWith("backstop").size(), 1u);
}

// Only the first take finds a held drawer and logs its 800 ms. The second take finds nothing held
// and writes nothing. Neither take counts as a slide out.
TEST(ChatPaintHold, AHandPullIsLoggedOnlyWhenItTookTheDrawer) {
    PlaceRig rig;
    rig.holdDrawer();
    rig.clock->advance(0.8);
    rig.chat->takeHeldDrawer();
    rig.chat->takeHeldDrawer();
    EXPECT_EQ(rig.linesWith("hand pull"),
              (std::vector<std::string>{"chat drawer -: hand pull took the held drawer after 800ms"}));
    EXPECT_EQ(rig.slideOuts, 0);
}

// Sliding shut and ending the hold leave the later paint and the timer with nothing to do.
TEST(ChatPaintHold, AnEndedWaitNeitherSlidesNorFires) {
    PlaceRig rig;
    rig.holdDrawer();
    rig.chat->slideShut(PlaceRig::tucked);
    rig.chat->endPaintHold();
    rig.chat->chatPainted();
    rig.clock->advance(5);
    EXPECT_EQ(rig.slideOuts, 0);
    EXPECT_TRUE(rig.linesWith("backstop").empty());
    EXPECT_TRUE(rig.linesWith("slides out").empty());

    // A window that is gone: its backstop does nothing.
    PlaceRig gone;
    gone.holdDrawer();
    gone.chat->tearDown();
    // With the chat reset, the rig's destructor skips a second tearDown, and the pending backstop
    // finds no window.
    gone.chat.reset();
    gone.clock->advance(5);
    EXPECT_TRUE(gone.linesWith("backstop").empty());
}

// In comments the finished load is the paint, so the drawer slides out at once. In a live chat the
// same load only marks the page landed while the wait runs.
TEST(ChatPaintHold, InCommentsTheFinishedLoadIsThePaint) {
    PlaceRig rig(Mode::comments);
    rig.holdDrawer();
    rig.chat->pageLanded();
    EXPECT_TRUE(rig.chat->paint.painted);
    EXPECT_EQ(rig.slideOuts, 1);

    // A live chat's finished load only lands it while the wait runs.
    PlaceRig live;
    live.holdDrawer();
    live.chat->pageLanded();
    EXPECT_TRUE(live.chat->paint.landed);
    EXPECT_FALSE(live.chat->paint.painted);
    EXPECT_EQ(live.slideOuts, 0);
}

// Each failure schedules a retry 3, 6 and 12 s later. Each case checks that no request is made
// 0.01 s early and that exactly one is made on time.
TEST(ChatLoadRetry, FailedLoadsAreRetriedAfterThreeSixAndTwelveSeconds) {
    PlaceRig rig;
    rig.chat->load("abcdefghijk", Mode::liveChat);
    const WebLoadError refused{WebLoadError::Domain::connection, -102, false};
    const double delays[] = {3, 6, 12};
    for (const double delay : delays) {
        const auto requests = rig.view->requests().size();
        rig.view->fail(refused);
        rig.clock->advance(delay - 0.01);
        EXPECT_EQ(rig.view->requests().size(), requests) << delay;
        rig.clock->advance(0.01);
        EXPECT_EQ(rig.view->requests().size(), requests + 1) << delay;
    }
    // A fourth failure after three retries brings no further request, only the give-up line, even
    // after 60 s.
    rig.view->fail(refused);
    rig.clock->advance(60);
    EXPECT_EQ(rig.linesWith("chat drawer retry"),
              (std::vector<std::string>{"chat drawer retry 1/3 for abcdefghijk in 3s",
                                        "chat drawer retry 2/3 for abcdefghijk in 6s",
                                        "chat drawer retry 3/3 for abcdefghijk in 12s"}));
    EXPECT_EQ(rig.linesWith("gave up"),
              (std::vector<std::string>{
                  "chat drawer gave up on abcdefghijk after 3 retries — handing over to the watchdog"}));

    // A finished load starts the count again.
    rig.view->finish();
    rig.view->fail(refused);
    EXPECT_EQ(rig.linesWith("chat drawer retry").back(), "chat drawer retry 1/3 for abcdefghijk in 3s");
}

// The reload cancels the retry that was due in 3 s but leaves reloadAttempt at 1. The aborted
// failure of the load it stopped is not retried, so the log keeps a single retry line.
TEST(ChatLoadRetry, AReloadOrAStoppedLoadCancelsNothingItShouldNot) {
    PlaceRig rig;
    rig.chat->load("abcdefghijk", Mode::liveChat);
    rig.view->fail({WebLoadError::Domain::connection, -102, false});
    // A reload from elsewhere cancels the pending retry but keeps the count.
    rig.chat->reload("abcdefghijk");
    const auto requests = rig.view->requests().size();
    rig.clock->advance(30);
    EXPECT_EQ(rig.view->requests().size(), requests);
    EXPECT_EQ(rig.chat->reloadAttempt, 1);
    // The load that reload stopped is not retried.
    rig.view->fail({WebLoadError::Domain::internal, WebLoadError::abortedCode, true});
    rig.clock->advance(30);
    EXPECT_EQ(rig.view->requests().size(), requests);
    EXPECT_EQ(rig.linesWith("chat drawer retry").size(), 1u);
}

TEST(ChatLoadRetry, NothingIsRetriedWithoutAVideoOrInComments) {
    PlaceRig rig;
    // Without a loaded video and in comments mode, retryFirstLoad logs nothing and, in comments,
    // schedules no work.
    rig.chat->retryFirstLoad();
    PlaceRig comments(Mode::comments);
    comments.chat->load("abcdefghijk", Mode::comments);
    comments.chat->retryFirstLoad();
    EXPECT_TRUE(rig.linesWith("retry").empty());
    EXPECT_TRUE(comments.linesWith("retry").empty());
    EXPECT_FALSE(comments.chat->retryWork.pending());
}

// column(true) marks a column entered from a parked chat, column(false) one entered from a drawer.
// placeAsDrawer returns true only when a column(true) goes back to parked. From column(false) it
// returns false and leaves a visible drawer with its shadow. From a chat that is not a column it
// returns false and the chat stays parked.
TEST(ChatPlacement, ParkedUnparkedAndThroughTheColumn) {
    PlaceRig rig;
    ChatPanel& panel = *rig.chat->panel;
    rig.chat->markParked();
    EXPECT_EQ(rig.chat->placement, ChatPlacement::parked());
    EXPECT_EQ(panel.alpha(), 0);
    EXPECT_TRUE(panel.ignoresMouse());
    EXPECT_FALSE(panel.hasShadow());
    // A parked chat that never reported a width change still may: it is not a column.
    EXPECT_TRUE(rig.chat->placement.reportsWidth());

    rig.chat->placeAsColumn(&rig.player, PlaceRig::docked);
    EXPECT_EQ(rig.chat->placement, ChatPlacement::column(true));
    EXPECT_FALSE(panel.orderedBelow());
    EXPECT_EQ(panel.alpha(), 1);
    EXPECT_FALSE(panel.ignoresMouse());
    EXPECT_TRUE(panel.hasShadow());
    // Again at another frame: it only moves.
    const Rect wider{560, 300, 434, 420};
    // Placing the column again at a wider frame keeps the same placement.
    rig.chat->placeAsColumn(&rig.player, wider);
    EXPECT_EQ(rig.chat->placement, ChatPlacement::column(true));

    EXPECT_TRUE(rig.chat->placeAsDrawer(&rig.player, PlaceRig::tucked));
    EXPECT_EQ(rig.chat->placement, ChatPlacement::parked());
    EXPECT_TRUE(panel.orderedBelow());
    EXPECT_EQ(panel.alpha(), 0);
    EXPECT_TRUE(panel.ignoresMouse());
    EXPECT_FALSE(panel.hasShadow());
    EXPECT_EQ(rig.chat->contentOpacity(), 0);

    // Out of the column a second time: nothing, it is no column.
    EXPECT_FALSE(rig.chat->placeAsDrawer(&rig.player, PlaceRig::docked));
    EXPECT_EQ(rig.chat->placement, ChatPlacement::parked());
    EXPECT_EQ(panel.alpha(), 0);

    rig.chat->unpark();
    EXPECT_EQ(rig.chat->placement, ChatPlacement::drawer());
    EXPECT_EQ(panel.alpha(), 1);
    EXPECT_FALSE(panel.ignoresMouse());
    rig.chat->placeAsColumn(&rig.player, PlaceRig::docked);
    EXPECT_EQ(rig.chat->placement, ChatPlacement::column(false));
    EXPECT_FALSE(rig.chat->placeAsDrawer(&rig.player, PlaceRig::docked));
    EXPECT_EQ(rig.chat->placement, ChatPlacement::drawer());
    EXPECT_TRUE(panel.hasShadow());
}

TEST(ChatPlacement, APaintedParkedChatShowsItsContentInTheColumn) {
    // From a parked chat with its content faded out, only a page already painted fades back in
    // when placed as a column.
    for (const bool painted : {false, true}) {
        PlaceRig rig;
        rig.chat->markParked();
        rig.chat->fadeContentOut();
        ASSERT_TRUE(waitUntil([&] { return rig.chat->contentOpacity() == 0.0; }));
        rig.chat->paint.painted = painted;
        rig.chat->placeAsColumn(&rig.player, PlaceRig::docked);
        if (painted) {
            EXPECT_TRUE(waitUntil([&] { return rig.chat->contentOpacity() == 1.0; }));
        } else {
            // Dark until the page paints: the paint hold fades it in then.
            EXPECT_EQ(rig.chat->contentOpacity(), 0.0);
        }
    }
}

// Parking during a hold clears the ready callback and stops the chat from taking the mouse. An
// unpark during the slide leaves it visible at the end.
TEST(ChatPlacement, AParkedSlideUnparkedOnTheWayStaysVisible) {
    for (const bool unparked : {false, true}) {
        PlaceRig rig;
        rig.holdDrawer();
        rig.chat->park(PlaceRig::tucked);
        EXPECT_FALSE(rig.chat->paint.ready);
        EXPECT_TRUE(rig.chat->panel->ignoresMouse());
        if (unparked) rig.chat->unpark();
        ASSERT_TRUE(waitUntil([&] { return !rig.chat->slidingTo; }));
        // Lets events queued at the end of the slide be handled before alpha is read.
        QCoreApplication::processEvents();
        EXPECT_EQ(rig.chat->panel->alpha(), unparked ? 1 : 0) << unparked;
        // A parked chat never slides out on its own.
        rig.chat->chatPainted();
        EXPECT_EQ(rig.slideOuts, 0);
    }
    // A chat that is not attached is not parked: park leaves it a drawer.
    PlaceRig bare(Mode::liveChat, false);
    bare.chat->park(PlaceRig::tucked);
    EXPECT_EQ(bare.chat->placement, ChatPlacement::drawer());
}

TEST(ChatPlacement, TheChatTapSwitchesOnlyInALiveChat) {
    PlaceRig rig;
    rig.chat->load("abcdefghijk", Mode::liveChat);
    // A repeated request while the tap is on logs nothing new, so only one on line and one off
    // line are written.
    rig.chat->setTapWanted(true);
    rig.chat->setTapWanted(true);
    EXPECT_TRUE(rig.chat->tapWanted);
    rig.chat->setTapWanted(false);
    EXPECT_EQ(rig.linesWith("chat tap"),
              (std::vector<std::string>{"chat tap on for abcdefghijk", "chat tap off for abcdefghijk"}));

    // In comments the tap cannot be turned on. A flag left on directly is cleared by the next
    // request, with no log line.
    PlaceRig comments(Mode::comments);
    comments.chat->setTapWanted(true);
    EXPECT_FALSE(comments.chat->tapWanted);
    // Left on from a live chat: the flag goes off, quietly.
    comments.chat->tapWanted = true;
    comments.chat->setTapWanted(true);
    EXPECT_FALSE(comments.chat->tapWanted);
    EXPECT_TRUE(comments.linesWith("chat tap").empty());
}

}  // namespace
}  // namespace telvane::test
