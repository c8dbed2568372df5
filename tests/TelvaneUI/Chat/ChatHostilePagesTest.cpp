#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ChatWindowRig.h"
#include "LoopbackSite.h"
#include "StandInChatPage.h"

namespace telvane::test {
namespace {

// The stand-in chat page turned hostile by a script of its own, on the
// real engine. The chat's clock stands still, so no watchdog steps in.
class ChatHostilePages : public ::testing::Test {
protected:
    void SetUp() override {
        serveStandInChatPage(site_);
        site_.start();
    }
    void TearDown() override { site_.stop(); }

    // The page's own script: posts to the chat's handler from a timer, `each`
    // at a time every 100 ms until `total` are sent, then says so.
    static QString floodScript(const QString& body, int each, int total) {
        return QStringLiteral(R"JS(
            window.__flooded = false;
            var h = window.webkit.messageHandlers.telCommentsNative;
            var body = %1;
            var sent = 0;
            var timer = setInterval(function () {
              for (var i = 0; i < %2 && sent < %3; i++, sent++) h.postMessage(body);
              if (sent >= %3) { clearInterval(timer); window.__flooded = true; }
            }, 100);
            true)JS")
            .arg(body)
            .arg(each)
            .arg(total);
    }

    // Loads the chat and waits for its page to run, its own heartbeat stopped.
    static void open(EngineChatRig& rig) {
        rig.chat->load("hostileV01", PipChatDock::Mode::liveChat);
        ASSERT_TRUE(rig.waitForPage(QStringLiteral("window.__standInChat.count >= 3"), Json(true)));
        ASSERT_TRUE(rig.waitForPage(QStringLiteral("window.__standInChat.stopHeartbeat(), true"), Json(true)));
    }

    LoopbackSite site_;
};

// Megabyte batches, 120 a second for two seconds: the page's gate refuses
// every one unread, and the chat goes on taking its page's heartbeats.
TEST_F(ChatHostilePages, AChatPagePostingMegabytesIsHeldToItsLimits) {
    EngineChatRig rig(site_.origin(), std::make_shared<FakeScheduler>());
    open(rig);
    const PageMessageIntake& intake = rig.view().messageIntake();
    constexpr int posted = 240;
    ASSERT_TRUE(rig.waitForPage(
        floodScript(QStringLiteral("'chat:msgs:[{\"a\":\"x\",\"t\":\"' + 'x'.repeat(1000000) + '\"}]'"), 12, posted),
        Json(true)));
    ASSERT_TRUE(rig.waitForPage(QStringLiteral("window.__flooded"), Json(true)));
    ASSERT_TRUE(waitUntil([&] { return intake.tally().refused >= posted; }, 60000)) << intake.tally().refused;
    // Every one refused in the page, none dropped: none ever left it.
    EXPECT_EQ(intake.tally(), (PageMessageTally{0, 0, posted}));

    const std::int64_t beats = rig.chat->watchdog.beats;
    ASSERT_TRUE(rig.waitForPage(QStringLiteral("window.__telChatHeartbeat.beat(), true"), Json(true)));
    EXPECT_TRUE(waitUntil([&] { return rig.chat->watchdog.beats > beats; }));
}

}  // namespace
}  // namespace telvane::test
