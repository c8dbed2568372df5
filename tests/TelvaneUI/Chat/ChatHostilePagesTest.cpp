#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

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
    // at a time every 100 ms until `total` are sent, then says so. A body
    // that is a function is asked for each post by its number.
    static QString floodScript(const QString& body, int each, int total) {
        return QStringLiteral(R"JS(
            window.__flooded = false;
            var h = window.webkit.messageHandlers.telCommentsNative;
            var body = %1;
            var sent = 0;
            var timer = setInterval(function () {
              for (var i = 0; i < %2 && sent < %3; i++, sent++) h.postMessage(typeof body === 'function' ? body(sent) : body);
              if (sent >= %3) { clearInterval(timer); window.__flooded = true; }
            }, 100);
            true)JS")
            .arg(body)
            .arg(each)
            .arg(total);
    }

    // The page's lines in a log: those written with one of `starts`, or
    // as the page's own console lines (which share the budget), and the
    // lines the budget's counts say it dropped.
    struct PageLines {
        std::int64_t written = 0;
        std::int64_t dropped = 0;
    };
    PageLines pageLines(const LogCapture& log, std::initializer_list<std::string_view> starts) const {
        const std::string said = "web: the page at " + site_.origin() + " said: ";
        PageLines lines;
        for (const auto& line : log.messages()) {
            if (line.starts_with(said + "\u2026 ")) {
                lines.dropped += droppedCount(line.substr(said.size()));
            } else if (line.starts_with(said) ||
                       std::ranges::any_of(starts, [&](std::string_view start) { return line.starts_with(start); })) {
                ++lines.written;
            }
        }
        return lines;
    }

    // Returns once the chat has handled every post sent before: the page's
    // next heartbeat comes after them.
    static void handledSoFar(EngineChatRig& rig) {
        const std::int64_t beats = rig.chat->watchdog.beats;
        ASSERT_TRUE(rig.waitForPage(QStringLiteral("window.__telChatHeartbeat.beat(), true"), Json(true)));
        ASSERT_TRUE(waitUntil([&] { return rig.chat->watchdog.beats > beats; }));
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

    // Each beat brings its line and both warnings, and every fifth the watchdog's summary.
    const auto offered = [&] {
        const std::int64_t beats = rig.chat->watchdog.beats - beatsBefore;
        return 3 * beats + (rig.chat->watchdog.beats / ChatWatchdog::summaryEveryBeats -
                            beatsBefore / ChatWatchdog::summaryEveryBeats);
    };
    PageLines lines;
    const auto accounted = [&] {
        lines = pageLines(log, {"chat heartbeat ", "chat watchdog "});
        return lines.written + lines.dropped >= offered();
    };
    ASSERT_TRUE(waitUntil(accounted, 30000))
        << lines.written << " written, " << lines.dropped << " dropped, " << offered() << " offered";
    EXPECT_GT(offered(), 2 * LogBudget::Limits{}.burst);
    EXPECT_LE(lines.written, LogBudget::Limits{}.burst);
    EXPECT_TRUE(log.contains("says the page is HIDDEN"));
    EXPECT_TRUE(log.contains("is 5000px off the bottom"));
}

// A page forging trouble in every heartbeat, an error at the end of its
// list: while its viewer types, the watchdog holds the reload back at every
// beat; once it had one reload, it rations the next at every beat. Those
// lines come as often as the page beats, and stay within its log budget (the
// views' clock moves only as the test moves it); the reload itself, ours and
// rationed by the watchdog, is written with the page's budget spent.
TEST_F(ChatHostilePages, AChatPageForgingTroubleKeepsTheWatchdogsLinesWithinItsLogBudget) {
    const Date start{800000000};
    Date viewNow = start;
    EngineChatRig rig(site_.origin(), std::make_shared<FakeScheduler>(), [&viewNow] { return viewNow; });
    open(rig);
    ASSERT_TRUE(waitUntil([&] { return rig.chat->isDrawerVisible(); }));
    LogCapture log;
    const auto trouble = [](bool typing) {
        return QStringLiteral(
                   "'hb:visible:hidden=false:focus=true:items=3:fromBottom=0:last=abc:lastChangeAge=2:"
                   "err=1:poll=-1:raf=5:showMore=0:typing=%1:scrolled=-1:mode=live'")
            .arg(typing ? 1 : 0);
    };
    // The most the page may have written: the budget's burst, and its rate since.
    const auto allowed = [&] {
        const LogBudget::Limits limits;
        return static_cast<double>(limits.burst) + limits.perSecond * (viewNow - start);
    };
    const PageMessageIntake& intake = rig.view().messageIntake();
    const auto settled = [&] {
        const PageMessageTally& t = intake.tally();
        return intake.taken() + t.coalesced + t.dropped + t.refused;
    };
    // Beats as fast as the page's limits take them; every one past the
    // first of a document brings the watchdog's line.
    const auto flood = [&](bool typing) {
        const std::int64_t settledBefore = settled();
        const std::int64_t beats = rig.chat->watchdog.beats;
        constexpr int posted = 60;
        ASSERT_TRUE(rig.waitForPage(floodScript(trouble(typing), 1, posted), Json(true)));
        ASSERT_TRUE(rig.waitForPage(QStringLiteral("window.__flooded"), Json(true)));
        ASSERT_TRUE(waitUntil([&] { return settled() - settledBefore >= posted; }, 30000)) << settled() - settledBefore;
        EXPECT_GT(static_cast<double>(rig.chat->watchdog.beats - beats - 1), allowed());
    };
    const auto watchdogLines = [&] {
        return std::ranges::count_if(log.messages(), [](const std::string& line) {
            return line.starts_with("chat watchdog hostileV01 heldForTyping for dead: ") ||
                   line.starts_with("chat watchdog hostileV01 rationed for dead: ");
        });
    };

    ASSERT_NO_FATAL_FAILURE(flood(true));
    EXPECT_TRUE(log.contains("chat watchdog hostileV01 heldForTyping for dead: "));
    // The viewer stops typing: the chat loads again, in a new document. The
    // views' clock moves enough for the view to take the beat, not for a line.
    viewNow += 0.1;
    ASSERT_TRUE(rig.waitForPage(QStringLiteral("window.__before = true"), Json(true)));
    ASSERT_TRUE(rig.waitForPage(floodScript(trouble(false), 1, 1), Json(true)));
    ASSERT_TRUE(waitUntil([&] { return log.contains("chat watchdog hostileV01 reload for dead: "); }));
    ASSERT_TRUE(rig.waitForPage(QStringLiteral("!window.__before && window.__standInChat.count >= 3"), Json(true)));
    ASSERT_TRUE(rig.waitForPage(QStringLiteral("window.__standInChat.stopHeartbeat(), true"), Json(true)));
    // Room for the view to take the new page's beats.
    viewNow += 2;
    ASSERT_NO_FATAL_FAILURE(flood(false));
    // Still dead, and the reload rationed at every beat: none came again.
    EXPECT_EQ(rig.chat->watchdog.verdict, ChatWatchdog::Verdict::dead);
    EXPECT_EQ(std::ranges::count_if(log.messages(),
                                    [](const std::string& line) {
                                        return line.starts_with("chat watchdog hostileV01 reload for dead: ");
                                    }),
              1);

    EXPECT_LE(static_cast<double>(watchdogLines()), allowed());
}

// A flood of view reports, each logged with its fallback line: what the
// chat writes of them stays within the page's log budget (the views' clock
// stands still), and the lines past it are counted once the flood is quiet.
TEST_F(ChatHostilePages, AChatPageFloodingViewReportsWritesWithinItsLogBudget) {
    EngineChatRig rig(site_.origin(), std::make_shared<FakeScheduler>(), [] { return Date{800000000}; });
    open(rig);
    LogCapture log;
    const PageMessageIntake& intake = rig.view().messageIntake();
    const auto settled = [&] {
        const PageMessageTally& t = intake.tally();
        return intake.taken() + t.coalesced + t.dropped + t.refused;
    };
    const std::int64_t settledBefore = settled();
    const std::int64_t takenBefore = intake.taken();
    constexpr int posted = 200;
    ASSERT_TRUE(rig.waitForPage(floodScript(QStringLiteral("'chat:view:switched:top:index:timeout:3000'"), 5, posted),
                                Json(true)));
    ASSERT_TRUE(rig.waitForPage(QStringLiteral("window.__flooded"), Json(true)));
    // Every post taken or counted out, by the page's word or the view's.
    ASSERT_TRUE(waitUntil([&] { return settled() - settledBefore >= posted; }, 30000)) << settled() - settledBefore;

    // Each report taken brings its line and the line on the fallback.
    const std::int64_t offered = 2 * (intake.taken() - takenBefore);
    PageLines lines;
    const auto accounted = [&] {
        lines = pageLines(log, {"chat view "});
        return lines.written + lines.dropped >= offered;
    };
    ASSERT_TRUE(waitUntil(accounted, 30000))
        << lines.written << " written, " << lines.dropped << " dropped, " << offered << " offered";
    EXPECT_GT(offered, 2 * LogBudget::Limits{}.burst);
    EXPECT_LE(lines.written, LogBudget::Limits{}.burst);
    EXPECT_TRUE(log.contains("switched to top chat before the reveal"));
}

// A page that keeps reporting the viewer's pick, back and forth ten times a
// second: the chats open in the last pick at once, but the stored settings
// are told at most once, after the picks have waited, and not at all when
// the last pick is the stored view.
TEST_F(ChatHostilePages, AChatPageFlippingTheViewerPickStoresItOnceAtMost) {
    struct Case {
        int picks;  // alternating, the first Top chat
        ChatView last;
        int stored;
    };
    for (const Case c : {Case{19, ChatView::top, 1}, Case{20, ChatView::live, 0}}) {
        SCOPED_TRACE(c.picks);
        auto clock = std::make_shared<FakeScheduler>();
        ChatWindow::preferredView = ChatView::live;
        std::vector<ChatView> chosen;
        ChatWindow::onViewChosen = [&](ChatView view) { chosen.push_back(view); };
        {
            EngineChatRig rig(site_.origin(), clock);
            open(rig);
            // Within the page's burst: every pick reaches the chat, in order.
            ASSERT_LE(c.picks, PageMessageLimits::chatPage().burst);
            ASSERT_TRUE(rig.waitForPage(
                floodScript(QStringLiteral("function (n) { return 'chat:view:user:' + (n % 2 ? 'live' : 'top') + "
                                           "':cont'; }"),
                            1, c.picks),
                Json(true)));
            ASSERT_TRUE(rig.waitForPage(QStringLiteral("window.__flooded"), Json(true)));
            handledSoFar(rig);
            EXPECT_EQ(ChatWindow::preferredView, c.last);
            EXPECT_TRUE(chosen.empty()) << chosen.size() << " stored while the picks came";
            clock->advance(chatViewStoreSeconds);
            EXPECT_EQ(std::ssize(chosen), c.stored);
            if (!chosen.empty()) {
                EXPECT_EQ(chosen.back(), c.last);
            }
        }
        EXPECT_EQ(std::ssize(chosen), c.stored) << "stored again as the chat went";
        ChatWindow::onViewChosen = nullptr;
        ChatWindow::preferredView = ChatView::live;
    }
}

}  // namespace
}  // namespace telvane::test
