#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "../../TelvaneCore/Player/FakeScheduler.h"
#include "../Support/Clicks.h"
#include "../Support/Pictures.h"
#include "EnginePlayersInTheApp.h"
#include "PlayerEngineRig.h"
#include "TelvaneCore/Model/PipChatDock.h"
#include "TelvaneCore/Model/PipShelf.h"
#include "TelvaneCore/Player/PipMemoryStore.h"
#include "TelvaneCore/Settings/SettingsStore.h"
#include "TelvaneCore/Site/ChannelKey.h"
#include "TelvaneUI/AppModel/ThemeCenter.h"
#include "TelvaneUI/Chat/ChatHandleBarView.h"
#include "TelvaneUI/Chat/ChatWindow.h"
#include "TelvaneUI/Chat/PipChatDrawerController.h"
#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Windows/ChildWindowPanel.h"
#include "TelvaneUI/Windows/FadeCover.h"

namespace telvane::test {
namespace {

using ChatRoad = StandInSiteSuite;

// A desktop wide enough for a player and its chat side by side, in the rules' space.
constexpr Rect wideScreen{0, 0, 2000, 1200};

// Opens a player whose channel remembers its chat open, on the wide desktop at `frame`.
PipSession& openWithChat(EngineRig& rig, const std::string& videoId, const Rect& frame, bool chatOpen = true) {
    const std::string key = ChannelKey::normalize(playerRow("alpha", videoId).channel.canonicalHandle());
    PipPrefs prefs(80, false);
    prefs.chatOpen = chatOpen;
    rig.player->memory().insert_or_assign(key, prefs);
    PipSession& session = rig.open(videoId);
    session.screensProvider = [] { return std::vector<Rect>{wideScreen}; };
    session.window()->setFrame(frame);
    return session;
}

// The chat's panel has landed where the drawer wants it.
bool landedAt(PipChatDrawerChat& chat, const Rect& frame) { return !chat.slidingTo() && chat.panelFrame() == frame; }

// The chat page answers `expression` with true, asked again until it does.
bool chatPageSays(PipChatDrawerChat& chat, const QString& expression) {
    auto asking = std::make_shared<bool>(false);
    auto yes = std::make_shared<bool>(false);
    return waitUntil([&] {
        WebView* view = chat.webView();
        if (view && !*asking && !*yes) {
            *asking = true;
            view->runScript(expression, [asking, yes](const WebScriptResult& r) {
                *asking = false;
                *yes = r.kind == WebScriptResult::Kind::value && r.value == Json(true);
            });
        }
        return *yes;
    });
}

// The player as it looks with its chat: the chat panel below the window,
// then the window, then its small windows over both.
QImage chatScene(PipSession& session) {
    PlayerWindow& window = *session.window();
    std::vector<QWidget*> below;
    if (PipChatDrawerChat* chat = session.shownChat(); chat && chat->panelWidget() && !chat->isColumn())
        below.push_back(chat->panelWidget());
    std::vector<QWidget*> above;
    for (ChildPanel* child : session.children()->childPanels()) above.push_back(child->panel());
    // The handle bar stays away while the window fills the screen.
    if (PipChatDrawerBar* bar = session.drawer().chatBar(); bar && session.fullScreen().windowed())
        above.push_back(bar->panelWidget());
    if (PipChatDrawerChat* chat = session.shownChat(); chat && chat->panelWidget() && chat->isColumn())
        above.push_back(chat->panelWidget());
    QRect bounds = window.geometry();
    for (QWidget* w : below) bounds = bounds.united(w->geometry());
    for (QWidget* w : above)
        if (w && w->isVisible()) bounds = bounds.united(w->geometry());
    QImage picture(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&picture);
    const auto draw = [&](QWidget* w) {
        if (!w || !w->isVisible() || w->windowOpacity() == 0.0) return;
        painter.drawPixmap(w->geometry().topLeft() - bounds.topLeft(), w->grab());
    };
    for (QWidget* w : below) draw(w);
    draw(&window);
    for (QWidget* w : above) draw(w);
    return picture;
}

struct Look {
    const char* name;
    const ThemePalette& palette;
};
const Look looks[] = {{"light", ThemePalette::paper}, {"dark", ThemePalette::midnight}};

void useLook(EngineRig& rig, const Look& look) {
    rig.player->shared().palette = look.palette;
    ThemeCenter::shared().setPalette(look.palette);
}

TEST_F(ChatRoad, AWindowWithItsChatWantedRevealsPaintsAndSlidesItOut) {
    for (const Look& look : looks) {
        // The chats' clock stands still: their paint backstop cannot end the
        // wait however long a busy machine takes to paint the page.
        auto clock = std::make_shared<FakeScheduler>();
        std::vector<QPointer<ChatWindow>> chats;
        EngineRig rig(origin(), state_.path());
        rig.makeChatsOn(clock, chats);
        useLook(rig, look);
        LogCapture log;
        // Room on the right for the chat first; then a player near the right edge docks it on the left.
        for (const auto& [side, frame] :
             {std::pair{"right", Rect{200, 500, 640, 360}}, std::pair{"left", Rect{1300, 500, 640, 360}}}) {
            PipSession& session = openWithChat(rig, fmt::format("liveChatRoad{}", side[0] == 'r' ? 1 : 2), frame);
            ASSERT_TRUE(waitUntil([&] { return session.opening().revealed(); })) << "no reveal";
            ASSERT_TRUE(waitUntil([&] { return session.drawer().chat() != nullptr; })) << "no chat at the reveal";
            PipChatDrawerChat& chat = *session.drawer().chat();
            ASSERT_TRUE(waitUntil([&] { return session.state().chatDrawerOut(); })) << "the chat never slid out";
            EXPECT_TRUE(log.contains("slides out (auto)"));
            EXPECT_TRUE(chat.painted()) << "held until the page painted, not the backstop";
            // The program's own chat scripts: the boot script's page record and its style.
            EXPECT_TRUE(chatPageSays(chat, "typeof window.__telChat === 'object'"));
            const Rect docked = session.drawer().dockedFrame();
            EXPECT_EQ(docked.x < frame.x, side[0] == 'l');
            ASSERT_TRUE(waitUntil([&] { return landedAt(chat, docked); }, 5000));
            ASSERT_TRUE(waitUntil([&] { return !session.window()->cover().isVisible(); }));
            const QImage picture = chatScene(session);
            EXPECT_FALSE(isOneColour(picture));
            EXPECT_TRUE(savePicture(fmt::format("player-chat-drawer-{}-{}", side, look.name), picture));
            session.close(false, PipClose::Reason::userX);
            ASSERT_TRUE(waitUntil([&] { return session.torn(); }));
        }
    }
}

TEST_F(ChatRoad, TheChatButtonTogglesTheDrawer) {
    EngineRig rig(origin(), state_.path());
    PipSession& session = openWithChat(rig, "liveChatButton", Rect{200, 500, 640, 360}, false);
    ASSERT_TRUE(waitUntil([&] { return session.opening().revealed(); })) << "no reveal";
    EXPECT_EQ(session.drawer().chat(), nullptr);
    // The bar draws its buttons anew as the window's state changes: the one it shows now.
    const auto button = [&] {
        return session.window()->findChild<QAbstractButton*>(QStringLiteral("player.chrome.chat"));
    };
    ASSERT_NE(button(), nullptr);

    // A click opens at once, without waiting for the page.
    button()->click();
    ASSERT_NE(session.drawer().chat(), nullptr);
    EXPECT_TRUE(session.state().chatOpen());
    EXPECT_TRUE(session.state().chatDrawerOut());
    PipChatDrawerChat& chat = *session.drawer().chat();
    ASSERT_TRUE(waitUntil([&] { return landedAt(chat, session.drawer().dockedFrame()); }, 5000));
    ASSERT_TRUE(waitUntil([&] { return chat.painted(); })) << "the page never painted";

    // A second click shuts it: it slides behind the player and goes.
    ASSERT_NE(button(), nullptr);
    button()->click();
    EXPECT_EQ(session.drawer().chat(), nullptr);
    EXPECT_FALSE(session.state().chatOpen());
    EXPECT_FALSE(session.state().chatDrawerOut());
    ASSERT_TRUE(waitUntil([&] { return session.drawer().chatClosing() == nullptr; }, 5000));
}

TEST_F(ChatRoad, FullScreenDocksTheChatAsAColumn) {
    for (const Look& look : looks) {
        EngineRig rig(origin(), state_.path());
        useLook(rig, look);
        LogCapture log;
        PipSession& session = openWithChat(rig, "liveChatColumn", Rect{200, 500, 640, 360});
        ASSERT_TRUE(waitUntil([&] { return session.state().chatDrawerOut(); })) << "the chat never slid out";
        session.setChatPlugin(PipSession::ChatPluginSettings{.ticker = false, .column = true});
        // The plugin keeps a shut chat loaded behind the player.
        session.toggleChat();
        ASSERT_NE(session.drawer().parkedChat(), nullptr);
        ASSERT_TRUE(waitUntil([&] { return !session.drawer().parkedChat()->slidingTo(); }, 5000));
        const QImage parked = chatScene(session);
        EXPECT_FALSE(isOneColour(parked));
        EXPECT_TRUE(savePicture(fmt::format("player-chat-parked-{}", look.name), parked));

        session.fullScreen().enter();
        ASSERT_TRUE(waitUntil([&] { return session.shownChat() && session.shownChat()->isColumn(); }, 5000));
        EXPECT_TRUE(log.contains("chat column shown liveChatColumn"));
        ASSERT_TRUE(waitUntil([&] { return session.fullScreen().phase() == PipFullScreen::Phase::full; }));
        PipChatDrawerChat& column = *session.shownChat();
        const auto split = PipShelf::fullScreenSplit(session.window()->frame(), false, true);
        ASSERT_TRUE(split.column.has_value());
        // The test's screen is narrower than a real one: the column keeps its least width from the split's left edge.
        ASSERT_TRUE(waitUntil(
            [&] { return !column.slidingTo() && column.panelFrame() && column.panelFrame()->x == split.column->x; },
            5000));
        const QImage filled = chatScene(session);
        EXPECT_FALSE(isOneColour(filled));
        EXPECT_TRUE(savePicture(fmt::format("player-chat-column-{}", look.name), filled));

        // Back in its window, the chat returns to where it was: parked for the plugin.
        session.fullScreen().exit(PipFullScreen::ExitReason::key, false);
        ASSERT_TRUE(waitUntil([&] { return session.fullScreen().windowed(); }, 5000));
        ASSERT_TRUE(waitUntil([&] { return !column.isColumn(); }, 5000));
        EXPECT_TRUE(log.contains("chat column hidden liveChatColumn"));
        EXPECT_EQ(session.drawer().parkedChat(), &column);
    }
}

// A click on the handle bar beside the player, where a user's would land.
void clickHandleBar(PipSession& session) {
    PipChatDrawerBar* bar = session.drawer().chatBar();
    auto* view = bar && bar->panelWidget() ? bar->panelWidget()->findChild<ChatHandleBarView*>() : nullptr;
    ASSERT_NE(view, nullptr);
    clickCentre(*view);
}

TEST_F(ChatRoad, AChatParkedWhileOutOfSightIsNotReloadedWhenPulledOutLater) {
    EngineRig rig(origin(), state_.path());
    auto clock = std::make_shared<FakeScheduler>();
    std::vector<QPointer<ChatWindow>> chats;
    rig.makeChatsOn(clock, chats);
    // The ticker keeps a shut chat loaded behind the player.
    rig.player->setPlugins({PluginID::chat}, PluginSettings({"chat"}));
    PipSession& session = openWithChat(rig, "liveChatParked", Rect{200, 500, 640, 360});
    ASSERT_TRUE(waitUntil([&] { return session.state().chatDrawerOut(); })) << "the chat never slid out";
    ASSERT_EQ(chats.size(), 1u);
    ChatWindow& chat = *chats.front();
    ASSERT_TRUE(waitUntil([&] { return chat.isDrawerVisible() && chat.paint.painted; }));
    const auto chatLoads = [&] {
        const auto all = site_->requests();
        return std::count_if(all.begin(), all.end(), [](const ReceivedRequest& r) { return r.path == "/live_chat"; });
    };
    const long loads = chatLoads();
    LogCapture log;

    // The player is minimised with its chat out; the handle bar pushes the
    // chat back, and the plugin keeps it parked.
    session.window()->showMinimized();
    ASSERT_TRUE(waitUntil([&] { return chat.darkSince.has_value(); })) << "the drawer never went dark";
    clickHandleBar(session);
    ASSERT_EQ(session.drawer().parkedChat() ? session.drawer().parkedChat()->webView() : nullptr, chat.web.get());
    // Forty seconds later it is pulled out again, and the player comes back.
    clock->advance(40);
    clickHandleBar(session);
    ASSERT_TRUE(session.drawer().chat() && session.drawer().chat()->webView() == chat.web.get());
    session.window()->showNormal();
    ASSERT_TRUE(waitUntil([&] { return chat.isDrawerVisible() && !chat.darkSince; })) << "the drawer never showed";
    ASSERT_TRUE(waitUntil([&] { return !session.drawer().chat()->slidingTo(); }, 5000));
    QCoreApplication::processEvents();

    // The parked chat stayed loaded: nothing loads it again.
    EXPECT_FALSE(log.contains("was dark for"));
    EXPECT_EQ(chatLoads(), loads);
    EXPECT_TRUE(chatPageSays(*session.drawer().chat(), "typeof window.__telChat === 'object'"));
}

// The application with its players and their chats on the real engine, on
// a state folder of its own: a live channel whose player opens with its
// chat, the chats' timers on a clock the test moves.
struct ChatInTheApp : telvane::testing::ControllerFixture {
    LoopbackSite site;
    std::shared_ptr<FakeScheduler> chatClock = std::make_shared<FakeScheduler>();
    std::vector<QPointer<ChatWindow>> chats;

    void SetUp() override {
        serveStandInWatchPage(site, std::string(TELVANE_FIXTURES) + "/clips");
        serveStandInChatPage(site);
        site.start();
        // The channel's player remembers its chat open.
        PipPrefs prefs(80, false);
        prefs.chatOpen = true;
        const std::string key = ChannelKey::normalize(telvane::testing::channel("alpha").canonicalHandle());
        ASSERT_TRUE(PipMemoryStore(state()).save({{key, prefs}}, clock).has_value());
        makeWithEnginePlayers(*this, site, "liveChatQuit");
        controller->player.shared().makeChat = PipChatDrawerController::chatWindows([this](ChatWindow& chat) {
            chat.site = controller->player.shared().site;
            chat.scripts = controller->player.shared().scripts;
            chat.scheduler = chatClock;
            chats.emplace_back(&chat);
        });
        started();
    }
    void TearDown() override {
        ControllerFixture::TearDown();
        ChatWindow::preferredView = ChatView::live;
    }

    // Opens the channel's player, and waits for its chat's page to paint.
    void openWithChatPainted() {
        const auto row = telvane::testing::rowFor(controller->model.menu(), "alpha");
        ASSERT_TRUE(row.has_value());
        controller->player.open(*row, PipOpenTrace::Source::tray);
        PipSession* session = controller->player.session("liveChatQuit");
        ASSERT_NE(session, nullptr);
        session->screensProvider = [] { return std::vector<Rect>{wideScreen}; };
        session->window()->setFrame(Rect{200, 500, 640, 360});
        ASSERT_TRUE(waitUntil([&] { return chats.size() == 1 && chats.front() && chats.front()->paint.painted; }))
            << chats.size() << " chats\n"
            << fmt::format("{}", fmt::join(log.messages(), "\n"));
    }
};

// The viewer picks Top chat in a player's chat and quits two seconds later,
// while the pick still waits to reach the settings: the quit writes it, as
// the settings' last write, before it tears the chats down.
TEST_F(ChatInTheApp, AChatViewPickedJustBeforeTheQuitIsStored) {
    ASSERT_EQ(controller->model.settings().chatView, ChatView::live);
    ASSERT_NO_FATAL_FAILURE(openWithChatPainted());
    ChatWindow* chat = chats.front();
    // The view menu's first entry is Top chat; the page shows Live chat, as the settings want.
    ASSERT_TRUE(chat->web);
    chat->web->runScript(QStringLiteral("window.__standInChat.pick(0), true"), [](const WebScriptResult&) {});
    ASSERT_TRUE(waitUntil([&] { return ChatWindow::preferredView == ChatView::top; }));
    chatClock->advance(2);
    EXPECT_EQ(controller->model.settings().chatView, ChatView::live) << "stored before its wait was out";

    controller->quitApp();
    const auto stored = SettingsStore(state()).readSettings(clock).settings;
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->chatView, ChatView::top);
}

}  // namespace
}  // namespace telvane::test
