/*
 * Drives a PipSession's chat: the parked chat that the chat plugin uses, the chat button and the
 * room it needs, teardown, and the switch to comments once a poll confirms that the broadcast
 * ended. ChatSessionRig swaps the chat and handle-bar factories for fakes. Every chat built lands
 * in `chats`, and its record shows whether it was parked, tapped, torn down or switched mode. The
 * rig sets a 2000x1200 screen and a 640x360 frame so that the live chat fits; some tests shrink
 * the frame to check the room rules.
 */
#include <gtest/gtest.h>

#include <QToolButton>

#include "../Chat/DrawerFakes.h"
#include "PlayerRig.h"
#include "TelvaneCore/Support/TelLog.h"
#include "TelvaneUI/Chat/ChatHandleBarView.h"
#include "TelvaneUI/Player/PlayerChrome.h"
#include "TelvaneUI/Player/PlayerWindow.h"

namespace telvane::test {
namespace {

// A window whose chats and handle bar are fakes; `chats` lists every chat made.
struct ChatSessionRig {
    std::vector<std::shared_ptr<FakeChatRecord>> chats;
    std::shared_ptr<FakeBarRecord> bar = std::make_shared<FakeBarRecord>();
    // The factory lambdas capture `this`, so the rig must stay where it was built for as long as
    // the session can call them.
    SessionRig rig{"abcdefghijk", GroupMode::liveStreams, PipAspect::widescreen, [this](PlayerShared& shared) {
                       // Each call records a fresh FakeChatRecord before building its chat, so
                       // `chats.size()` counts the chats made.
                       shared.makeChat = [this] {
                           chats.push_back(std::make_shared<FakeChatRecord>());
                           return std::make_unique<FakeDrawerChat>(chats.back());
                       };
                       // Every handle bar shares the single `bar` record, which is how the
                       // teardown test sees it torn.
                       shared.makeChatBar = [this] { return std::make_unique<FakeDrawerBar>(bar); };
                   }};
    PipSession& session() { return *rig.session; }

    ChatSessionRig() {
        rig.open();
        // Tall enough for the live chat, with room on its right.
        rig.session->screensProvider = [] { return std::vector<Rect>{Rect{0, 0, 2000, 1200}}; };
        rig.session->window()->setFrame(Rect{200, 300, 640, 360});
    }
};

// A poll's row of the window's broadcast, ended ten seconds ago; `confirmed` as the poll read it.
ChannelStatus endedRow(const std::string& videoId, Date now, bool confirmed) {
    // Starts from an offline snapshot and gives it the window's video id, a start one hour back
    // and an end ten seconds back; the same snapshot is the row's reading and its only history
    // entry.
    LiveSnapshot snapshot = LiveSnapshot::offline("alpha");
    snapshot.videoId = videoId;
    snapshot.actualStart = now - 3600;
    snapshot.actualEnd = now - 10;
    return ChannelStatus(FollowedChannel("alpha"), snapshot, StreamPhase::ended, 60, std::nullopt, {snapshot},
                         confirmed);
}

TEST(PipSessionChat, ThePluginParksAChatWithItsTapAndLetsItGo) {
    LogCapture log;
    ChatSessionRig rig;
    // A ticker without a column is enough for the plugin to want a parked chat with a tap on it.
    rig.session().setChatPlugin(PipSession::ChatPluginSettings{.ticker = true, .column = false});
    ASSERT_EQ(rig.chats.size(), 1u);
    EXPECT_NE(rig.session().drawer().parkedChat(), nullptr);
    EXPECT_TRUE(rig.chats[0]->parked);
    EXPECT_TRUE(rig.chats[0]->tapWanted);

    // Applied again, nothing more is built.
    rig.session().applyChatPlugin();
    EXPECT_EQ(rig.chats.size(), 1u);

    rig.session().setChatPlugin(std::nullopt);
    EXPECT_EQ(rig.session().drawer().parkedChat(), nullptr);
    EXPECT_TRUE(rig.chats[0]->torn);
    EXPECT_TRUE(log.contains("parked chat released (the chat plugin no longer needs it)"));
}

TEST(PipSessionChat, ThePluginGetsNothingFromCommentsOrASavedCopy) {
    // Each entry turns the window into one the plugin ignores: an ended broadcast, or a saved copy
    // playing locally.
    const std::vector<std::pair<const char*, std::function<void(PipSession&)>>> windows{
        {"comments", [](PipSession& s) { s.state().setBroadcastEnded(true); }},
        {"saved copy", [](PipSession& s) { s.state().setLocal(PipLocalPlayback{}); }},
    };
    for (const auto& [name, arrange] : windows) {
        ChatSessionRig rig;
        arrange(rig.session());
        rig.session().setChatPlugin(PipSession::ChatPluginSettings{.ticker = true, .column = true});
        // Options equal to an empty ChatPluginNeeds mean the plugin asks for nothing, so no chat
        // is parked even with both ticker and column on.
        EXPECT_EQ(rig.session().chatPluginOptions(), ChatPluginNeeds{}) << name;
        EXPECT_EQ(rig.session().drawer().parkedChat(), nullptr) << name;
    }
}

TEST(PipSessionChat, TheChatButtonTogglesAndTheCloseTakesEveryChat) {
    LogCapture log;
    ChatSessionRig rig;
    // The first toggle builds the chat and slides the drawer out at the default width.
    rig.session().toggleChat();
    ASSERT_EQ(rig.chats.size(), 1u);
    EXPECT_TRUE(rig.session().state().chatOpen());
    EXPECT_TRUE(rig.session().state().chatDrawerOut());
    EXPECT_EQ(rig.session().drawer().chatWidth(), PipChatDock::defaultWidth);

    // A second toggle closes the chat and the drawer drops it.
    rig.session().toggleChat();
    EXPECT_FALSE(rig.session().state().chatOpen());
    EXPECT_EQ(rig.session().drawer().chat(), nullptr);

    rig.session().setChatPlugin(PipSession::ChatPluginSettings{.ticker = true, .column = false});
    ASSERT_NE(rig.session().drawer().parkedChat(), nullptr);
    // Teardown releases the parked chat and tears the handle bar down, and logs the closing window
    // as the reason.
    rig.session().tearDownOnce();
    EXPECT_EQ(rig.session().drawer().parkedChat(), nullptr);
    EXPECT_TRUE(rig.bar->torn);
    EXPECT_TRUE(log.contains("parked chat released (the window closed)"));
}

// The bar's chat button once the window's changes are drawn.
QToolButton* chatButton(const PipSession& session) {
    // Pending events are processed first so that the bar has redrawn after the frame or state
    // changed.
    QCoreApplication::processEvents();
    return session.chrome()->button(PipChromeBar::Button::chat);
}

// At the default size the live chat has no room: the button says so and
// takes no click; made taller, it opens the chat. Comments need less room.
TEST(PipSessionChat, TheChatButtonSaysWhenTheWindowIsTooShortForTheChat) {
    ChatSessionRig rig;
    PlayerWindow& window = *rig.session().window();
    window.show();
    // At 400x225 the window is too short for the live chat.
    window.setFrame(Rect{200, 300, 400, 225});
    QToolButton* chat = chatButton(rig.session());
    ASSERT_NE(chat, nullptr);
    EXPECT_FALSE(chat->isEnabled());
    EXPECT_EQ(chat->toolTip(), QStringLiteral("Make the window taller for live chat"));
    // The disabled button ignores the click, so no chat is built and the side column stays shut.
    clickOn(*chat);
    EXPECT_TRUE(rig.chats.empty());
    EXPECT_FALSE(rig.session().state().sideColumnOpen());

    // At 640x360 there is room, so the button enables and its tooltip offers the chat.
    window.setFrame(Rect{200, 300, 640, 360});
    chat = chatButton(rig.session());
    EXPECT_TRUE(chat->isEnabled());
    EXPECT_EQ(chat->toolTip(), QStringLiteral("Show live chat"));
    clickOn(*chat);
    EXPECT_EQ(rig.chats.size(), 1u);
    EXPECT_TRUE(rig.session().state().chatDrawerOut());
    EXPECT_EQ(chatButton(rig.session())->toolTip(), QStringLiteral("Hide live chat"));
    // A second click hides the chat and the side column closes.
    clickOn(*chatButton(rig.session()));
    EXPECT_FALSE(rig.session().state().sideColumnOpen());

    // Comments fit the default size.
    rig.session().state().setBroadcastEnded(true);
    window.setFrame(Rect{200, 300, 400, 225});
    chat = chatButton(rig.session());
    EXPECT_TRUE(chat->isEnabled());
    EXPECT_EQ(chat->toolTip(), QStringLiteral("Show comments"));
}

TEST(PipSessionChat, AVerticalWindowsChatButtonSaysItHasNoChat) {
    // A vertical shorts window has no chat at any size: its button is disabled and gives the
    // reason.
    SessionRig rig("abcdefghijk", GroupMode::shorts, PipAspect::vertical);
    rig.open();
    rig.session->window()->show();
    QToolButton* chat = chatButton(*rig.session);
    ASSERT_NE(chat, nullptr);
    EXPECT_FALSE(chat->isEnabled());
    EXPECT_EQ(chat->toolTip(), QStringLiteral("No live chat beside a vertical video"));
    // The handle bar beside the window gives the same reason.
    PipChatDrawerBar* bar = rig.session->drawer().chatBar();
    ASSERT_NE(bar, nullptr);
    QWidget* panel = bar->panelWidget();
    ASSERT_NE(panel, nullptr);
    // The handle view may be the panel itself or one of its children, so both places are tried.
    auto* handle = qobject_cast<ChatHandleBarView*>(panel);
    if (!handle) handle = panel->findChild<ChatHandleBarView*>();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->toolTip().toStdString(), chat->toolTip().toStdString());
}

TEST(PipSessionChat, AConfirmedEndTurnsTheChatIntoCommentsOnce) {
    LogCapture log;
    ChatSessionRig rig;
    rig.session().toggleChat();
    const Date now = rig.rig.clock->now();
    // A reading not yet confirmed changes nothing.
    rig.session().noteBroadcastPhase({endedRow("abcdefghijk", now, false)}, now);
    EXPECT_FALSE(rig.session().state().broadcastEnded());

    const std::vector<ChannelStatus> rows{endedRow("abcdefghijk", now, true)};
    // A confirmed ended row for the window's video marks the broadcast ended, opens the comments
    // and switches the open chat to comments mode.
    rig.session().noteBroadcastPhase(rows, now);
    EXPECT_TRUE(rig.session().state().broadcastEnded());
    EXPECT_TRUE(rig.session().state().commentsOpen());
    EXPECT_EQ(rig.chats[0]->mode, PipChatDock::Mode::comments);
    EXPECT_TRUE(log.contains("has ended (the poll says the broadcast is over)"));
    // The player log lines are counted and the same rows noted again; an unchanged count shows the
    // switch happens only once.
    const auto lines = log.messages("player").size();
    rig.session().noteBroadcastPhase(rows, now);
    EXPECT_EQ(log.messages("player").size(), lines);
}

}  // namespace
}  // namespace telvane::test
