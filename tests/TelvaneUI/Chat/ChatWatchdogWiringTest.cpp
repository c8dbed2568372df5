// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>

#include <memory>
#include <string>
#include <vector>

#include "ChatWindowRig.h"
#include "TelvaneCore/Player/ChatPageScripts.h"
#include "TelvaneUI/AppModel/ThemeCenter.h"
#include "TelvaneUI/Chat/ChatColumnChrome.h"
#include "TelvaneUI/Support/QtColor.h"

namespace telvane::test {
namespace {

using Mode = PipChatDock::Mode;
// The id that each expected watchdog line names the chat by; every load in this file uses it.
constexpr const char* watchedVideo = "abcdefghijk";

// One heartbeat of the live-chat page.
struct PageBeat {
    // When set, two such beats in a row make the verdict dead and bring a reload.
    bool err = false;
    // At 0, two beats give paintStalled; the default of 5 keeps the page painting.
    int raf = 5;
    // Set together with typing, two beats give notFollowing and a follow nudge.
    bool showMore = false;
    bool typing = false;

    // Only the four fields vary; the rest stays fixed at a page that is visible, focused and at
    // its bottom. The defaults end in
    // "err=0:poll=-1:raf=5:showMore=0:typing=0:scrolled=-1:mode=live", a beat that leaves the
    // verdict healthy.
    std::string body() const {
        return std::string("hb:visible:hidden=false:focus=true:items=3:fromBottom=0:last=abc:lastChangeAge=2:err=") +
               (err ? "1" : "0") + ":poll=-1:raf=" + std::to_string(raf) + ":showMore=" + (showMore ? "1" : "0") +
               ":typing=" + (typing ? "1" : "0") + ":scrolled=-1:mode=live";
    }
};

// A chat over a fake page whose loads need no cookies, with its log.
struct WatchRig : ChatRig {
    // Collects the log while the rig lives; tests clear it to look only at what follows.
    LogCapture log;

    // The loader sends each request straight into the view, so every load, reload and rebuild
    // shows up in the view's requests. The panel is shown at once because silence counts only
    // while the drawer is visible.
    explicit WatchRig(Mode mode = Mode::liveChat) : ChatRig(mode) {
        chat->loader = [](WebView& page, const WebRequest& request) { page.loadRequest(request); };
        showPanel();
    }
    // Shown, and once the screen has it, seen.
    void showPanel() const {
        chat->panel->show();
        // The drawer counts as seen only once the screen shows it, so this waits for that.
        EXPECT_TRUE(waitUntil([this] { return chat->isDrawerVisible(); }));
    }
    ~WatchRig() {
        // This also runs after a test's own tearDown, as in TheTimerEndsWithTheWindow.
        if (chat) chat->tearDown();
    }

    std::vector<std::string> watchdogLines() const {
        // Keeps, in logged order, only the "chat" lines that start with "chat watchdog", so tests
        // can compare the whole sequence.
        std::vector<std::string> found;
        for (const auto& line : log.messages("chat")) {
            if (line.starts_with("chat watchdog")) found.push_back(line);
        }
        return found;
    }
    // Posts the beat as a message from the page shown now; the result tells whether a handler took
    // it.
    bool beat(const PageBeat& b) const { return post(b.body()); }
    // The page loads the chat asked for, in order, on the view shown now.
    qsizetype requests() const { return view ? view->requests().size() : 0; }
};

// Expected lines end with the heartbeat's own summary, built here the way the chat builds it, from
// the parsed body; this assumes every PageBeat parses.
std::string summaryOf(const PageBeat& b) { return ChatHeartbeat::parse(Json(b.body()))->summary(); }

TEST(ChatWatchdogWiring, EveryFifthBeatIsSummedUpAfterAChangeOfVerdict) {
    WatchRig rig;
    rig.chat->load(watchedVideo, Mode::liveChat);
    const PageBeat well;
    const PageBeat erring{.err = true};
    // Three healthy beats bring no change of verdict and no fifth beat yet, so nothing is logged.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(rig.beat(well));
    EXPECT_TRUE(rig.watchdogLines().empty());
    // Beat 4 turns the verdict to dead and logs the change. Beat 5 is summed up as the fifth beat,
    // and as the second dead beat in a row it brings a reload.
    rig.beat(erring);
    rig.beat(erring);
    const std::string summary = summaryOf(erring);
    EXPECT_EQ(rig.watchdogLines(), (std::vector<std::string>{
                                       "chat watchdog abcdefghijk healthy → dead: " + summary,
                                       "chat watchdog abcdefghijk beat 5 dead: " + summary,
                                       "chat watchdog abcdefghijk reload for dead: " + summary,
                                   }));
    // The first load plus the one reload.
    EXPECT_EQ(rig.requests(), 2);
    // The reload started the streaks again, and the ration holds the next one back.
    rig.beat(erring);
    rig.beat(erring);
    EXPECT_EQ(rig.watchdogLines().back(), "chat watchdog abcdefghijk rationed for dead: " + summary);
    EXPECT_EQ(rig.requests(), 2);
}

TEST(ChatWatchdogWiring, ASilentChatIsReloadedOnlyWhileItIsSeen) {
    WatchRig rig;
    rig.chat->load(watchedVideo, Mode::liveChat);
    // 60 s without a beat is not yet silence. At 75 s it is, and the drawer is visible, so the
    // chat reloads.
    rig.clock->advance(60);
    EXPECT_TRUE(rig.watchdogLines().empty());
    rig.clock->advance(15);
    EXPECT_EQ(rig.watchdogLines(),
              (std::vector<std::string>{
                  "chat watchdog abcdefghijk → silent: no heartbeat for 75s with the drawer visible",
                  "chat watchdog abcdefghijk reload for silent: no beat",
              }));
    EXPECT_EQ(rig.requests(), 2);
    // The reloaded page beats again.
    ASSERT_TRUE(rig.beat(PageBeat{}));

    // Time out of sight does not count.
    rig.log.clear();
    rig.chat->panel->hide();
    // Ten minutes hidden log nothing, and after showing, 60 s still log nothing: the hidden time
    // did not count toward the 75 s.
    rig.clock->advance(600);
    EXPECT_TRUE(rig.watchdogLines().empty());
    rig.showPanel();
    rig.clock->advance(60);
    EXPECT_TRUE(rig.watchdogLines().empty());
    rig.clock->advance(15);
    // The 75 s seen are reached again, long past the two-minute ration of the first reload, so a
    // second reload goes out.
    EXPECT_EQ(rig.requests(), 3);
}

TEST(ChatWatchdogWiring, NoSilenceIsCheckedWithoutALiveChat) {
    WatchRig unloaded;
    WatchRig comments(Mode::comments);
    comments.chat->load(watchedVideo, Mode::comments);
    for (WatchRig* rig : {&unloaded, &comments}) {
        // The watchdog is copied and compared whole: after ten minutes no part of its state has
        // changed, both for a chat never loaded and for one showing comments.
        const ChatWatchdog before = rig->chat->watchdog;
        rig->clock->advance(600);
        EXPECT_EQ(rig->chat->watchdog, before);
        EXPECT_TRUE(rig->watchdogLines().empty());
    }
}

TEST(ChatWatchdogWiring, ARendererThatDiesUnseenReloadsWhenTheDrawerIsSeen) {
    WatchRig rig;
    rig.chat->load(watchedVideo, Mode::liveChat);
    rig.chat->panel->hide();
    // While the drawer is hidden, a dead renderer is only noted. The reload waits until the drawer
    // is seen, so requests stay at 1.
    rig.view->killRenderer();
    EXPECT_EQ(
        rig.watchdogLines(),
        (std::vector<std::string>{
            "chat watchdog abcdefghijk: web content died while the drawer was hidden — reloading when it is seen"}));
    EXPECT_EQ(rig.requests(), 1);
    rig.showPanel();
    // The first call after showing makes the pending reload and reports it; the second returns
    // false, since that reload is spent.
    EXPECT_TRUE(rig.chat->watchdogBecameVisible());
    EXPECT_EQ(rig.watchdogLines().back(), "chat watchdog abcdefghijk reload for processDied: seen");
    EXPECT_EQ(rig.requests(), 2);
    EXPECT_FALSE(rig.chat->watchdogBecameVisible());

    // Parked for the plugin, unseen, it reloads at once.
    WatchRig parked;
    parked.chat->load(watchedVideo, Mode::liveChat);
    // A parked chat does not wait to be seen: its renderer's death reloads it at once, with "-" as
    // the detail.
    parked.chat->markParked();
    parked.chat->panel->hide();
    parked.view->killRenderer();
    EXPECT_EQ(parked.watchdogLines(),
              (std::vector<std::string>{"chat watchdog abcdefghijk reload for processDied: -"}));
    EXPECT_EQ(parked.requests(), 2);
}

TEST(ChatWatchdogWiring, ARemedyWithoutItsTargetIsOnlyLogged) {
    WatchRig rig;
    // With no chat loaded, the lines name "-" for the chat and no request reaches the view;
    // Action::none is not logged at all.
    rig.chat->performWatchdog(ChatWatchdog::Action::reload, "dead", "x");
    rig.chat->performWatchdog(ChatWatchdog::Action::rebuild, "paintStalled", "y");
    rig.chat->performWatchdog(ChatWatchdog::Action::none, "healthy", "z");
    EXPECT_EQ(rig.watchdogLines(), (std::vector<std::string>{"chat watchdog - reload for dead: x",
                                                             "chat watchdog - rebuild for paintStalled: y"}));
    EXPECT_TRUE(rig.view->requests().empty());
}

TEST(ChatWatchdogWiring, AListBehindIsNudgedToFollow) {
    WatchRig rig;
    rig.chat->load(watchedVideo, Mode::liveChat);
    const PageBeat behind{.showMore = true, .typing = true};
    // Two beats behind the newest messages bring the follow nudge, which is the follow script run
    // in the page.
    rig.beat(behind);
    rig.beat(behind);
    EXPECT_EQ(rig.watchdogLines().back(),
              "chat watchdog abcdefghijk followNudge for notFollowing: " + summaryOf(behind));
    EXPECT_TRUE(rig.view->scriptsRun().contains(QString::fromStdString(PlayerPageScript::liveChatFollowNudgeScript())));
}

TEST(ChatWatchdogWiring, APaintStallIsNudgedThenReloadedThenRebuiltInPlace) {
    WatchRig rig;
    rig.chat->load(watchedVideo, Mode::liveChat);
    const PageBeat still{.raf = 0};
    // The remedies climb on a still page: the second beat nudges painting and the third reloads.
    rig.beat(still);
    rig.beat(still);
    EXPECT_EQ(rig.watchdogLines().back(), "chat watchdog abcdefghijk paintNudge for paintStalled: " + summaryOf(still));
    rig.beat(still);
    EXPECT_EQ(rig.watchdogLines().back(), "chat watchdog abcdefghijk reload for paintStalled: " + summaryOf(still));
    EXPECT_EQ(rig.requests(), 2);

    // The ration lets the next remedy come two minutes after the reload.
    rig.clock->advance(120);
    FakeWebView* old = rig.view;
    rig.beat(still);
    rig.beat(still);
    EXPECT_EQ(rig.watchdogLines().back(), "chat watchdog abcdefghijk rebuild for paintStalled: " + summaryOf(still));
    ASSERT_NE(rig.view, old);
    EXPECT_EQ(rig.chat->web.get(), rig.view);
    // The old view speaks for the chat no more; the new one loads the chat with its scripts.
    EXPECT_GT(old->stops(), 0);
    EXPECT_TRUE(old->handlerNames().isEmpty());
    // The old view's handlers are gone, so a beat posted through it is refused.
    EXPECT_FALSE(rig.post(PageBeat{}.body(), old));
    EXPECT_EQ(rig.view->handlerNames(), QStringList{QStringLiteral("telCommentsNative")});
    EXPECT_EQ(rig.view->userScripts(), old->userScripts());
    ASSERT_EQ(rig.view->requests().size(), 1);
    EXPECT_EQ(rig.view->requests().front().url, old->requests().front().url);
    // The panel, its fades and the watchdog's timer carry on.
    EXPECT_NE(rig.chat->panel, nullptr);
    const ChatWatchdog kept = rig.chat->watchdog;
    // The count runs across the rebuild: three beats before the reload and two after, 5 in all, so
    // the watchdog's state carried over.
    EXPECT_EQ(kept.beats, 5);
    // The old view goes by deferred delete; this runs it after the last use of old.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    rig.clock->advance(75);
    // 75 s after the rebuild the chat counts as silent, which shows the timer still runs; the
    // remedy it calls for is rationed.
    EXPECT_EQ(rig.watchdogLines().back(), "chat watchdog abcdefghijk rationed for silent: no beat");
}

TEST(ChatWatchdogWiring, ASilenceThatAReloadDoesNotEndGetsANewView) {
    WatchRig rig;
    rig.chat->load(watchedVideo, Mode::liveChat);
    FakeWebView* hung = rig.view;
    // Each 75 s step is one silence. The first reloads; the second, 75 s after the reload, is
    // rationed; the third, 150 s after it, rebuilds.
    rig.clock->advance(75);
    EXPECT_EQ(rig.watchdogLines().back(), "chat watchdog abcdefghijk reload for silent: no beat");
    EXPECT_EQ(rig.requests(), 2);
    // Still no beat: the ration first, then the view goes with its renderer.
    rig.clock->advance(75);
    EXPECT_EQ(rig.watchdogLines().back(), "chat watchdog abcdefghijk rationed for silent: no beat");
    rig.clock->advance(75);
    EXPECT_EQ(rig.watchdogLines().back(), "chat watchdog abcdefghijk rebuild for silent: no beat");
    ASSERT_NE(rig.view, hung);
    EXPECT_EQ(rig.chat->web.get(), rig.view);
    EXPECT_TRUE(hung->handlerNames().isEmpty());
    ASSERT_EQ(rig.view->requests().size(), 1);
    EXPECT_EQ(rig.view->requests().front().url, hung->requests().front().url);
    // The old view's renderer ending is no death of the chat's own.
    hung->killRenderer();
    EXPECT_FALSE(rig.log.contains("processDied"));

    // The new page beats: its next silence is met with a reload again.
    rig.clock->advance(30);
    ASSERT_TRUE(rig.beat(PageBeat{}));
    rig.clock->advance(150);
    EXPECT_EQ(rig.watchdogLines().back(), "chat watchdog abcdefghijk reload for silent: no beat");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A renderer that hangs answers none of the small questions put to it at
// each check: two checks unanswered, and the chat is silent at once; its
// renderer is ended and the view rebuilt, though a reload came only a
// moment before. A page that answers keeps its heartbeats' rules.
TEST(ChatWatchdogWiring, AHungRendererIsEndedAndRebuiltWithoutWaitingForTheRation) {
    WatchRig rig;
    rig.chat->load(watchedVideo, Mode::liveChat);
    const PageBeat erring{.err = true};
    rig.beat(erring);
    rig.beat(erring);
    ASSERT_EQ(rig.watchdogLines().back(), "chat watchdog abcdefghijk reload for dead: " + summaryOf(erring));
    // In 45 s the view was pinged three times, once per check, and each check found an answer, so
    // no line was added.
    rig.clock->advance(45);
    EXPECT_EQ(rig.watchdogLines().size(), 2u);
    EXPECT_EQ(rig.view->pings(), 3);
    ASSERT_TRUE(rig.beat(PageBeat{}));

    FakeWebView* hung = rig.view;
    // From here on the view answers nothing. The log is cleared so that only the lines about the
    // hang remain.
    hung->hang();
    rig.log.clear();
    // At 30 s nothing is logged yet. By 45 s two checks went unanswered, so the chat is silent and
    // rebuilt 90 s after the reload, inside the ration's two minutes.
    rig.clock->advance(30);
    EXPECT_TRUE(rig.watchdogLines().empty());
    rig.clock->advance(15);
    EXPECT_EQ(rig.watchdogLines(),
              (std::vector<std::string>{
                  "chat watchdog abcdefghijk → silent: its renderer answered none of the last 2 checks",
                  "chat watchdog abcdefghijk rebuild for silent: hung renderer",
              }));
    // The hung renderer is ended exactly once, and its end is not taken as the chat's own process
    // death.
    EXPECT_EQ(hung->rendererEnds(), 1);
    ASSERT_NE(rig.view, hung);
    EXPECT_EQ(rig.chat->web.get(), rig.view);
    EXPECT_EQ(rig.view->requests().size(), 1);
    EXPECT_FALSE(rig.log.contains("processDied"));
    // The new page answers: its checks find nothing.
    rig.clock->advance(60);
    EXPECT_EQ(rig.watchdogLines().size(), 2u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(ChatWatchdogWiring, TheTimerEndsWithTheWindow) {
    WatchRig rig;
    rig.chat->load(watchedVideo, Mode::liveChat);
    // Loading a live chat starts the timer and tearDown stops it; after that, ten minutes bring no
    // check.
    EXPECT_TRUE(rig.chat->watchdogTimer.pending());
    rig.chat->tearDown();
    EXPECT_FALSE(rig.chat->watchdogTimer.pending());
    rig.clock->advance(600);
    EXPECT_TRUE(rig.watchdogLines().empty());
}

// Fields a, t, s and m arrive as author, text, superChat and amount; the second message is a paid
// one with empty text.
const char* const tapBatch = R"(chat:msgs:[{"a":"Mira","t":"hello","s":0,"m":""},{"a":"Ana","t":"","s":1,"m":"€5"}])";

TEST(ChatTapWiring, BatchesReachTheOwnerOnlyWhileTheTapIsWanted) {
    WatchRig rig;
    std::vector<std::vector<ChatTap::Message>> batches;
    rig.chat->onChatMessages = [&](const std::vector<ChatTap::Message>& batch) { batches.push_back(batch); };
    rig.chat->load(watchedVideo, Mode::liveChat);
    // The message is taken but dropped: no batch reaches the owner before the tap is wanted.
    ASSERT_TRUE(rig.post(tapBatch));
    EXPECT_TRUE(batches.empty());

    rig.chat->setTapWanted(true);
    // The tap script posts through the same telCommentsNative handler the chat listens on.
    const QString tap = QString::fromStdString(ChatPageScripts::chatTapUserScript(ChatTap::script()).source);
    EXPECT_TRUE(tap.contains(QStringLiteral("'telCommentsNative'")));
    // In the page now, and in every page from the next load on.
    EXPECT_EQ(rig.view->scriptsRun().back(), tap);
    ASSERT_EQ(rig.view->userScripts().size(), 5);
    EXPECT_EQ(rig.view->userScripts().back(), (WebUserScript{tap, WebScriptTime::documentEnd}));
    rig.post(tapBatch);
    // An empty batch reaches no one, so these two posts give one batch.
    rig.post("chat:msgs:[]");
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0], (std::vector<ChatTap::Message>{{"Mira", "hello", false, ""}, {"Ana", "", true, "€5"}}));

    rig.chat->setTapWanted(false);
    // Turning the tap off runs the stop script and removes the user script, back to four; later
    // batches are dropped.
    EXPECT_EQ(rig.view->scriptsRun().back(), QString::fromLatin1(ChatTap::stopScript.data()));
    EXPECT_EQ(rig.view->userScripts().size(), 4);
    rig.post(tapBatch);
    EXPECT_EQ(batches.size(), 1u);

    rig.chat->setTapWanted(true);
    // Tearing down while the tap is wanted still drops the owner's callback.
    rig.chat->tearDown();
    EXPECT_FALSE(rig.chat->onChatMessages);
}

// The column's header strip, its edge and what the chat shows, in the panel.
struct ColumnParts {
    // These are owned by the column's chrome and stay valid only while columnChrome lives.
    QWidget* header;
    QLabel* title;
    QWidget* edge;
};

ColumnParts columnParts(ChatWindow& chat) {
    return {chat.columnChrome->header(), chat.columnChrome->title(), chat.columnChrome->edge()};
}

TEST(ChatColumnChrome, TheColumnWearsAHeaderThatFollowsTheTheme) {
    const ThemePalette before = ThemeCenter::shared().palette();
    ThemeCenter::shared().setPalette(ThemePalette::ember);
    WatchRig rig;
    rig.chat->load(watchedVideo, Mode::liveChat);
    rig.chat->placeAsColumn(&rig.player, ChatRig::frame);
    ASSERT_TRUE(rig.chat->columnChrome);
    const ColumnParts parts = columnParts(*rig.chat);
    EXPECT_EQ(rig.panelGeometry(), ChatRig::qt(ChatRig::frame));
    // The frame is 394 by 420. The 1 px edge runs the full height on the left, and the header
    // fills the other 393 px for 28 px. The title sits 12 px in on each side (12 + 369 + 12 = 393)
    // and 7 px from top and bottom (7 + 14 + 7 = 28).
    EXPECT_EQ(parts.header->geometry(), QRect(1, 0, 393, 28));
    EXPECT_EQ(parts.title->geometry(), QRect(12, 7, 369, 14));
    EXPECT_EQ(parts.edge->geometry(), QRect(0, 0, 1, 420));
    EXPECT_EQ(parts.title->text(), QStringLiteral("LIVE CHAT"));
    EXPECT_EQ(parts.title->accessibleName(), QStringLiteral("Live chat"));
    EXPECT_EQ(parts.header->palette().color(QPalette::Window), qcolor(ThemePalette::ember.chromeNS));

    // While the column stands, a theme change reaches the header, its title and the panel.
    ThemeCenter::shared().setPalette(ThemePalette::paper);
    EXPECT_EQ(parts.header->palette().color(QPalette::Window), qcolor(ThemePalette::paper.chromeNS));
    EXPECT_EQ(parts.title->palette().color(QPalette::WindowText), qcolor(ThemePalette::paper.textChromeNS));
    EXPECT_EQ(rig.chat->panel->palette().color(QPalette::Window), qcolor(ThemePalette::paper.chromeNS));

    // A taller panel: the header keeps to the top, the edge to the left.
    rig.chat->placeAsColumn(&rig.player, Rect{600, 200, 394, 600});
    // Lets the resize reach the chrome's layout before the parts are measured.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(parts.header->geometry(), QRect(1, 0, 393, 28));
    EXPECT_EQ(parts.edge->geometry(), QRect(0, 0, 1, 600));

    // Back to a drawer, the chrome goes and the panel returns to charcoal, which later theme
    // changes leave alone.
    EXPECT_FALSE(rig.chat->placeAsDrawer(&rig.player, ChatRig::frame));
    EXPECT_FALSE(rig.chat->columnChrome);
    EXPECT_EQ(rig.chat->panel->palette().color(QPalette::Window), ChatWindow::charcoal);
    // A theme change after the column changes nothing.
    ThemeCenter::shared().setPalette(ThemePalette::ember);
    EXPECT_EQ(rig.chat->panel->palette().color(QPalette::Window), ChatWindow::charcoal);
    ThemeCenter::shared().setPalette(before);
}

TEST(ChatColumnChrome, TheColumnSlidesInFromTheRightAndSettlesAtOnceWhenAsked) {
    WatchRig rig;
    // Motion is not reduced here, so placing the column starts a slide instead of a jump.
    rig.reduced = false;
    rig.chat->placeAsColumn(&rig.player, ChatRig::frame);
    ChatColumnChrome& chrome = *rig.chat->columnChrome;
    ASSERT_EQ(chrome.slidingTo, ChatRig::frame);
    const QRect target = ChatRig::qt(ChatRig::frame);
    // The slide starts one panel width to the right of its target.
    EXPECT_EQ(rig.panelGeometry(), target.translated(target.width(), 0));
    // Asked again for where it is heading: the slide goes on undisturbed.
    rig.chat->placeAsColumn(&rig.player, ChatRig::frame);
    EXPECT_EQ(chrome.slidingTo, ChatRig::frame);
    EXPECT_EQ(rig.panelGeometry(), target.translated(target.width(), 0));

    // Tearing the chrome down mid-slide puts the panel at its target at once and clears slidingTo.
    chrome.tearDown(nullptr, ChatWindow::charcoal);
    EXPECT_FALSE(chrome.slidingTo);
    EXPECT_EQ(rig.panelGeometry(), target);

    // Left alone, it lands and its target clears.
    WatchRig sliding;
    sliding.reduced = false;
    sliding.chat->placeAsColumn(&sliding.player, ChatRig::frame);
    // Left alone, the slide ends at the target and slidingTo clears by itself.
    ASSERT_TRUE(waitUntil([&] { return !sliding.chat->columnChrome->slidingTo; }));
    EXPECT_EQ(sliding.panelGeometry(), target);
}

TEST(ChatColumnChrome, ATinyColumnGivesNothingANegativeSize) {
    QWidget window;
    window.resize(20, 20);
    QWidget content(&window);
    content.resize(20, 20);
    QWidget sample(&content);
    ChatColumnChrome chrome(&content, &window, [] { return true; });
    chrome.layout(&sample);
    // In 20 px of content the 28 px header leaves nothing below it. The sample starts at y 20 with
    // height 0, after the 1 px edge, so it is 19 wide. The title's width of 19 − 24 px would be
    // negative and is 0.
    EXPECT_EQ(chrome.title()->width(), 0);
    EXPECT_EQ(sample.geometry(), QRect(1, 20, 19, 0));
}

}  // namespace
}  // namespace telvane::test
