#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ChatWindowRig.h"
#include "LoopbackSite.h"
#include "StandInChatPage.h"
#include "TelvaneCore/Support/LogBudget.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TestSupport.h"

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

// A flood of heartbeats, each of which the chat logs with both of its
// warnings: what it writes stays within the page's log budget (the views'
// clock stands still, so the budget is its first burst), and every line
// past it is counted in a line written once the flood has gone quiet.
TEST_F(ChatHostilePages, AChatPageFloodingHeartbeatsWritesWithinItsLogBudget) {
    EngineChatRig rig(site_.origin(), std::make_shared<FakeScheduler>(), [] { return Date{800000000}; });
    open(rig);
    LogCapture log;
    const std::int64_t beatsBefore = rig.chat->watchdog.beats;
    ASSERT_TRUE(rig.waitForPage(floodScript(QStringLiteral("'hb:hidden:hidden=true:focus=false:items=0:fromBottom="
                                                           "5000:last=:lastChangeAge=-1:err=0:poll=-1:raf=0:"
                                                           "showMore=0:typing=0:scrolled=-1:mode=-'"),
                                            5, 200),
                                Json(true)));
    ASSERT_TRUE(rig.waitForPage(QStringLiteral("window.__flooded"), Json(true)));

    const std::string said = "web: the page at " + site_.origin() + " said: ";
    // Each beat brings its line and both warnings, and every fifth the watchdog's summary.
    const auto offered = [&] {
        const std::int64_t beats = rig.chat->watchdog.beats - beatsBefore;
        return 3 * beats + (rig.chat->watchdog.beats / ChatWatchdog::summaryEveryBeats -
                            beatsBefore / ChatWatchdog::summaryEveryBeats);
    };
    std::int64_t written = 0;
    std::int64_t dropped = 0;
    const auto account = [&] {
        written = dropped = 0;
        for (const auto& line : log.messages()) {
            if (line.starts_with(said + "\u2026 ")) {
                dropped += droppedCount(line.substr(said.size()));
            } else if (line.starts_with("chat heartbeat ") || line.starts_with("chat watchdog ") ||
                       line.starts_with(said)) {
                ++written;
            }
        }
        // The page's own console lines, if any, share the budget.
        return written + dropped >= offered();
    };
    ASSERT_TRUE(waitUntil(account, 30000))
        << written << " written, " << dropped << " dropped, " << offered() << " offered";
    EXPECT_GT(offered(), 2 * LogBudget::Limits{}.burst);
    EXPECT_LE(written, LogBudget::Limits{}.burst);
    EXPECT_TRUE(log.contains("says the page is HIDDEN"));
    EXPECT_TRUE(log.contains("is 5000px off the bottom"));
}

}  // namespace
}  // namespace telvane::test
