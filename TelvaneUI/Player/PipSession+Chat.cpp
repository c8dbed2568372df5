// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Player/PipSession.h"

#include <cmath>

#include "TelvaneCore/Model/PipChatDock.h"
#include "TelvaneCore/Model/PipChatFlip.h"
#include "TelvaneCore/Model/PipShelf.h"
#include "TelvaneCore/Player/PipAutoClose.h"
#include "TelvaneCore/Plugins/ChatPluginContributor.h"
#include "TelvaneUI/Chat/ChatWindow.h"
#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Player/PlayerWindow.h"

namespace telvane {

// A factory set in shared_ wins. Otherwise chatWindows builds chats, with the callback giving each
// new chat the session's site and scripts.
PipChatDrawerController::ChatFactory PipSession::chatFactory() {
    if (shared_.makeChat) return shared_.makeChat;
    // The chat takes its site and page scripts where the player takes its own.
    return PipChatDrawerController::chatWindows([this](ChatWindow& chat) {
        chat.site = shared_.site;
        chat.scripts = shared_.scripts;
    });
}

PipChatDrawerController::BarFactory PipSession::chatBarFactory() {
    if (shared_.makeChatBar) return shared_.makeChatBar;
    // Reads shared_.palette at each call, so a bar made later gets the palette current then.
    return [this] { return PipChatDrawerController::makeHandleBar(shared_.palette); };
}

QWidget* PipSession::ChatHost::playerWindow() const { return session.window_; }

std::optional<Rect> PipSession::ChatHost::playerFrame() const {
    if (!session.window_) return std::nullopt;
    return session.window_->frame();
}

bool PipSession::ChatHost::resizeDragUnderway() const {
    // Like the other forwarding methods here, this answers false or does nothing while there are
    // no child windows.
    return session.children_ && session.children_->resizeDragUnderway();
}

Rect PipSession::ChatHost::visibleScreenFrame() const { return session.visibleScreenFrame(); }

void PipSession::ChatHost::moveResizeBar(const std::optional<Rect>& chat, PipChatDock::Side side,
                                         PipChatSlide::Direction direction) {
    if (session.children_) session.children_->moveResizeBar(chat, side, direction);
}

void PipSession::ChatHost::placeResizeBar(const Rect& chat, PipChatDock::Side side) {
    if (session.children_) session.children_->placeResizeBarBeside(chat, side);
}

void PipSession::ChatHost::applyWindowPolicy() {
    if (session.children_) session.children_->applyWindowPolicy();
}

// Prefers the open drawer's chat and falls back to the parked chat; null when neither exists.
PipChatDrawerChat* PipSession::shownChat() const { return drawer_.chat() ? drawer_.chat() : drawer_.parkedChat(); }

void PipSession::toggleChat() {
    // Without a web engine a chat could show nothing either: the window's card says why.
    if (noView_) return;
    QPointer<PipSession> self(this);
    // runWhenWindowed may run the toggle later, so the session is checked through the QPointer
    // first.
    runWhenWindowed([self] {
        if (self) self->drawer_.toggle();
    });
}

void PipSession::setChatPlugin(std::optional<ChatPluginSettings> settings) {
    chatPlugin_ = settings;
    applyChatPlugin();
}

ChatPluginNeeds PipSession::chatPluginOptions() const {
    // Comments, a vertical window and a saved copy have no live chat to show.
    const bool hasLiveChat = !state_.commentsMode() && setup_.aspect != PipAspect::vertical && !state_.local();
    return ChatPluginNeeds::decide(chatPlugin_.has_value(), chatPlugin_ && chatPlugin_->ticker,
                                   chatPlugin_ && chatPlugin_->column, hasLiveChat);
}

void PipSession::applyChatPlugin() {
    if (torn() || noView_) return;
    const ChatPluginNeeds options = chatPluginOptions();
    // With keepLoaded, the chat is parked unless the opening still waits to reveal it. A parked
    // chat showing another video is reloaded for the current one, with no mode given.
    if (options.keepLoaded) {
        if (!opening_.chatAwaitsReveal) drawer_.parkForPlugin();
        if (PipChatDrawerChat* parked = drawer_.parkedChat(); parked && parked->showing() != report_.videoId) {
            parked->reload(report_.videoId, std::nullopt);
        }
    }
    // Runs before the parked chat is released, so a parked chat in the column is taken out of it
    // while still held.
    syncChatColumn(options.column);
    if (!options.keepLoaded) drawer_.releaseParked("the chat plugin no longer needs it");
    if (PipChatDrawerChat* chat = shownChat()) chat->setTapWanted(options.tap);
    // A chat no longer read leaves no line behind: the ticker starts again with the next tap.
    if (auto* plugin = plugins_.first<ChatPluginContributor>(); plugin && !options.tap) plugin->ticker.reset();
    // Panels are shown last, after the parking and column changes have settled which panels exist.
    showChatPanels();
}

void PipSession::showChatPanels() {
    // A change of the player's flags (full screen, the pin) hides its child windows.
    if (!window_ || !window_->isVisible()) return;
    QWidget* bar = drawer_.chatBar() ? drawer_.chatBar()->panelWidget() : nullptr;
    for (QWidget* panel : chatPanels()) {
        // The filled screen has no handle bar beside it.
        if (panel == bar && !fullScreen_.windowed()) {
            panel->hide();
        } else if (!panel->isVisible()) {
            panel->show();
        }
    }
}

void PipSession::syncChatColumn(bool wanted) {
    if (!window_) return;
    PipChatDrawerChat* chat = shownChat();
    // The column is placed only in full screen. fullScreenSplit divides the filling frame, or the
    // window frame when there is none; a split with no column falls through to the hiding branch.
    if (wanted && chat && !fullScreen_.windowed()) {
        const auto split = PipShelf::fullScreenSplit(fullScreen_.filling().value_or(window_->frame()), false, true);
        if (split.column) {
            const bool wasColumn = chat->isColumn();
            chat->placeAsColumn(window_, *split.column);
            // Logs only when the chat enters the column, not on each re-placement.
            if (!wasColumn) {
                TelLog::plugins().notice("chat column shown {} {}x{} ({})", report_.videoId,
                                         std::lround(split.column->width), std::lround(split.column->height),
                                         chat == drawer_.chat() ? "open drawer" : "parked chat");
            }
            return;
        }
    }
    // Reached when the column is unwanted, the window is not full screen, there is no chat, or the
    // split left no column; a chat still in the column leaves it.
    if (chat && chat->isColumn()) {
        drawer_.leaveColumn();
        TelLog::plugins().notice("chat column hidden {}", report_.videoId);
    }
}

void PipSession::noteBroadcastPhase(const std::vector<ChannelStatus>& rows, Date now) {
    // Once the broadcast has ended nothing more is read. The drawer flips to comments only when
    // the phase reading and its confirmed flag call for it.
    if (torn() || state_.broadcastEnded()) return;
    const auto reading = PipAutoClose::phase(report_.videoId, rows, now);
    if (reading && PipChatFlip::shouldFlipToComments(reading->phase, reading->confirmed)) {
        drawer_.broadcastEnded("the poll says the broadcast is over");
    }
}

void PipSession::restoreChatDrawer() {
    drawer_.refreshHandleHelp();
    // Reopens the drawer when the state says the side column was open but no chat exists yet.
    if (state_.sideColumnOpen() && !drawer_.chat()) drawer_.openDrawer();
}

std::optional<PipChatDock::Mode> PipSession::chatMode() const {
    if (const PipChatDrawerChat* chat = shownChat()) return chat->mode();
    return std::nullopt;
}

void PipSession::reloadChat() {
    if (PipChatDrawerChat* chat = shownChat()) {
        // The mode follows the state: comments mode reloads as comments, otherwise as live chat.
        chat->reload(report_.videoId,
                     state_.commentsMode() ? PipChatDock::Mode::comments : PipChatDock::Mode::liveChat);
    }
}

void PipSession::relayoutChat(bool settle) {
    // The filled screen has no drawer beside it.
    if (!window_ || !fullScreen_.windowed()) return;
    // The side is settled first, then the chat follows the window, then the bar is placed beside
    // it. Settle adds the follow and a final sync.
    drawer_.reconsiderSide();
    if (settle) drawer_.followWindow();
    drawer_.placeHandleBar();
    if (settle) drawer_.sync(false);
    showChatPanels();
}

std::optional<Rect> PipSession::chatFrameForResizeBar() const {
    const PipChatDrawerChat* chat = drawer_.chat();
    if (!chat || !state_.chatDrawerOut()) return std::nullopt;
    // A chat in mid-slide gives its destination, so the resize bar lands where the chat will end
    // up.
    if (auto target = chat->slidingTo()) return target;
    return chat->panelFrame();
}

std::vector<QWidget*> PipSession::chatPanels() const {
    std::vector<QWidget*> panels;
    // Collects the open, closing and parked chats, then the bar; any without a panel widget is
    // skipped.
    for (const PipChatDrawerChat* chat : {drawer_.chat(), drawer_.chatClosing(), drawer_.parkedChat()}) {
        if (chat && chat->panelWidget()) panels.push_back(chat->panelWidget());
    }
    if (drawer_.chatBar() && drawer_.chatBar()->panelWidget()) panels.push_back(drawer_.chatBar()->panelWidget());
    return panels;
}

void PipSession::tearDownChat() { drawer_.tearDown(); }

}  // namespace telvane
