/*
 * Checks a ChatWindow's loading, tear-down, panel motion and theme following through ChatRig,
 * whose fake view records requests, cookies, user scripts and scripts run, and whose fake clock
 * moves only when advanced. Loading has an order: load stores consent cookies first, and the page
 * is requested only once the rig lands them, so most tests call rig.load or landCookies before
 * checking requests. Motion tests drive slide, place and slideShut against the panel's geometry
 * and wait on the event loop for completions; rig.reduced chooses between an immediate slide and a
 * glide.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <optional>

#include "ChatWindowRig.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneUI/AppModel/ThemeCenter.h"

namespace telvane::test {
namespace {

using Mode = PipChatDock::Mode;
using Direction = PipChatSlide::Direction;

// A user script the chat did not install, added to tell whether a reload clears the installed
// scripts or keeps them.
const WebUserScript strayScript{QStringLiteral("/* installed before */"), WebScriptTime::documentEnd};

TEST(ChatWindowLoad, TheChatPageIsAskedForWithTheEmbedIdentityAfterTheConsentCookies) {
    // A freshly attached view already has the embed user agent, one message handler and the
    // under-page background, before any load.
    ChatRig rig;
    ASSERT_NE(rig.view, nullptr);
    EXPECT_EQ(rig.view->userAgent(), QString::fromLatin1(YouTubeURL::embedUserAgent.data()));
    EXPECT_EQ(rig.view->handlerNames(), QStringList{QStringLiteral("telCommentsNative")});
    EXPECT_EQ(rig.view->pageBackground(), ChatWindow::underPage);

    rig.chat->load("abcdefghijk", Mode::liveChat);
    EXPECT_EQ(rig.chat->showing, "abcdefghijk");
    // Nothing is asked for before the store took the cookies.
    EXPECT_TRUE(rig.view->requests().empty());
    EXPECT_FALSE(rig.view->cookies().empty());
    // landCookies keeps storing until the view has none left; only then does the single request
    // appear.
    rig.landCookies();
    ASSERT_EQ(rig.view->requests().size(), 1);
    const WebRequest& request = rig.view->requests().front();
    EXPECT_EQ(request.url.toString(),
              QStringLiteral("http://127.0.0.1:8123/live_chat?is_popout=1&v=abcdefghijk&dark_theme=1"));
    // The request carries a 60 second timeout and the user agent again as an explicit header.
    EXPECT_EQ(request.timeoutSeconds, 60);
    const QList<std::pair<QByteArray, QByteArray>> agent{
        {QByteArrayLiteral("User-Agent"), QByteArray(YouTubeURL::embedUserAgent.data())}};
    EXPECT_EQ(request.headers, agent);
}

TEST(ChatWindowLoad, AnInvalidVideoIdIsLoggedAndAsksForNothing) {
    ChatRig rig;
    LogCapture log;
    // The space and the bang make this id invalid: showing still records it, but no cookies are
    // set and nothing loads.
    rig.load("bad id!");
    EXPECT_EQ(rig.chat->showing, "bad id!");
    EXPECT_TRUE(rig.view->loads().empty());
    EXPECT_TRUE(rig.view->cookies().empty());
    EXPECT_TRUE(log.contains("chat drawer: no liveChat document for video id bad id!"));
}

// Example: a live load installs four scripts, the first at document start. With the stray one
// there are five; a reload in the same mode stops the view once, asks again and keeps all five.
// Switching to comments removes every script and clears installedView, and going back to live
// installs the four again.
TEST(ChatWindowLoad, AReloadReinstallsTheScriptsOnlyForAnotherMode) {
    ChatRig rig;
    rig.load();
    const auto live = rig.view->userScripts();
    ASSERT_EQ(live.size(), 4);
    EXPECT_EQ(live.front().time, WebScriptTime::documentStart);
    EXPECT_EQ(rig.chat->installedView, ChatWindow::preferredView);

    // The same mode keeps what is installed.
    rig.view->addUserScript(strayScript);
    const int stops = rig.view->stops();
    rig.chat->reload("abcdefghijk", Mode::liveChat);
    rig.landCookies();
    EXPECT_EQ(rig.view->userScripts().size(), 5);
    EXPECT_EQ(rig.view->stops(), stops + 1);
    EXPECT_EQ(rig.view->requests().size(), 2);

    // The other mode replaces them before its page loads.
    LogCapture log;
    rig.chat->reload("abcdefghijk", Mode::comments);
    EXPECT_EQ(rig.chat->mode, Mode::comments);
    EXPECT_TRUE(rig.view->userScripts().empty());
    EXPECT_FALSE(rig.chat->installedView);
    EXPECT_TRUE(log.contains("comments drawer: fetch begun for abcdefghijk"));

    rig.chat->reload("abcdefghijk", Mode::liveChat);
    rig.landCookies();
    EXPECT_EQ(rig.view->userScripts().size(), 4);
    EXPECT_EQ(rig.view->requests().size(), 3);
}

TEST(ChatWindowLoad, AReloadWithoutAWebViewSwitchesTheModeAndAsksForNothing) {
    // attached is false, so there is no view: reload only switches the mode and records showing.
    ChatRig rig(Mode::liveChat, false);
    rig.chat->reload("abcdefghijk", Mode::comments);
    EXPECT_EQ(rig.chat->mode, Mode::comments);
    rig.chat->reload("abcdefghijk", Mode::liveChat);
    EXPECT_EQ(rig.chat->mode, Mode::liveChat);
    EXPECT_EQ(rig.chat->showing, "abcdefghijk");
    EXPECT_EQ(rig.view, nullptr);
}

TEST(ChatWindowLoad, AReloadCancelsAPendingRetry) {
    ChatRig rig;
    rig.load();
    // A retry armed for 3 seconds on the fake clock; advancing 20 afterwards would run it had the
    // reload not cancelled it.
    rig.chat->retryWork.arm(*rig.clock, 3, [] { FAIL() << "a cancelled retry ran"; });
    rig.chat->reload("abcdefghijk");
    EXPECT_FALSE(rig.chat->retryWork.pending());
    rig.clock->advance(20);
}

TEST(ChatWindowLoad, AChangedViewPreferenceIsInstalledAtTheNextLoad) {
    const ChatView before = ChatWindow::preferredView;
    ChatRig rig;
    rig.load();
    // installedView records the preference as it stood when the scripts were installed; changing
    // the static preference alone leaves it until the next reload reinstalls them.
    ASSERT_EQ(rig.chat->installedView, before);
    const ChatView other = before == ChatView::live ? ChatView::top : ChatView::live;
    ChatWindow::preferredView = other;
    EXPECT_EQ(rig.chat->installedView, before);  // the page shown keeps its view
    rig.chat->reload("abcdefghijk");
    EXPECT_EQ(rig.chat->installedView, other);
    ChatWindow::preferredView = before;
}

// Tear-down drops the view, panel and highlight and clears onWidthChanged but keeps
// onReplayLanding; QPointer lets the test see when the view and panel are actually deleted.
TEST(ChatWindowTearDown, ItHappensOnceAndLeavesTheViewBlank) {
    ChatRig rig;
    rig.load();
    bool replayed = false;
    rig.chat->onReplayLanding = [&] { replayed = true; };
    rig.chat->onWidthChanged = [](double) {};
    QPointer<FakeWebView> view = rig.view;
    QPointer<ChatPanel> panel = rig.chat->panel;

    rig.chat->tearDown();
    EXPECT_TRUE(rig.chat->torn);
    EXPECT_FALSE(rig.chat->web);
    EXPECT_FALSE(rig.chat->panel);
    EXPECT_FALSE(rig.chat->highlight);
    EXPECT_FALSE(rig.chat->onWidthChanged);
    EXPECT_TRUE(rig.chat->onReplayLanding);
    EXPECT_TRUE(rig.chat->paint.over);
    ASSERT_TRUE(view);
    // The view is left on blankPageHTML with no handlers, so a post from its page is not delivered
    // and its finish does not reach onReplayLanding.
    EXPECT_EQ(view->htmlLoads(), QStringList{QString::fromLatin1(ChatWindow::blankPageHTML)});
    EXPECT_TRUE(view->handlerNames().isEmpty());
    // The old view's page can no longer reach the chat.
    EXPECT_FALSE(rig.post("chat:painted", view));
    view->finish();
    EXPECT_FALSE(replayed);

    // A second tearDown loads no second blank page.
    rig.chat->tearDown();
    EXPECT_EQ(view->htmlLoads().size(), 1);
    // The view and panel are deleted later, so posted deferred deletes must be sent before the
    // pointers read null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(view);
    EXPECT_FALSE(panel);

    // Afterwards the panel's motions find nothing to move.
    bool slid = false;
    // With no panel, slide neither moves nor completes and place records no target, yet slideShut
    // still calls back at once.
    rig.chat->slide(ChatRig::frame, Direction::open, [&] { slid = true; });
    rig.chat->place(ChatRig::frame);
    EXPECT_FALSE(rig.chat->slidingTo);
    bool shut = false;
    rig.chat->slideShut(ChatRig::frame, [&] { shut = true; });
    EXPECT_TRUE(shut);
    QCoreApplication::processEvents();
    EXPECT_FALSE(slid);
}

TEST(ChatWindowTearDown, AMessageAfterTheChatIsGoneIsDropped) {
    ChatRig rig(Mode::liveChat, false);
    // The view outlives the chat here: after the chat is destroyed, post still returns true, yet
    // the view refuses even the chat's own address.
    ChatWindow::MadeView kept = rig.chat->makeWebView({394, 420});
    auto* view = static_cast<FakeWebView*>(kept.view.get());
    rig.chat.reset();
    EXPECT_TRUE(rig.post("chat:painted", view));
    EXPECT_FALSE(
        view->navigate({QUrl(QStringLiteral("http://127.0.0.1:8123/live_chat")), true, WebNavigationType::other}));
}

TEST(ChatWindowMotion, AttachingShowsThePanelBelowThePlayerAtItsFrame) {
    ChatRig rig;
    ASSERT_TRUE(rig.chat->panel);
    // Attaching shows the panel at the frame, below the player, with no shadow, at least 300 wide,
    // highlight hidden and content fully shown.
    EXPECT_EQ(rig.panelGeometry(), ChatRig::qt(ChatRig::frame));
    EXPECT_TRUE(rig.chat->panel->orderedBelow());
    EXPECT_EQ(rig.chat->panel->player(), &rig.player);
    EXPECT_FALSE(rig.chat->panel->hasShadow());
    EXPECT_GE(rig.chat->panel->minimumWidth(), 300);
    EXPECT_EQ(rig.chat->highlightOpacity(), 0.0);
    EXPECT_EQ(rig.chat->contentOpacity(), 1.0);
}

TEST(ChatWindowMotion, AReducedSlideLandsAtOnceAndItsCompletionRuns) {
    ChatRig rig;
    const Rect out{620, 300, 394, 420};
    int done = 0;
    // With reduced true, the rig's default, the panel jumps to the target at once; slidingTo keeps
    // the target until the completion runs on the event loop, then clears.
    rig.chat->slide(out, Direction::open, [&] { ++done; });
    EXPECT_EQ(rig.panelGeometry(), ChatRig::qt(out));
    EXPECT_EQ(rig.chat->slidingTo, out);
    ASSERT_TRUE(waitUntil([&] { return done == 1; }, 5000));
    EXPECT_FALSE(rig.chat->slidingTo);
}

TEST(ChatWindowMotion, TwoAnimatedSlidesBothCompleteAndTheNewerTargetStays) {
    ChatRig rig;
    const Rect first{620, 300, 394, 420};
    const Rect second{640, 300, 394, 420};
    std::optional<Rect> seenByFirst;
    bool secondDone = false;
    // The first completion records slidingTo as it sees it; it must already hold the second
    // target, where the panel ends.
    rig.chat->slide(first, Direction::open, [&] { seenByFirst = rig.chat->slidingTo.value_or(Rect{}); });
    rig.chat->slide(second, Direction::open, [&] { secondDone = true; });
    ASSERT_TRUE(waitUntil([&] { return seenByFirst && secondDone; }, 5000));
    EXPECT_EQ(seenByFirst, second);
    EXPECT_FALSE(rig.chat->slidingTo);
    EXPECT_EQ(rig.panelGeometry(), ChatRig::qt(second));
}

TEST(ChatWindowMotion, ASlideDuringAGlideCancelsTheFirstCompletion) {
    ChatRig rig;
    rig.reduced = false;
    const Rect first{900, 300, 394, 420};
    const Rect second{700, 300, 394, 420};
    bool firstDone = false;
    bool secondDone = false;
    // With reduced false the offscreen screen glides; a second slide during the glide drops the
    // first completion, so only secondDone is set.
    rig.chat->slide(first, Direction::open, [&] { firstDone = true; });
    ASSERT_TRUE(rig.chat->glide) << "the offscreen screen glides";
    rig.chat->slide(second, Direction::close, [&] { secondDone = true; });
    ASSERT_TRUE(waitUntil([&] { return secondDone; }, 5000));
    // Lets any late first completion run before checking that it never did.
    QCoreApplication::processEvents();
    EXPECT_FALSE(firstDone);
    EXPECT_FALSE(rig.chat->slidingTo);
    EXPECT_FALSE(rig.chat->glide);
    EXPECT_EQ(rig.panelGeometry(), ChatRig::qt(second));
}

// place at the glide's own target leaves the glide running; at another rect it jumps there, ends
// the glide and clears slidingTo, yet the slide's completion still runs later and the panel stays
// at the placed rect.
TEST(ChatWindowMotion, APlaceDuringAGlideEitherLetsItRunOrSettlesIt) {
    ChatRig rig;
    rig.reduced = false;
    const Rect target{900, 300, 394, 420};
    bool done = false;
    rig.chat->slide(target, Direction::open, [&] { done = true; });
    // The slide's own target: it goes on.
    rig.chat->place(target);
    EXPECT_TRUE(rig.chat->glide);
    EXPECT_EQ(rig.chat->slidingTo, target);
    // Elsewhere: the panel jumps there and the slide still completes, later.
    const Rect elsewhere{500, 250, 394, 420};
    rig.chat->place(elsewhere);
    EXPECT_EQ(rig.panelGeometry(), ChatRig::qt(elsewhere));
    EXPECT_FALSE(rig.chat->slidingTo);
    EXPECT_FALSE(rig.chat->glide);
    EXPECT_FALSE(done);
    ASSERT_TRUE(waitUntil([&] { return done; }, 5000));
    EXPECT_EQ(rig.panelGeometry(), ChatRig::qt(elsewhere));
}

TEST(ChatWindowMotion, APlaceDuringAnAnimatedSlideOverridesIt) {
    ChatRig rig;
    const Rect target{900, 300, 394, 420};
    bool done = false;
    // Here reduced stays true: a place still overrides the slide's target, and the slide's
    // completion still runs.
    rig.chat->slide(target, Direction::open, [&] { done = true; });
    const Rect elsewhere{500, 250, 394, 420};
    rig.chat->place(elsewhere);
    EXPECT_FALSE(rig.chat->slidingTo);
    ASSERT_TRUE(waitUntil([&] { return done; }, 5000));
    EXPECT_EQ(rig.panelGeometry(), ChatRig::qt(elsewhere));
}

TEST(ChatWindowMotion, OnlyADrawerOrParkedChatReportsItsWidth) {
    struct Case {
        ChatPlacement placement;
        bool reports;
    };
    const Case cases[] = {
        {ChatPlacement::drawer(), true},
        {ChatPlacement::parked(), true},
        {ChatPlacement::column(false), false},
        {ChatPlacement::column(true), false},
    };
    for (const auto& c : cases) {
        ChatRig rig;
        std::optional<double> width;
        rig.chat->onWidthChanged = [&](double w) { width = w; };
        rig.chat->placement = c.placement;
        // Resizing to 420 wide calls onWidthChanged with 420 only for drawer and parked
        // placements; a column reports nothing, whatever its flag.
        rig.chat->panel->resize(420, 400);
        EXPECT_EQ(width.has_value(), c.reports);
        if (c.reports) {
            EXPECT_EQ(width, 420);
        }
    }
}

TEST(ChatWindowMotion, TheContentFadesInOnlyOnceThePageHasPaintedAndTheBloomLightsTheEdge) {
    ChatRig rig;
    rig.load();
    rig.chat->fadeContentOut();
    ASSERT_TRUE(waitUntil([&] { return rig.chat->contentOpacity() == 0.0; }, 5000));
    // fadeInPaintedContent does nothing while paint.painted is false, so the content stays at 0
    // even after the event loop runs; once painted is set it fades to 1.
    rig.chat->fadeInPaintedContent();
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.chat->contentOpacity(), 0.0);

    rig.chat->paint.painted = true;
    rig.chat->fadeInPaintedContent();
    ASSERT_TRUE(waitUntil([&] { return rig.chat->contentOpacity() == 1.0; }, 5000));

    // bloom turns the shadow on and raises the highlight to 0.55, checked with a small tolerance.
    rig.chat->bloom();
    EXPECT_TRUE(rig.chat->panel->hasShadow());
    ASSERT_TRUE(waitUntil([&] { return rig.chat->highlightOpacity() >= 0.55 - 1e-9; }, 5000));
}

TEST(ChatWindowMotion, ASlideShutEndsTheChatThenCallsBack) {
    ChatRig rig;
    rig.load();
    rig.chat->bloom();
    rig.chat->onWidthChanged = [](double) { FAIL() << "a closing drawer reports no width"; };
    bool done = false;
    // slideShut removes the shadow and marks the paint over at once, before the motion ends;
    // onWidthChanged must not be called while closing. Its callback runs once the chat is torn
    // down and the panel dropped.
    rig.chat->slideShut({300, 300, 394, 420}, [&] { done = true; });
    EXPECT_FALSE(rig.chat->panel->hasShadow());
    EXPECT_TRUE(rig.chat->paint.over);
    ASSERT_TRUE(waitUntil([&] { return done; }, 5000));
    EXPECT_TRUE(rig.chat->torn);
    EXPECT_FALSE(rig.chat->panel);
}

TEST(ChatWindowTheme, APaletteChangeReachesALiveChatOnlyAndAFailureIsLogged) {
    ChatRig rig;
    rig.load();
    const ThemePalette start = ThemeCenter::shared().palette();
    // followTheme alone runs no script; each palette change after it runs one.
    rig.chat->followTheme();
    // Following does not push the palette of now.
    EXPECT_TRUE(rig.view->scriptsRun().isEmpty());

    ThemePalette changed = start;
    // Example: chromeNS 0.5, 0.25 and 0.125 give the channels 128, 64 and 32, the bar colour
    // #804020 expected below.
    changed.chromeNS = RGBAColor{0.5, 0.25, 0.125, 1};
    ThemeCenter::shared().setPalette(changed);
    ASSERT_EQ(rig.view->scriptsRun().size(), 1);
    EXPECT_TRUE(rig.view->scriptsRun().front().contains(QStringLiteral("--tel-bar")));
    EXPECT_TRUE(rig.view->scriptsRun().front().contains(QStringLiteral("#804020")));
    // The next page starts in the new colours.
    EXPECT_TRUE(rig.view->userScripts().front().source.contains(QStringLiteral("#804020")));

    LogCapture log;
    WebScriptResult thrown;
    thrown.kind = WebScriptResult::Kind::error;
    thrown.error = QStringLiteral("TypeError: no style");
    // answerCall replies to the pending script with a thrown error, which must be logged with its
    // text.
    ASSERT_TRUE(rig.view->answerCall(thrown));
    EXPECT_TRUE(log.contains("chat header: the theme colours did not reach the page — TypeError: no style"));

    // After switching to comments, restoring the palette runs no further script: only a live chat
    // follows the theme.
    rig.chat->reload("abcdefghijk", PipChatDock::Mode::comments);
    ThemeCenter::shared().setPalette(start);
    EXPECT_EQ(rig.view->scriptsRun().size(), 1);
}

}  // namespace
}  // namespace telvane::test
