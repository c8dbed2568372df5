/*
 * Drives a ChatWindow through ChatRig's fake web view and fake clock to check how it judges
 * navigations, load failures and the messages its page posts. Each case builds a fresh rig and
 * captures the log, then asserts both the returned decision and which log lines appeared, so the
 * log text is itself under test. Navigation tests call navigate, commit, finish or fail on the
 * view directly. Message tests post bodies through the rig or call didReceive under another
 * handler's name. The test that changes the static preferredView and onViewChosen puts both back
 * at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChatWindowRig.h"
#include "TelvaneCore/Support/TelLog.h"

namespace telvane::test {
namespace {

using Mode = PipChatDock::Mode;

// Builds a load error from only the three fields the failure cases vary; stopped defaults to false
// so most cases need not pass it.
WebLoadError chatLoadError(WebLoadError::Domain domain, int code, bool stopped = false) {
    WebLoadError error;
    error.domain = domain;
    error.code = code;
    error.stopped = stopped;
    return error;
}

// Each case sends one navigation request to a rig in the given mode with a freshly made view. The
// request's fields are the address, whether it comes from the main frame (true in every case
// here), and the navigation type.
TEST(ChatWindowNavigation, TheViewStaysOnTheChatAndRefusalsAreLoggedWithTheMode) {
    struct Case {
        const char* name;
        Mode mode;
        WebNavigationRequest request;
        bool allowed;
        const char* logged;  // empty: no refusal line
    };
    const QUrl chat(QStringLiteral("http://127.0.0.1:8123/live_chat?v=abcdefghijk"));
    const QUrl outside(QStringLiteral("https://example.com/page"));
    // Example: the outside page under other is refused with its host in the line, while as a link
    // it is refused with a line naming the mode. An empty address and a new window are refused
    // with no refusal line. In comments mode about:blank and a data: page are allowed.
    const Case cases[] = {
        {"the stand-in's chat", Mode::liveChat, {chat, true, WebNavigationType::other}, true, ""},
        {"the site's chat",
         Mode::liveChat,
         {QUrl(QStringLiteral("https://www.youtube.com/live_chat?v=abcdefghijk")), true, WebNavigationType::other},
         true,
         ""},
        {"another site",
         Mode::liveChat,
         {outside, true, WebNavigationType::other},
         false,
         "chat drawer refused example.com"},
        {"a link elsewhere", Mode::liveChat, {outside, true, WebNavigationType::link}, false, "in liveChat mode"},
        {"no address", Mode::liveChat, {QUrl(), true, WebNavigationType::other}, false, ""},
        {"the comments page",
         Mode::comments,
         {QUrl(QStringLiteral("about:blank")), true, WebNavigationType::other},
         true,
         ""},
        {"the comments page as text",
         Mode::comments,
         {QUrl(QStringLiteral("data:text/html,x")), true, WebNavigationType::other},
         true,
         ""},
        {"a comment's link", Mode::comments, {outside, true, WebNavigationType::link}, false, "in comments mode"},
        {"a new window", Mode::liveChat, {outside, true, WebNavigationType::newWindow}, false, ""},
    };
    for (const auto& c : cases) {
        ChatRig rig(c.mode);
        LogCapture log;
        EXPECT_EQ(rig.view->navigate(c.request), c.allowed) << c.name;
        // An empty expectation means the case checks only that no refusal was logged at all.
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.name;
        } else {
            EXPECT_FALSE(log.contains("refused")) << c.name;
        }
    }
}

TEST(ChatWindowNavigation, ASubFrameIsJudgedAgainstTheShownPage) {
    ChatRig rig;
    const QUrl payment(QStringLiteral("https://payments.youtube.com/checkout"));
    // With the site's chat shown, its payments frame may load; with nothing shown it may not.
    rig.view->commit(QUrl(QStringLiteral("https://www.youtube.com/live_chat?v=abcdefghijk")));
    // commit records the page the view shows, and a sub-frame request (main frame false) is judged
    // against it, so the same payments address can get different answers after the two commits.
    const bool onChat = rig.view->navigate({payment, false, WebNavigationType::other});
    rig.view->commit(QUrl(QStringLiteral("https://example.com/")));
    const bool elsewhere = rig.view->navigate({payment, false, WebNavigationType::other});
    // The expected answer comes from the URL rule itself rather than a fixed true, so this checks
    // only that the view consults the committed page.
    EXPECT_EQ(onChat, YouTubeURL::allowsLiveChatNavigation(payment.toString().toStdString(),
                                                           "https://www.youtube.com/live_chat?v=abcdefghijk", false));
    EXPECT_FALSE(elsewhere);
}

TEST(ChatWindowNavigation, AChatLinkOpensOnlyRightAfterTheViewersOwnClickOrKey) {
    const QUrl link(QStringLiteral("https://www.youtube.com/channel/UC123"));
    // Both a link in place and a new window are refused by the view, which returns false either
    // way; what differs is whether the rig's opener received the address.
    for (const auto type : {WebNavigationType::link, WebNavigationType::newWindow}) {
        ChatRig rig;
        LogCapture log;
        // acted is still false, so userJustActed reports no click or key press: nothing is opened
        // and the host is logged.
        EXPECT_FALSE(rig.view->navigate({link, true, type}));
        EXPECT_TRUE(rig.opened.empty());
        EXPECT_TRUE(
            log.contains("chat link activation with no click or key press behind it was not opened: "
                         "www.youtube.com"));
        rig.acted = true;
        // With acted true the same request reaches the opener, exactly once, while navigate still
        // returns false.
        EXPECT_FALSE(rig.view->navigate({link, true, type}));
        EXPECT_EQ(rig.opened, std::vector<std::string>{link.toString().toStdString()});
        // What the sanitiser refuses goes nowhere, without a line.
        log.clear();
        // Even with acted true a javascript: address is not opened and writes no chat link line,
        // so opened keeps its single entry.
        EXPECT_FALSE(rig.view->navigate({QUrl(QStringLiteral("javascript:alert(1)")), true, type}));
        EXPECT_EQ(rig.opened.size(), 1);
        EXPECT_FALSE(log.contains("chat link"));
    }
}

TEST(ChatWindowNavigation, AReplayLandingIsLoggedAndHandedOn) {
    struct Case {
        const char* path;
        bool replay;
    };
    // Each path is committed and finished after a normal load. Only the replay path should call
    // onReplayLanding and log the replay line; both must log the loaded line with the host and set
    // paint.landed.
    for (const auto& c : {Case{"/live_chat_replay?v=abcdefghijk", true}, Case{"/live_chat?v=abcdefghijk", false}}) {
        ChatRig rig;
        rig.load();
        bool landed = false;
        rig.chat->onReplayLanding = [&] { landed = true; };
        LogCapture log;
        // Same host and port as chatStandIn, the origin the rig gives the chat.
        rig.view->commit(QUrl(QStringLiteral("http://127.0.0.1:8123") + QString::fromLatin1(c.path)));
        rig.view->finish();
        EXPECT_EQ(landed, c.replay) << c.path;
        EXPECT_EQ(log.contains("landed on chat REPLAY"), c.replay) << c.path;
        EXPECT_TRUE(log.contains("chat drawer loaded 127.0.0.1")) << c.path;
        EXPECT_TRUE(rig.chat->paint.landed);
    }
}

// committed says whether the view reached the page before failing. A failure after commit logs
// "failed" with the host, and one before it logs "never started". Both aborted cases, marked
// stopped or not, must leave retryWork unarmed.
TEST(ChatWindowNavigation, OnlyARealFailureIsRetriedNotAStoppedLoad) {
    struct Case {
        const char* name;
        WebLoadError error;
        bool committed;
        bool retries;
        const char* logged;
    };
    const Case cases[] = {
        {"stopped by a reload", chatLoadError(WebLoadError::Domain::internal, WebLoadError::abortedCode, true), true,
         false, "was stopped — no retry"},
        {"aborted by a refused navigation", chatLoadError(WebLoadError::Domain::connection, WebLoadError::abortedCode),
         false, false, "was stopped — no retry"},
        {"refused connection", chatLoadError(WebLoadError::Domain::connection, -102), false, true,
         "chat drawer never started - "},
        {"timed out", chatLoadError(WebLoadError::Domain::connection, WebLoadError::timedOutCode), false, true,
         "the request timed out"},
        {"broken after it began", chatLoadError(WebLoadError::Domain::httpStatusCode, 503), true, true,
         "chat drawer failed 127.0.0.1"},
    };
    for (const auto& c : cases) {
        ChatRig rig;
        rig.load();
        LogCapture log;
        if (c.committed) rig.view->commit(QUrl(QStringLiteral("http://127.0.0.1:8123/live_chat?v=abcdefghijk")));
        rig.view->fail(c.error);
        EXPECT_EQ(rig.chat->retryWork.pending(), c.retries) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name;
    }
}

TEST(ChatWindowNavigation, AFinishedLoadEndsAPendingRetryAndARendererDeathIsAFault) {
    ChatRig rig;
    rig.load();
    // A refused connection arms a retry; the finish that follows must cancel it, so a load that
    // recovered is not loaded again.
    rig.view->fail(chatLoadError(WebLoadError::Domain::connection, -102));
    ASSERT_TRUE(rig.chat->retryWork.pending());
    rig.view->finish();
    EXPECT_FALSE(rig.chat->retryWork.pending());

    LogCapture log;
    rig.view->killRenderer();
    const auto records = log.records();
    // The death must be logged at fault level, so the record's level is checked as well as its
    // text.
    const bool fault = std::any_of(records.begin(), records.end(), [](const LogRecord& r) {
        return r.level == LogLevel::fault && r.message.starts_with("chat drawer web content process died at");
    });
    EXPECT_TRUE(fault);
}

// Each case posts one body from either the shown view or a second view made afterwards. Posts from
// the stale view must change nothing and log nothing of the chat's. A body with extra parts, such
// as chat:painted:now, or a heartbeat with missing fields, must neither paint nor log.
TEST(ChatWindowMessages, TheFirstKindThatReadsAMessageDecidesAndOnlyTheShownViewCounts) {
    struct Case {
        const char* name;
        std::string body;
        bool fromShownView;
        bool painted;
        const char* logged;  // empty: nothing of the chat's
    };
    const Case cases[] = {
        {"a heartbeat", heartbeatBody(), true, false, "chat heartbeat abcdefghijk visible=visible items=3"},
        {"a stale view's heartbeat", heartbeatBody(), false, false, ""},
        {"a view report", "chat:view:skipped:already:live:cont", true, false,
         "chat view abcdefghijk: no switch to live chat — already (by cont)"},
        {"a stale view's report", "chat:view:skipped:already:live:cont", false, false, ""},
        {"the paint", "chat:painted", true, true, ""},
        {"a stale view's paint", "chat:painted", false, false, ""},
        {"the paint and more", "chat:painted:now", true, false, ""},
        {"a malformed heartbeat", "hb:visible:hidden=1", true, false, ""},
    };
    for (const auto& c : cases) {
        ChatRig rig;
        rig.load();
        FakeWebView* shown = rig.view;
        ChatWindow::MadeView stale = rig.chat->makeWebView({394, 420});
        // Making the stale view ran the rig's makeView, which overwrote rig.view; put the shown
        // view back.
        rig.view = shown;
        LogCapture log;
        // post is asserted to deliver in every case, so any difference between cases comes from
        // the chat's own handling.
        ASSERT_TRUE(rig.post(c.body, c.fromShownView ? shown : static_cast<FakeWebView*>(stale.view.get()))) << c.name;
        EXPECT_EQ(rig.chat->paint.painted, c.painted) << c.name;
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.name;
        } else if (!c.painted) {
            EXPECT_TRUE(log.messages("chat").empty()) << c.name;
        }
    }
}

// The handler name decides, not the body: a paint and a heartbeat sent under "other" must both be
// ignored.
TEST(ChatWindowMessages, AnotherHandlersMessageIsIgnored) {
    ChatRig rig;
    rig.load();
    rig.view->addMessageHandler(QStringLiteral("other"), [](const WebMessage&) {});
    LogCapture log;
    rig.chat->didReceive(rig.view, {QStringLiteral("other"), Json("chat:painted"), QUrl()});
    rig.chat->didReceive(rig.view, {QStringLiteral("other"), Json(heartbeatBody()), QUrl()});
    EXPECT_FALSE(rig.chat->paint.painted);
    EXPECT_TRUE(log.messages("chat").empty());
}

TEST(ChatWindowMessages, HeartbeatWarningsFollowThePageAndThePlacement) {
    struct Case {
        const char* name;
        bool hidden;
        int fromBottom;
        ChatPlacement placement;
        bool hiddenLine;
        bool behindLine;
    };
    // Example: 200 px off the bottom raises no behind line while 201 does, so the line needs more
    // than 200. The hidden line is expected for a drawer and a column but not for a parked chat.
    const Case cases[] = {
        {"a hidden drawer", true, 0, ChatPlacement::drawer(), true, false},
        {"a hidden parked chat", true, 0, ChatPlacement::parked(), false, false},
        {"at the edge", false, 200, ChatPlacement::drawer(), false, false},
        {"behind", false, 201, ChatPlacement::drawer(), false, true},
        {"both", true, 500, ChatPlacement::column(false), true, true},
    };
    for (const auto& c : cases) {
        ChatRig rig;
        // Set before posting, since which warnings appear depends on the placement.
        rig.chat->placement = c.placement;
        LogCapture log;
        // No load happened, so the expected heartbeat line carries a dash where a video id would
        // stand.
        rig.post(heartbeatBody(c.hidden, c.fromBottom));
        EXPECT_TRUE(log.contains("chat heartbeat - visible=visible")) << c.name;
        EXPECT_EQ(log.contains("says the page is HIDDEN"), c.hiddenLine) << c.name;
        EXPECT_EQ(log.contains("px off the bottom of its own list"), c.behindLine) << c.name;
    }
}

TEST(ChatWindowMessages, TheViewersPickBecomesThePreferenceOnce) {
    // preferredView and onViewChosen are static and outlive the rig, so both are saved here and
    // restored at the end.
    const ChatView before = ChatWindow::preferredView;
    const auto chosenBefore = ChatWindow::onViewChosen;
    ChatWindow::preferredView = ChatView::live;
    std::vector<ChatView> chosen;
    ChatWindow::onViewChosen = [&](ChatView v) { chosen.push_back(v); };
    ChatRig rig;
    rig.load();
    LogCapture log;
    // The body reads user, the view, then what found it; the viewer's pick of top replaces the
    // live preference at once.
    rig.post("chat:view:user:top:-");
    EXPECT_EQ(ChatWindow::preferredView, ChatView::top);
    EXPECT_TRUE(log.contains("chat view abcdefghijk: the viewer picked top chat (by -)"));
    // The page shows the pick already: nothing reloads.
    EXPECT_EQ(rig.view->requests().size(), 1);
    // A second pick arrives within the wait; onViewChosen must not be called for either until
    // chatViewStoreSeconds pass on the fake clock, and then only once, with top.
    rig.post("chat:view:user:top:cont");
    // The settings are told once the picks have waited.
    EXPECT_TRUE(chosen.empty());
    rig.clock->advance(chatViewStoreSeconds);
    EXPECT_EQ(chosen, std::vector<ChatView>{ChatView::top});

    log.clear();
    // A switched report names the view, how the item was found and the reload timeout, 3001 ms
    // here, all echoed in the log along with a fallback line.
    rig.post("chat:view:switched:top:index:timeout:3001");
    EXPECT_TRUE(log.contains("switched to top chat before the reveal (item found by index, reload timeout in 3001ms)"));
    EXPECT_TRUE(log.contains("fell back to YouTube's order"));
    ChatWindow::preferredView = before;
    ChatWindow::onViewChosen = chosenBefore;
}

}  // namespace
}  // namespace telvane::test
