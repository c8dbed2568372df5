// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScopeGuard>
#include <QWebEnginePage>

#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../Support/Pictures.h"
#include "ChatWindowRig.h"
#include "LoopbackSite.h"
#include "StandInChatPage.h"
#include "TelvaneUI/AppModel/ThemeCenter.h"
#include "TelvaneUI/Chat/ChatColumnChrome.h"

namespace telvane::test {
namespace {

// The stand-in chat site, started for each test.
struct ChatSite {
    LoopbackSite site;
    explicit ChatSite(std::shared_ptr<StandInChatHangs> hangs = nullptr) {
        serveStandInChatPage(site, std::move(hangs));
        site.start();
    }
    ~ChatSite() { site.stop(); }
    long requestsTo(const std::string& path) const {
        const auto all = site.requests();
        return std::count_if(all.begin(), all.end(), [&](const ReceivedRequest& r) { return r.path == path; });
    }
    long chatPageLoads() const { return requestsTo("/live_chat"); }
};

// The process id of the chat's renderer; 0 without one.
qint64 rendererOf(const ChatWindow& chat) {
    const auto* engine = dynamic_cast<const EngineWebView*>(chat.web.get());
    return engine && engine->page() ? engine->page()->renderProcessPid() : 0;
}

// The process runs; one that ended and waits for its parent does not.
bool processRuns(qint64 pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const auto name = text.rfind(')');
    return name != std::string::npos && name + 2 < text.size() && text[name + 2] != 'Z';
}

// A heartbeat now, without waiting out its 30 s.
const QString beatNow = QStringLiteral("window.__telChatHeartbeat.beat(), true");

TEST(ChatWatchdogEngine, AChatThatFallsBehindIsNudgedAndASilentOneReloaded) {
    ChatSite chat;
    auto clock = std::make_shared<FakeScheduler>();
    EngineChatRig rig(chat.site.origin(), clock);
    LogCapture log;
    rig.chat->load("watchdogV01", PipChatDock::Mode::liveChat);
    ASSERT_TRUE(waitUntil([&] { return rig.chat->isDrawerVisible(); }));
    ASSERT_TRUE(rig.waitForPage(QStringLiteral("window.__standInChat.count >= 30"), Json(true)));
    // The viewer's list fell behind the newest messages.
    ASSERT_TRUE(rig.waitForPage(QStringLiteral("window.__standInChat.scrollUp(300), "
                                               "!document.getElementById('show-more').hidden"),
                                Json(true)));
    ASSERT_TRUE(rig.waitForPage(beatNow, Json(true)));
    ASSERT_TRUE(rig.waitForPage(beatNow, Json(true)));
    ASSERT_TRUE(waitUntil([&] { return log.contains("chat watchdog watchdogV01 followNudge for notFollowing"); }));
    // The nudge took the list back to its newest message.
    EXPECT_TRUE(rig.waitForPage(QStringLiteral("document.getElementById('show-more').hidden"), Json(true)));

    // The page's heartbeat stops: 75 s later the chat loads again.
    ASSERT_TRUE(rig.waitForPage(QStringLiteral("window.__standInChat.stopHeartbeat(), true"), Json(true)));
    EXPECT_EQ(chat.chatPageLoads(), 1);
    // Its renderer still answers the watchdog's questions: no hang.
    advanceWhileTheChatAnswers(*clock, *rig.chat, 60);
    EXPECT_FALSE(log.contains("→ silent"));
    advanceWhileTheChatAnswers(*clock, *rig.chat, 15);
    EXPECT_TRUE(log.contains("chat watchdog watchdogV01 → silent: no heartbeat for 75s with the drawer visible"));
    EXPECT_TRUE(log.contains("chat watchdog watchdogV01 reload for silent: no beat"));
    ASSERT_TRUE(waitUntil([&] { return chat.chatPageLoads() == 2; }));
    // A new document, beating again.
    EXPECT_TRUE(rig.waitForPage(QStringLiteral("typeof window.__telChatHeartbeat.beat === 'function' && "
                                               "window.__standInChat.count < 30"),
                                Json(true)));
}

// The page's script loops for ever: its renderer answers nothing, not the
// watchdog's small questions, not a reload. The chat's clock runs by hand, a
// second a turn; the engine's work in real time. The hung renderer is ended
// and the chat comes back in a new view with a renderer of its own, well
// within 90 s of the hang, without a reload into the hung one first.
TEST(ChatWatchdogEngine, AChatPageThatHangsItsRendererIsEndedAndRebuiltAtOnce) {
    auto hangs = std::make_shared<StandInChatHangs>();
    hangs->pages = 1;
    ChatSite chat(hangs);
    auto clock = std::make_shared<FakeScheduler>();
    EngineChatRig rig(chat.site.origin(), clock);
    LogCapture log;
    rig.chat->load("hungChat01", PipChatDock::Mode::liveChat);
    ASSERT_TRUE(waitUntil([&] { return rig.chat->isDrawerVisible(); }));
    // The page loaded, told the site, and its script loops for ever.
    ASSERT_TRUE(waitUntil([&] { return chat.requestsTo("/live_chat/hang") == 1; }));
    const qint64 hung = rendererOf(*rig.chat);
    ASSERT_GT(hung, 0);
    // However the test ends, the spinning renderer does not outlive it.
    const auto sweep = qScopeGuard([hung] {
        if (processRuns(hung)) ::kill(static_cast<pid_t>(hung), SIGKILL);
    });

    const Date hungAt = clock->now();
    const std::string rebuilt = "chat watchdog hungChat01 rebuild for silent: hung renderer";
    ASSERT_TRUE(waitUntil([&] {
        if (!log.contains(rebuilt)) clock->advance(1);
        return log.contains(rebuilt);
    }));
    EXPECT_LE(clock->now() - hungAt, 90.0);
    EXPECT_TRUE(log.contains("chat watchdog hungChat01 → silent: its renderer answered none of the last 2 checks"));
    EXPECT_FALSE(log.contains("reload for silent"));
    ASSERT_TRUE(rig.waitForPage(QStringLiteral("typeof window.__telChatHeartbeat.beat === 'function' && "
                                               "window.__standInChat.count > 0"),
                                Json(true)));
    const qint64 fresh = rendererOf(*rig.chat);
    EXPECT_GT(fresh, 0);
    EXPECT_NE(fresh, hung);
    EXPECT_TRUE(waitUntil([&] { return !processRuns(hung); })) << "the hung renderer still runs";
    EXPECT_EQ(chat.chatPageLoads(), 2);
    // The new page's heartbeat reaches the watchdog again, and its renderer answers.
    const std::int64_t beats = rig.chat->watchdog.beats;
    ASSERT_TRUE(rig.waitForPage(beatNow, Json(true)));
    EXPECT_TRUE(waitUntil([&] { return rig.chat->watchdog.beats > beats; }));
    advanceWhileTheChatAnswers(*clock, *rig.chat, 60);
    EXPECT_EQ(chat.chatPageLoads(), 2);
    EXPECT_FALSE(log.contains("processDied"));
}

TEST(ChatTapEngine, TheTapHandsOnTheStandInPagesMessages) {
    ChatSite chat;
    EngineChatRig rig(chat.site.origin());
    std::vector<ChatTap::Message> tapped;
    rig.chat->onChatMessages = [&](const std::vector<ChatTap::Message>& batch) {
        tapped.insert(tapped.end(), batch.begin(), batch.end());
    };
    rig.chat->load("tapVideo01", PipChatDock::Mode::liveChat);
    ASSERT_TRUE(rig.waitForPage(QStringLiteral("window.__standInChat.count >= 3"), Json(true)));
    EXPECT_TRUE(tapped.empty());
    // Switched on in the page shown now.
    rig.chat->setTapWanted(true);
    const auto paid = [&] {
        return std::find_if(tapped.begin(), tapped.end(), [](const ChatTap::Message& m) { return m.superChat; });
    };
    ASSERT_TRUE(waitUntil([&] { return paid() != tapped.end(); }));
    const ChatTap::Message& superChat = *paid();
    EXPECT_FALSE(superChat.author.empty());
    EXPECT_TRUE(superChat.amount.starts_with("€")) << superChat.amount;
    for (const ChatTap::Message& m : tapped) {
        EXPECT_FALSE(m.author.empty());
        EXPECT_FALSE(m.text.empty());
        EXPECT_EQ(m.superChat, !m.amount.empty());
    }
    // The emoji comes as its alternative text.
    ASSERT_TRUE(waitUntil([&] {
        return std::any_of(tapped.begin(), tapped.end(),
                           [](const ChatTap::Message& m) { return m.text.ends_with("\xF0\x9F\x8E\x89"); });
    }));

    // Off: no more batches, though the page goes on.
    rig.chat->setTapWanted(false);
    const std::size_t before = tapped.size();
    ASSERT_TRUE(rig.waitForPage(QStringLiteral("(window.__tapMark = window.__tapMark || window.__standInChat.count),"
                                               " window.__standInChat.count >= window.__tapMark + 6"),
                                Json(true)));
    EXPECT_EQ(tapped.size(), before);
}

TEST(ChatColumnEngine, PicturesOfTheChatAsTheFullScreenColumn) {
    ChatSite chat;
    const ThemePalette before = ThemeCenter::shared().palette();
    for (const auto& [name, palette] :
         {std::pair{"light", ThemePalette::paper}, std::pair{"dark", ThemePalette::midnight}}) {
        ThemeCenter::shared().setPalette(palette);
        EngineChatRig rig(chat.site.origin());
        rig.chat->load("columnVideo1", PipChatDock::Mode::liveChat);
        ASSERT_TRUE(rig.waitForPage(QStringLiteral("window.__standInChat.count >= 15"), Json(true))) << name;
        const Rect column{600, 200, 380, 640};
        rig.chat->placeAsColumn(&rig.player, column);
        ASSERT_TRUE(rig.chat->columnChrome) << name;
        ASSERT_TRUE(waitUntil([&] { return rig.chat->panel->geometry() == ChatRig::qt(column); })) << name;
        // The page fills the room under the header, right of the edge.
        ASSERT_TRUE(
            rig.waitForPage(QStringLiteral("window.innerWidth === 379 && window.innerHeight === 612"), Json(true)))
            << name;
        QImage picture;
        // The engine shows the page at its new size a moment later: its
        // input field (#222) at the panel's foot.
        ASSERT_TRUE(waitUntil([&] {
            picture = rig.chat->panel->grab().toImage();
            const QColor foot = picture.pixelColor(picture.width() / 2, picture.height() - 20);
            return std::abs(foot.red() - 0x22) + std::abs(foot.green() - 0x22) + std::abs(foot.blue() - 0x22) <= 6;
        })) << name;
        EXPECT_FALSE(isOneColour(picture)) << name;
        // The title fits its place whole.
        const QLabel* title = rig.chat->columnChrome->title();
        EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->width()) << name;
        EXPECT_LE(title->fontMetrics().height(), title->height()) << name;
        EXPECT_TRUE(savePicture(std::string("chat-column-") + name, picture)) << name;
    }
    ThemeCenter::shared().setPalette(before);
}

}  // namespace
}  // namespace telvane::test
