// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <gtest/gtest.h>

#include <QPointer>

#include <signal.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../TelvaneCore/Player/FakeScheduler.h"
#include "PlayerEngineRig.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneUI/Chat/ChatWindow.h"
#include "TelvaneUI/Chat/PipChatDrawerController.h"
#include "TelvaneUI/Player/PlayerWindow.h"

namespace telvane::test {
namespace {

using ChatWatchdogRoad = StandInSiteSuite;

// The chat's page answers `expression` with true, asked again until it does.
bool chatWindowSays(ChatWindow& chat, const QString& expression) {
    // Both flags are shared pointers because the script callback captures them by value, so it
    // still has somewhere valid to write if it fires after this wait has returned.
    auto asking = std::make_shared<bool>(false);
    auto yes = std::make_shared<bool>(false);
    return waitUntil([&] {
        // Only one script is in flight at a time; a false answer clears `asking`, so the next poll
        // asks again.
        if (chat.web && !*asking && !*yes) {
            *asking = true;
            // Only a value result equal to JSON true counts; errors and other values leave the
            // wait polling.
            chat.web->runScript(expression, [asking, yes](const WebScriptResult& r) {
                *asking = false;
                *yes = r.kind == WebScriptResult::Kind::value && r.value == Json(true);
            });
        }
        return *yes;
    });
}

// Gives 0 when the view is not an EngineWebView or has no page; the test checks for a non-zero pid
// before relying on it.
qint64 rendererOf(WebView* view) {
    auto* engine = dynamic_cast<EngineWebView*>(view);
    return engine && engine->page() ? engine->page()->renderProcessPid() : 0;
}

// Counts requests whose path matches exactly, so the deltas below show how many times a page
// loaded.
long requestsTo(const LoopbackSite& site, const std::string& path) {
    const auto all = site.requests();
    return std::count_if(all.begin(), all.end(), [&](const ReceivedRequest& r) { return r.path == path; });
}

// The page paints no more, as far as its heartbeat can tell; then two beats.
// A document marked so is the stalled one.
void stallPaintAndBeatTwice(ChatWindow& chat) {
    // A comma expression that marks the document, makes `raf` on `__telChat` always read 0 and
    // drop writes, then yields true so `chatWindowSays` can confirm it ran.
    ASSERT_TRUE(chatWindowSays(chat, QStringLiteral("window.__stalled = true, Object.defineProperty(window.__telChat, "
                                                    "'raf', {get: function () { return 0; }, set: function () {}}), "
                                                    "true")));
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(chatWindowSays(chat, QStringLiteral("window.__telChatHeartbeat.beat(), true")));
}

// The steps build on each other: one reload after the renderer is killed, then a nudge and a
// reload for the first stall, then a rebuild for the second.
TEST_F(ChatWatchdogRoad, TheWatchdogRevivesAndRebuildsTheChatWithoutTouchingThePlayer) {
    EngineRig rig(origin(), state_.path());
    auto clock = std::make_shared<FakeScheduler>();
    std::vector<QPointer<ChatWindow>> chats;
    rig.makeChatsOn(clock, chats);
    const std::string videoId = "liveChatWatch1";
    PipPrefs prefs(80, false);
    prefs.chatOpen = true;
    // The preferences are stored under the normalized channel handle, so the session opens with
    // its chat drawer already out.
    rig.player->memory().insert_or_assign(ChannelKey::normalize(playerRow("alpha", videoId).channel.canonicalHandle()),
                                          prefs);
    PipSession& session = rig.open(videoId);
    session.screensProvider = [] { return std::vector<Rect>{Rect{0, 0, 2000, 1200}}; };
    session.window()->setFrame(Rect{200, 500, 640, 360});
    ASSERT_TRUE(waitUntil([&] { return session.opening().revealed(); }));
    ASSERT_TRUE(waitUntil([&] { return session.state().chatDrawerOut(); }));
    ASSERT_EQ(chats.size(), 1u);
    ChatWindow& chat = *chats.front();
    ASSERT_TRUE(chatWindowSays(chat, QStringLiteral("typeof window.__telChatHeartbeat === 'object'")));
    ASSERT_TRUE(waitUntil([&] { return chat.isDrawerVisible(); }));

    // These baselines are captured before any chat trouble, so the final checks show the player's
    // view, renderer and load count did not change.
    WebView* const playerView = session.web();
    const qint64 playerRenderer = rendererOf(playerView);
    const long playerLoads = requestsTo(*site_, "/watch");
    const long chatLoads = requestsTo(*site_, "/live_chat");
    const qint64 chatRenderer = rendererOf(chat.web.get());
    ASSERT_GT(chatRenderer, 0);
    // A shared renderer would mean the SIGKILL below also takes down the player.
    ASSERT_NE(chatRenderer, playerRenderer) << "the chat shares the player's renderer";

    // The chat's renderer is killed: the watchdog loads the chat again.
    LogCapture log;
    WebView* const chatView = chat.web.get();
    // Killing the chat renderer outright is what the watchdog logs as `processDied`.
    ASSERT_EQ(::kill(static_cast<pid_t>(chatRenderer), SIGKILL), 0);
    ASSERT_TRUE(waitUntil([&] { return log.contains("chat watchdog liveChatWatch1 reload for processDied: -"); }));
    ASSERT_TRUE(waitUntil([&] { return requestsTo(*site_, "/live_chat") == chatLoads + 1; }));
    ASSERT_TRUE(chatWindowSays(chat, QStringLiteral("typeof window.__telChatHeartbeat === 'object'")));
    // A reload keeps the same WebView object and only gets a new renderer; contrast the rebuild
    // below, which replaces the view.
    EXPECT_EQ(chat.web.get(), chatView);
    EXPECT_NE(rendererOf(chat.web.get()), chatRenderer);

    // The page stops painting: a nudge, then (once the ration allows) a reload, then a rebuild.
    advanceWhileTheChatAnswers(*clock, chat, 120);
    stallPaintAndBeatTwice(chat);
    ASSERT_TRUE(waitUntil([&] { return log.contains("chat watchdog liveChatWatch1 paintNudge for paintStalled"); }));
    ASSERT_TRUE(chatWindowSays(chat, QStringLiteral("window.__telChatHeartbeat.beat(), true")));
    ASSERT_TRUE(waitUntil([&] { return log.contains("chat watchdog liveChatWatch1 reload for paintStalled"); }));
    ASSERT_TRUE(waitUntil([&] { return requestsTo(*site_, "/live_chat") == chatLoads + 2; }));
    advanceWhileTheChatAnswers(*clock, chat, 120);
    // A fresh document lacks the `__stalled` marker, proving the reload replaced the stalled page.
    ASSERT_TRUE(chatWindowSays(chat, QStringLiteral("window.__stalled !== true && "
                                                    "typeof window.__telChatHeartbeat === 'object'")));
    stallPaintAndBeatTwice(chat);
    // The second stall, after a nudge and a reload have already been used, escalates to a rebuild.
    ASSERT_TRUE(waitUntil([&] { return log.contains("chat watchdog liveChatWatch1 rebuild for paintStalled"); }));
    EXPECT_NE(chat.web.get(), chatView);
    ASSERT_TRUE(waitUntil([&] { return requestsTo(*site_, "/live_chat") == chatLoads + 3; }));
    EXPECT_TRUE(chatWindowSays(chat, QStringLiteral("typeof window.__telChatHeartbeat === 'object'")));
    EXPECT_TRUE(chat.webWidget && chat.webWidget->isVisible());

    // The player went on as it was.
    EXPECT_EQ(session.web(), playerView);
    EXPECT_EQ(rendererOf(session.web()), playerRenderer);
    EXPECT_EQ(requestsTo(*site_, "/watch"), playerLoads);
    EXPECT_FALSE(session.state().failure());
    // This log line would mean the player side noticed a dead renderer, which it must not here.
    EXPECT_FALSE(log.contains("renderer gone for liveChatWatch1"));
}

}  // namespace
}  // namespace telvane::test
