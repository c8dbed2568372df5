#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "LoopbackSite.h"
#include "PageRig.h"
#include "StandInChatPage.h"
#include "TelvaneCore/Chat/LiveChatHeaderStyle.h"
#include "TelvaneCore/Player/ChatHeartbeat.h"
#include "TelvaneCore/Player/ChatPageScripts.h"
#include "TelvaneCore/Player/ChatViewReport.h"

using namespace telvane;
using namespace telvane::test;

namespace {

bool isChatPageMessage(const Json& b) {
    return b == Json("chat:painted") || ChatHeartbeat::parse(b) || ChatViewReport::parse(b);
}

bool isTextStarting(const Json& b, std::string_view prefix) {
    return b.is_string() && b.get_ref<const std::string&>().starts_with(prefix);
}

// The four live-chat scripts as a chat window installs them, in the real
// engine, on the stand-in live-chat page.
class LiveChatPage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        site_ = new LoopbackSite;
        serveStandInChatPage(*site_);
        site_->start();
    }
    static void TearDownTestSuite() {
        delete site_;
        site_ = nullptr;
    }
    void TearDown() override {
        if (!rig_) return;
        for (const auto& b : rig_->posts()) EXPECT_TRUE(isChatPageMessage(b)) << b.dump();
        rig_.reset();
    }

    PageRig& open(const std::string& query, ChatView view = ChatView::live,
                  const ThemePalette& palette = ThemePalette::ember) {
        std::vector<PageScript> scripts;
        for (const auto& s : ChatPageScripts::liveChatUserScripts(view, palette, builtScripts())) {
            scripts.push_back({s.source, s.at == ChatUserScript::At::documentStart ? QWebEngineScript::DocumentCreation
                                                                                   : QWebEngineScript::DocumentReady});
        }
        rig_ = std::make_unique<PageRig>(std::string(ChatPageScripts::handlerName), scripts);
        EXPECT_TRUE(rig_->load(site_->origin() + query));
        return *rig_;
    }
    std::string js(const std::string& script) { return rig_->eval(script).toString().toStdString(); }
    double number(const std::string& script) { return rig_->eval(script).toDouble(); }
    std::size_t count(const Json& body) {
        const auto all = rig_->posts();
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), body));
    }
    // A beat now, without its 30 s interval.
    ChatHeartbeat beat() {
        const std::size_t before = rig_->posts().size();
        rig_->eval("window.__telChatHeartbeat.beat()");
        const auto at =
            rig_->waitForPost([](const Json& b) { return isTextStarting(b, "hb:"); }, std::chrono::seconds(5), before);
        EXPECT_TRUE(at);
        if (!at) return {};
        const Json body = rig_->posts()[*at];
        const auto parsed = ChatHeartbeat::parse(body);
        EXPECT_TRUE(parsed) << body.dump();
        return parsed.value_or(ChatHeartbeat{});
    }
    // Waits until the page's own timers have run past every pending paint
    // report (250 ms at most), then a sentinel.
    void settlePage() {
        rig_->eval("window.__telSettle = false; setTimeout(() => { window.__telSettle = true; }, 300);");
        EXPECT_TRUE(
            waitUntil([&] { return rig_->eval("window.__telSettle === true").toBool(); }, std::chrono::seconds(5)));
    }
    bool waitFor(const std::string& condition, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        return waitUntil([&] { return rig_->eval(condition).toBool(); }, deadline);
    }

    static inline LoopbackSite* site_ = nullptr;
    std::unique_ptr<PageRig> rig_;
};

}  // namespace

// The view script opens the chat in the wanted view, holding the paint
// report back until the page shows it; the report parses as the chat window
// reads it and "chat:painted" follows it, once.
TEST_F(LiveChatPage, OpensInTheWantedViewBeforeItPaints) {
    struct Case {
        const char* query;
        ChatView wanted;
        const char* report;  // up to the milliseconds of a switch
        int selectedAfter;
    };
    const Case cases[] = {
        {"/live_chat?v=chatVideo01", ChatView::live, "chat:view:switched:live:cont:landed:", 1},
        {"/live_chat?v=chatVideo01&selected=1", ChatView::live, "chat:view:skipped:already:live:cont", 1},
        {"/live_chat?v=chatVideo01", ChatView::top, "chat:view:skipped:already:top:cont", 0},
        {"/live_chat?v=chatVideo01&selected=1&types=0", ChatView::top, "chat:view:switched:top:index:landed:", 0},
        {"/live_chat?v=chatVideo01&reload=fail", ChatView::live, "chat:view:switched:live:cont:failed:", 1},
        {"/live_chat?v=chatVideo01&selector=0", ChatView::live, "chat:view:skipped:no-selector:live:-", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        auto& rig = open(c.query, c.wanted);
        const auto report = rig.waitForPost([](const Json& b) { return isTextStarting(b, "chat:view:"); });
        ASSERT_TRUE(report);
        const Json body = rig.posts()[*report];
        EXPECT_TRUE(isTextStarting(body, c.report)) << body.dump();
        ASSERT_TRUE(ChatViewReport::parse(body)) << body.dump();
        const auto painted = rig.waitForText("chat:painted");
        ASSERT_TRUE(painted);
        EXPECT_GT(*painted, *report);
        if (c.selectedAfter >= 0) {
            EXPECT_EQ(number("document.getElementById('menu').selected"), c.selectedAfter);
        }
        settlePage();
        EXPECT_EQ(count("chat:painted"), 1U);
        EXPECT_EQ(count(body), 1U);
    }
}

// A switch whose chat reload is never confirmed ends by the timeout, and
// releases the paint report then.
TEST_F(LiveChatPage, AnUnconfirmedSwitchTimesOut) {
    auto& rig = open("/live_chat?v=chatVideo02&reload=none");
    const auto report = rig.waitForPost([](const Json& b) { return isTextStarting(b, "chat:view:"); });
    ASSERT_TRUE(report);
    const auto parsed = ChatViewReport::parse(rig.posts()[*report]);
    ASSERT_TRUE(parsed);
    const auto* switched = std::get_if<ChatViewReport::Switched>(&parsed->value);
    ASSERT_TRUE(switched);
    EXPECT_EQ(switched->outcome, "timeout");
    EXPECT_GE(switched->ms, 3000);
    EXPECT_TRUE(rig.waitForText("chat:painted", std::chrono::seconds(5), *report));
}

// The viewer's own pick is reported, by the item's chat type or by its place.
TEST_F(LiveChatPage, ReportsTheViewersPick) {
    for (const auto& [query, wanted] : {std::pair{"/live_chat?v=chatVideo03", "chat:view:user:top:cont"},
                                        std::pair{"/live_chat?v=chatVideo03&types=0", "chat:view:user:top:index"}}) {
        SCOPED_TRACE(query);
        auto& rig = open(query);
        ASSERT_TRUE(rig.waitForText("chat:painted"));
        rig.eval("window.__standInChat.pick(0)");
        EXPECT_TRUE(rig.waitForText(wanted, std::chrono::seconds(5)));
        EXPECT_EQ(number("document.getElementById('menu').selected"), 0);
    }
}

// The heartbeat reads the page as it is: messages, the newest item, server
// errors, the list's distance from its bottom, the show-more button, typing
// and the view; the follow nudge brings the list back to its newest line.
TEST_F(LiveChatPage, HeartbeatReadsThePage) {
    auto& rig = open("/live_chat?v=chatVideo04&rate=20");
    ASSERT_TRUE(rig.waitForText("chat:painted"));
    ASSERT_TRUE(waitFor("window.__standInChat.count >= 40"));

    // The page here has no window: it is hidden and paints no frames.
    const ChatHeartbeat first = beat();
    EXPECT_EQ(first.visibility, js("document.visibilityState"));
    EXPECT_EQ(first.hidden, first.visibility == "hidden");
    EXPECT_GE(first.items, 30);
    EXPECT_EQ(first.mode, "live");
    EXPECT_GE(first.poll, 0);  // the page polls for its messages
    EXPECT_LE(first.poll, 2);
    EXPECT_GE(first.lastChangeAge, 0);
    EXPECT_LE(first.lastChangeAge, 1);
    EXPECT_EQ(first.scrolled, -1);
    EXPECT_FALSE(first.typing);
    EXPECT_FALSE(first.err);

    // The messages stop: the newest item is the list's last, as the chat window logs it.
    rig.eval("window.__standInChat.setRate(0)");
    ASSERT_TRUE(waitFor("window.__standInChat.count === window.__standInChat.asked"));
    const std::string newest = js("encodeURIComponent(document.getElementById('items').lastElementChild.id)");
    const ChatHeartbeat still = beat();
    EXPECT_EQ(still.last, newest.substr(0, 96));
    EXPECT_EQ(still.items, number("document.querySelectorAll('yt-live-chat-text-message-renderer').length"));

    // A server error at the end: err, unless it is reconnecting; never the newest item.
    rig.eval("window.__standInChat.addServerError(false)");
    auto withError = beat();
    EXPECT_TRUE(withError.err);
    EXPECT_EQ(withError.last, newest);
    rig.eval("window.__standInChat.addServerError(true)");
    EXPECT_FALSE(beat().err);

    // Scrolled away from the bottom while messages come: behind, with the show-more button.
    rig.eval("window.__standInChat.scrollUp(400)");
    rig.eval("window.__standInChat.setRate(5)");
    ASSERT_TRUE(waitFor("!document.getElementById('show-more').hidden"));
    rig.eval("window.__standInChat.setRate(0)");
    ASSERT_TRUE(waitFor("window.__standInChat.count === window.__standInChat.asked"));
    const auto behind = beat();
    EXPECT_TRUE(behind.showMore);
    EXPECT_GT(behind.fromBottom, 200);
    rig.eval(PlayerPageScript::liveChatFollowNudgeScript());
    const auto followed = beat();
    EXPECT_FALSE(followed.showMore);
    EXPECT_EQ(followed.fromBottom, 0);

    // The viewer scrolls the list.
    rig.eval(
        "document.getElementById('item-scroller').dispatchEvent(new WheelEvent('wheel', {bubbles: true, deltaY: "
        "-40}))");
    EXPECT_EQ(beat().scrolled, 0);

    // Text in the input field.
    rig.eval("document.getElementById('input').textContent = 'hello'");
    EXPECT_TRUE(beat().typing);

    // The boot script counts painted frames between beats; a beat resets the count.
    rig.eval("window.__telChat.raf = 7");
    EXPECT_GE(beat().raf, 7);
    EXPECT_LE(number("window.__telChat.raf"), 1);
}

// A page without a chat list gives the "nothing found" values, and still parses.
TEST_F(LiveChatPage, HeartbeatOfAnUnavailableChat) {
    open("/live_chat?v=chatVideo05&state=unavailable");
    ASSERT_TRUE(waitFor("!!document.querySelector('.unavailable')"));
    const ChatHeartbeat b = beat();
    EXPECT_EQ(b.items, 0);
    EXPECT_EQ(b.fromBottom, -1);
    EXPECT_EQ(b.last, "");
    EXPECT_EQ(b.lastChangeAge, -1);
    EXPECT_EQ(b.mode, "-");
}

// The header takes the theme's colours from the document-start script, falls
// back to the ember colours without them, and follows a pushed theme without
// a reload.
TEST_F(LiveChatPage, HeaderFollowsTheTheme) {
    const auto headerColor = [&] {
        return js("getComputedStyle(document.querySelector('yt-live-chat-header-renderer')).backgroundColor");
    };
    const auto rgbText = [](const RGBAColor& c) {
        const auto v = [](double x) { return std::to_string(static_cast<int>(std::lround(x * 255))); };
        return "rgb(" + v(c.red) + ", " + v(c.green) + ", " + v(c.blue) + ")";
    };
    auto& rig = open("/live_chat?v=chatVideo06", ChatView::live, ThemePalette::paper);
    ASSERT_TRUE(rig.waitForText("chat:painted"));
    EXPECT_EQ(headerColor(), rgbText(ThemePalette::paper.chromeNS));
    // The sheet's own measurements apply: the stand-in's header is 48 px.
    EXPECT_EQ(js("getComputedStyle(document.querySelector('yt-live-chat-header-renderer')).maxHeight"),
              std::to_string(LiveChatHeaderStyle::height) + "px");
    EXPECT_EQ(js("getComputedStyle(document.querySelector('yt-live-chat-header-renderer #label-text')).color"),
              rgbText(ThemePalette::paper.textPrimaryNS));

    rig.eval(LiveChatHeaderStyle::currentThemeScript(ThemePalette::midnight));
    EXPECT_EQ(headerColor(), rgbText(ThemePalette::midnight.chromeNS));

    rig.eval("document.documentElement.style.removeProperty('--tel-bar')");
    EXPECT_EQ(headerColor(), "rgb(23, 18, 14)");  // ember's bar, #17120e
}

// Every script injected again into the same page adds nothing: no second
// style sheet, heartbeat timer, view report or paint report.
TEST_F(LiveChatPage, ASecondInjectionAddsNothing) {
    auto& rig = open("/live_chat?v=chatVideo07");
    ASSERT_TRUE(rig.waitForText("chat:painted"));
    const std::string timer = js("String(window.__telChatHeartbeat.timer)");
    const std::size_t before = rig.posts().size();
    for (const auto& s : ChatPageScripts::liveChatUserScripts(ChatView::top, ThemePalette::ember, builtScripts()))
        rig.eval(s.source);
    settlePage();
    EXPECT_EQ(rig.posts().size(), before);
    EXPECT_EQ(number("document.querySelectorAll('style#telvane-chat-style').length"), 1);
    EXPECT_EQ(js("String(window.__telChatHeartbeat.timer)"), timer);
    EXPECT_EQ(number("document.getElementById('menu').selected"), 1);
}

// The boot script watches the page's polls and sockets without changing what
// the page's own code sees of them.
TEST_F(LiveChatPage, BootScriptLeavesThePagesInterfacesWhole) {
    open("/live_chat?v=chatVideo09&rate=0");
    EXPECT_TRUE(rig_->eval("WebSocket.OPEN === 1 && WebSocket.CLOSED === 3 && "
                           "typeof WebSocket.prototype.send === 'function'")
                    .toBool());
    rig_->eval(
        "window.__telFetched = null; fetch('/youtubei/v1/live_chat/get_live_chat?v=chatVideo09&n=2&from=0')"
        ".then(r => r.json()).then(list => { window.__telFetched = list.length; })");
    ASSERT_TRUE(waitFor("window.__telFetched === 2"));
    EXPECT_GT(number("window.__telChat.poll"), 0);
    EXPECT_EQ(js("(() => { const x = new XMLHttpRequest(); x.open('GET', '/live_chat?v=chatVideo09'); "
                 "return String(x.readyState); })()"),
              "1");
}

// An ended broadcast's chat lands on its replay page.
TEST_F(LiveChatPage, AnEndedChatRedirectsToItsReplay) {
    auto& rig = open("/live_chat?v=chatVideo08&ended=1");
    EXPECT_EQ(rig.page().url().path().toStdString(), "/live_chat_replay");
    EXPECT_TRUE(rig.waitForText("chat:painted"));
}
