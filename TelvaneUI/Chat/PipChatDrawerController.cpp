// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Chat/PipChatDrawerController.h"

#include <QTimer>
#include <QWidget>

#include <cmath>

#include "TelvaneCore/Model/PipChatDock.h"
#include "TelvaneCore/Model/PipChatDrag.h"
#include "TelvaneCore/Model/PipChatHandle.h"
#include "TelvaneCore/Player/PlayerState.h"

namespace telvane {

namespace {

// The frame that stands in for a player window that is not there.
constexpr Rect standInPlayerFrame{0, 0, 400, 225};

// A chat that ends inside its own slide's completion is freed on a later pass.
void freeLater(std::unique_ptr<PipChatDrawerChat> chat) {
    // An empty chat needs no deferred free.
    if (!chat) return;
    // The unique owner becomes shared so a copyable lambda can hold it. The do-nothing lambda
    // queued with a zero delay keeps the chat alive until the timer's copy of it is released on a
    // later event-loop pass, after the current call stack, possibly inside the chat's own
    // completion, has unwound.
    std::shared_ptr<PipChatDrawerChat> doomed(std::move(chat));
    QTimer::singleShot(0, [doomed] {});
}

}  // namespace

PipChatDrawerController::PipChatDrawerController(ChatFactory makeChat, BarFactory makeBar)
    : makeChat_(std::move(makeChat)), makeBar_(std::move(makeBar)) {
    // Missing factories fall back to the real chat windows and an ember-themed handle bar, so
    // later code may still see a null factory only if the defaults return one.
    if (!makeChat_) makeChat_ = chatWindows();
    if (!makeBar_) makeBar_ = [] { return makeHandleBar(ThemePalette::ember); };
}

// Nulling the shared slot before tearing down means any callback that locks `self_` during the
// tear-down finds a null controller and returns without acting.
PipChatDrawerController::~PipChatDrawerController() {
    *self_ = nullptr;
    tearDown();
}

void PipChatDrawerController::setChatWidth(std::optional<double> width) {
    // An absent width resets to the default; a given one is clamped by the dock rules before it is
    // stored.
    chatWidth_ = width ? PipChatDock::clampWidth(*width) : PipChatDock::defaultWidth;
}

Rect PipChatDrawerController::playerFrameOrDefault() const {
    if (!host_) return standInPlayerFrame;
    return host_->playerFrame().value_or(standInPlayerFrame);
}

PipChatDock::Mode PipChatDrawerController::windowMode() const {
    // Comments mode needs both a host and the player state saying so; otherwise live chat is
    // assumed.
    return host_ && host_->chatState().commentsMode() ? PipChatDock::Mode::comments : PipChatDock::Mode::liveChat;
}

std::string PipChatDrawerController::videoIdOrDash() const {
    // "-" replaces both a missing host and an empty video id, so log lines always have a token
    // there.
    if (!host_) return "-";
    std::string id = host_->chatVideoId();
    return id.empty() ? "-" : id;
}

bool PipChatDrawerController::fits() const {
    // A vertical player never fits a chat. A missing player frame is passed as height 0, and the
    // dock rules then decide the fit for the current mode.
    if (!host_ || host_->chatAspect() == PipAspect::vertical) return false;
    const auto frame = host_->playerFrame();
    return PipChatDock::chatFits(frame ? frame->height : 0, windowMode());
}

std::string PipChatDrawerController::unavailableHelp() const {
    return PipChatDock::unavailableHelp(windowMode(), host_ && host_->chatAspect() == PipAspect::vertical);
}

PipChatDock::Side PipChatDrawerController::dockSide() const {
    // Without a host, the remembered side is kept as it is.
    if (!host_) return chatSide_;
    return PipChatDock::side(playerFrameOrDefault(), chatWidth_, host_->visibleScreenFrame(), chatSide_);
}

double PipChatDrawerController::dockWidth() const {
    if (!host_) return chatWidth_;
    return PipChatDock::fittedWidth(playerFrameOrDefault(), chatWidth_, host_->visibleScreenFrame(), chatSide_);
}

Rect PipChatDrawerController::dockedFrame() const {
    if (!host_) return {};
    return PipChatDock::frame(playerFrameOrDefault(), chatWidth_, host_->visibleScreenFrame(), chatSide_);
}

Rect PipChatDrawerController::hiddenFrame() const {
    if (!host_) return {};
    // The tucked frame is sized with dockWidth(), the width fitted to the screen, so the hidden
    // panel lines up with what the docked frame will be.
    return PipChatDock::tuckedFrame(playerFrameOrDefault(), dockWidth(), chatSide_);
}

Rect PipChatDrawerController::handleBarFrame(const std::optional<Rect>& chat) const {
    return PipChatHandle::barFrame(playerFrameOrDefault(), chat, chatSide_);
}

bool PipChatDrawerController::shouldPark(const PipChatDrawerChat& chat) const {
    // Parking needs all three: the plugin asks to keep chat loaded, the chat itself shows live
    // chat, and the window has not switched to comments.
    return host_ && host_->chatPluginOptions().keepLoaded && chat.mode() == PipChatDock::Mode::liveChat &&
           !host_->chatState().commentsMode();
}

std::unique_ptr<PipChatDrawerChat> PipChatDrawerController::makeChatWindow() {
    if (!makeChat_) return nullptr;
    auto chat = makeChat_();
    if (!chat) return nullptr;
    // Each callback checks both that the weak lock succeeds and that the pointee is non-null,
    // because the destructor nulls the pointee before the shared slot itself is freed.
    std::weak_ptr<PipChatDrawerController*> weak = self_;
    PipChatDrawerChat::Callbacks callbacks{
        .widthChanged =
            [weak](double width) {
                auto self = weak.lock();
                if (!self || !*self) return;
                (*self)->chatWidth_ = PipChatDock::clampWidth(width);
                if ((*self)->host_) (*self)->host_->schedulePrefsSave();
            },
        .replayLanding =
            [weak] {
                auto self = weak.lock();
                // A chat page that lands on a replay is treated as the broadcast having ended.
                if (self && *self) (*self)->broadcastEnded("the chat document redirected to a replay");
            },
        .chatMessages =
            [weak](const std::vector<ChatTap::Message>& batch) {
                auto self = weak.lock();
                if (self && *self && (*self)->onChatMessages) (*self)->onChatMessages(batch);
            },
    };
    // The tap is wanted only when a host exists and its plugin options ask for it. Wiring happens
    // here, before buildPanel, as the chat requires.
    chat->wire(std::move(callbacks), host_ && host_->chatPluginOptions().tap);
    return chat;
}

void PipChatDrawerController::buildPanel(PipChatDrawerChat& chat, const Rect& frame, PipChatDock::Mode mode) {
    // With no host, the panel is built with no parent window and an empty video id.
    chat.build(host_ ? host_->playerWindow() : nullptr, frame, mode, host_ ? host_->chatVideoId() : std::string());
}

void PipChatDrawerController::slideOut(PipChatDrawerChat& chat) {
    if (chat.hasPanel()) {
        const Rect hidden = hiddenFrame();
        // The slide always starts from the tucked frame; the panel is moved only if it sits
        // elsewhere.
        if (chat.panelFrame() != hidden) chat.place(hidden);
        chat.fadeInPaintedContent();
        PipChatDrawerChat* target = &chat;
        std::weak_ptr<PipChatDrawerController*> weak = self_;
        // The raw target is compared, not dereferenced, until it matches chat_. A chat closed or
        // replaced during the slide is therefore never bloomed.
        chat.slide(dockedFrame(), PipChatSlide::Direction::open, [weak, target] {
            auto self = weak.lock();
            if (self && *self && (*self)->chat_.get() == target) target->bloom();
        });
    }
    // Runs even without a panel, so the state flag, handle bar and resize bar still show the
    // drawer as out.
    markDrawerOut(dockedFrame());
}

void PipChatDrawerController::markDrawerOut(const Rect& docked) {
    if (!host_) return;
    host_->chatState().setChatDrawerOut(true);
    if (chatBar_) {
        chatBar_->setSide(chatSide_);
        chatBar_->slide(handleBarFrame(docked), PipChatSlide::Direction::open);
    }
    // The resize bar slides to the docked frame on the drawer's side, in step with the handle bar.
    host_->moveResizeBar(docked, chatSide_, PipChatSlide::Direction::open);
}

std::function<void()> PipChatDrawerController::heldSlideOut(PipChatDrawerChat& chat) {
    std::weak_ptr<PipChatDrawerController*> weak = self_;
    PipChatDrawerChat* target = &chat;
    return [weak, target] {
        auto self = weak.lock();
        if (!self || !*self) return;
        PipChatDrawerController& controller = **self;
        // The held slide-out is dropped if a different chat is now current, or if a hand drag has
        // taken the drawer.
        if (controller.chat_.get() != target || controller.draggingChat_) return;
        controller.slideOut(*target);
    };
}

void PipChatDrawerController::refreshHandleHelp() {
    if (!chatBar_) return;
    // The bar's enabled state and help text follow fits() and the mode-specific help.
    chatBar_->setAvailable(fits(), unavailableHelp());
}

void PipChatDrawerController::showBarOpen(bool open) {
    if (chatBar_) chatBar_->setChatOpen(open);
}

void PipChatDrawerController::sync(bool force) {
    // Help is refreshed before every early return, so it stays current even during a drag or
    // resize.
    refreshHandleHelp();
    if (draggingChat_) return;
    // A live resize of the player or of the resize bar defers syncing unless the caller forces it.
    if (!force && host_ && (host_->resizeDragUnderway() || host_->playerInLiveResize())) return;
    const bool wanted = host_ && host_->chatState().sideColumnOpen();
    const bool f = fits();
    showBarOpen(wanted && f);
    if (wanted && f) {
        // host_ is non-null here because `wanted` needs it. An existing chat, or a window whose
        // reveal will open the chat, means nothing to do.
        if (chat_ || host_->chatAwaitsReveal()) return;
        openDrawer();
        return;
    }
    // Not wanted, or no longer fitting: an existing drawer is closed or parked.
    if (chat_) closeDrawer();
}

void PipChatDrawerController::openDrawer() {
    // Opening needs a host, no current chat, room to fit and a built player window.
    if (!host_ || chat_ || !fits() || !host_->playerWindow()) return;
    // The side is chosen afresh on each opening, and the handle bar is placed before any chat
    // exists, so it is laid out as shut.
    chatSide_ = dockSide();
    placeHandleBar();
    // A parked chat is reused rather than loading a new page.
    if (parkedChat_) {
        unpark(std::move(parkedChat_));
        return;
    }
    chat_ = makeChatWindow();
    if (!chat_) return;
    PipChatDrawerChat& c = *chat_;
    buildPanel(c, hiddenFrame(), windowMode());
    // A click slides out at once. An automatic open slides only if the page has painted; otherwise
    // the chat stays behind the player until the paint hold fires heldSlideOut.
    if (openingByClick_) {
        c.logSlideOut("click");
        slideOut(c);
    } else if (c.painted()) {
        c.logSlideOut("auto");
        slideOut(c);
    } else {
        c.holdUntilPainted(heldSlideOut(c));
        TelLog::chat().log(LogLevel::notice,
                           "chat drawer {}: waits behind the player for the chat to paint (backstop {}s)",
                           videoIdOrDash(), PipChatSlide::paintBackstopSeconds);
    }
    host_->applyWindowPolicy();
}

void PipChatDrawerController::unpark(std::unique_ptr<PipChatDrawerChat> parked) {
    if (!host_ || !parked) return;
    chat_ = std::move(parked);
    PipChatDrawerChat& p = *chat_;
    // A parked chat that had become the full-screen column is re-parented under the player as a
    // drawer before it is unparked.
    if (p.isColumn()) p.placeAsDrawer(host_->playerWindow(), hiddenFrame());
    p.unpark();
    p.place(hiddenFrame());
    TelLog::chat().log(LogLevel::notice, "chat drawer {}: unparked ({})", videoIdOrDash(),
                       openingByClick_ ? "click" : "auto");
    // Besides a click or a finished paint, an expired paint backstop also lets the unparked chat
    // slide out at once.
    if (openingByClick_ || p.painted() || p.backstopExpired()) {
        p.logSlideOut("unpark");
        slideOut(p);
    } else {
        p.holdUntilPainted(heldSlideOut(p));
    }
    host_->applyWindowPolicy();
}

void PipChatDrawerController::retire(std::unique_ptr<PipChatDrawerChat> chat, const Rect& frame, bool afterDrag) {
    // Only one chat is ever closing. A still-animating older one is torn down and freed on a later
    // pass, since this may run from inside its own completion.
    if (chatClosing_) {
        chatClosing_->tearDown();
        freeLater(std::move(chatClosing_));
    }
    chatClosing_ = std::move(chat);
    if (!chatClosing_) return;
    PipChatDrawerChat* target = chatClosing_.get();
    std::weak_ptr<PipChatDrawerController*> weak = self_;
    auto done = [weak, target] {
        auto self = weak.lock();
        // The completion frees only its own chat; a superseded completion finds a different
        // chatClosing_ and leaves it alone.
        if (self && *self && (*self)->chatClosing_.get() == target) freeLater(std::move((*self)->chatClosing_));
    };
    if (afterDrag) {
        // A chat released from a hand drag retracts from wherever the drag left it; otherwise it
        // slides shut.
        target->retractAfterDrag(frame, std::move(done));
    } else {
        target->slideShut(frame, std::move(done));
    }
}

void PipChatDrawerController::closeDrawer() {
    if (!chat_) return;
    // chat_ is emptied first, so nothing called while parking or retiring sees the closing chat as
    // current.
    std::unique_ptr<PipChatDrawerChat> c = std::move(chat_);
    if (shouldPark(*c)) {
        park(std::move(c), "shut", hiddenFrame());
    } else {
        retire(std::move(c), hiddenFrame(), false);
    }
    // Without a host the chat is still parked or retired, but no state or bar is updated.
    if (!host_) return;
    host_->chatState().setChatDrawerOut(false);
    if (chatBar_) {
        chatBar_->setSide(chatSide_);
        chatBar_->slide(handleBarFrame(std::nullopt), PipChatSlide::Direction::close);
    }
    host_->moveResizeBar(std::nullopt, chatSide_, PipChatSlide::Direction::close);
}

void PipChatDrawerController::park(std::unique_ptr<PipChatDrawerChat> chat, const std::string& reason,
                                   const Rect& frame) {
    // Only one chat is ever parked; an older parked chat is torn down before the new one takes the
    // slot.
    if (parkedChat_) {
        parkedChat_->tearDown();
        parkedChat_.reset();
    }
    parkedChat_ = std::move(chat);
    parkedChat_->park(frame);
    TelLog::chat().log(LogLevel::notice, "chat drawer {}: parked ({}) — kept loaded for the chat plugin",
                       videoIdOrDash(), reason);
}

void PipChatDrawerController::releaseParked(const std::string& reason) {
    if (!parkedChat_) return;
    // The slot is emptied before tear-down, so parkedChat_ is already null while the chat tears
    // itself down.
    std::unique_ptr<PipChatDrawerChat> parked = std::move(parkedChat_);
    parked->tearDown();
    parked.reset();
    TelLog::chat().log(LogLevel::notice, "chat drawer {}: parked chat released ({})", videoIdOrDash(), reason);
}

void PipChatDrawerController::parkForPlugin() {
    // Pre-loading for the plugin needs no chat shown, parked or dragged, a horizontal live-chat
    // window, the plugin's keep-loaded option and a built player window.
    if (!host_ || chat_ || parkedChat_ || draggingChat_ || host_->chatAspect() == PipAspect::vertical ||
        host_->chatState().commentsMode() || !host_->chatPluginOptions().keepLoaded || !host_->playerWindow())
        return;
    chatSide_ = dockSide();
    std::unique_ptr<PipChatDrawerChat> c = makeChatWindow();
    if (!c) return;
    buildPanel(*c, hiddenFrame(), PipChatDock::Mode::liveChat);
    // The chat is already built at the hidden frame, so it is only marked parked, not moved.
    c->markParked();
    parkedChat_ = std::move(c);
    host_->applyWindowPolicy();
    TelLog::chat().log(LogLevel::notice,
                       "chat drawer {}: parked (opened for the chat plugin) — kept loaded behind the player",
                       videoIdOrDash());
}

void PipChatDrawerController::toggle() {
    if (!host_) return;
    PlayerState& state = host_->chatState();
    // The column is wanted but the drawer is not out (held for paint or pushed in) and it fits: a
    // click pulls it out instead of flipping the wish.
    if (state.sideColumnOpen() && !state.chatDrawerOut() && fits()) {
        pullOpen();
        return;
    }
    if (state.sideColumnOpen()) {
        state.setSideColumnOpen(false);
        closeDrawer();
    } else {
        // Turning chat on when it does not fit changes nothing, not even the saved preferences.
        if (!fits()) return;
        state.setSideColumnOpen(true);
        // The flag is true only for the span of openDrawer, so openDrawer and unpark treat this
        // opening as a click and skip the paint hold.
        openingByClick_ = true;
        openDrawer();
        openingByClick_ = false;
    }
    showBarOpen(state.sideColumnOpen());
    // The preference snapshot runs after either flip, but not after a pull-open.
    host_->prefsSnapshot();
}

void PipChatDrawerController::pullOpen() {
    if (chat_) {
        // takeReady yields the held slide-out; an empty action means the chat is not held, so
        // nothing happens and the bar is left as it is.
        std::function<void()> ready = chat_->takeReady();
        if (!ready) return;
        chat_->logSlideOut("click");
        ready();
    } else {
        openingByClick_ = true;
        openDrawer();
        openingByClick_ = false;
    }
    showBarOpen(true);
}

void PipChatDrawerController::reconsiderSide() {
    if (!host_) return;
    const PipChatDock::Side s = dockSide();
    if (!chat_) {
        chatSide_ = s;
        return;
    }
    // With a chat out, the side switches only when the current side has less room than the minimum
    // chat width; otherwise the drawer stays where it is.
    if (s != chatSide_ &&
        PipChatDock::room(playerFrameOrDefault(), host_->visibleScreenFrame(), chatSide_) < PipChatDock::minWidth)
        chatSide_ = s;
}

void PipChatDrawerController::followWindow() {
    // A parked chat follows the player's tucked frame, unless it is the full-screen column.
    if (parkedChat_ && parkedChat_->isParkedOrDrawer()) parkedChat_->place(hiddenFrame());
    // A held chat stays tucked behind the player; a chat that is out follows the docked frame.
    if (chat_) chat_->place(chat_->held() ? hiddenFrame() : dockedFrame());
}

void PipChatDrawerController::placeHandleBar() {
    if (!host_ || !host_->playerWindow()) return;
    std::optional<Rect> chatFrame;
    // The bar lines up with where the chat is heading, else where its panel is, else the docked
    // frame.
    if (chat_) chatFrame = chat_->slidingTo() ? chat_->slidingTo() : chat_->panelFrame().value_or(dockedFrame());
    const Rect frame = handleBarFrame(chatFrame);
    if (chatBar_) {
        chatBar_->setSide(chatSide_);
        chatBar_->place(frame);
        return;
    }
    if (!makeBar_) return;
    chatBar_ = makeBar_();
    std::weak_ptr<PipChatDrawerController*> weak = self_;
    // `with` wraps each bar action so it runs only while the controller is still alive.
    const auto with = [weak](auto action) {
        return [weak, action](auto... args) {
            auto self = weak.lock();
            if (self && *self) action(**self, args...);
        };
    };
    chatBar_->show(host_->playerWindow(), chatSide_, frame,
                   {
                       .click = with([](PipChatDrawerController& c) { c.toggle(); }),
                       .dragBegan = with([](PipChatDrawerController& c) { c.dragBegan(); }),
                       .dragChanged = with([](PipChatDrawerController& c, double dx) { c.dragChanged(dx); }),
                       .dragEnded = with(
                           [](PipChatDrawerController& c, double dx, double velocity) { c.dragEnded(dx, velocity); }),
                   });
    chatBar_->setMode(windowMode());
    // The grip shows open only when chat is wanted and fits.
    showBarOpen(host_->chatState().sideColumnOpen() && fits());
    refreshHandleHelp();
    host_->applyWindowPolicy();
}

void PipChatDrawerController::dragBegan() {
    // A pinned window, or one with no player window, ignores hand pulls.
    if (!host_ || host_->chatState().pinned() || !host_->playerWindow()) return;
    dragTucked_ = hiddenFrame();
    dragDocked_ = dockedFrame();
    dragTravel_ = PipChatDrag::travel(dragTucked_, dragDocked_);
    if (chat_) {
        if (!chat_->held()) {
            // A chat already out starts the drag as if pulled its full travel, negated on the left
            // side, so a drag of zero leaves it fully revealed.
            dragBaseDelta_ = chatSide_ == PipChatDock::Side::left ? -dragTravel_ : dragTravel_;
        } else {
            dragBaseDelta_ = 0;
            // A held chat starts from tucked, and the controller takes it from the paint hold so
            // the hold's slide-out cannot fire mid-drag.
            chat_->takeHeldDrawer();
        }
        draggingChat_ = true;
        return;
    }
    dragBaseDelta_ = 0;
    draggingChat_ = true;
    if (parkedChat_) {
        // A pull with no chat out reuses the parked chat, shown at the tucked frame.
        chat_ = std::move(parkedChat_);
        chat_->unpark();
        chat_->place(dragTucked_);
        chat_->fadeInPaintedContent();
        TelLog::chat().log(LogLevel::notice, "chat drawer {}: unparked (hand pull)", videoIdOrDash());
        host_->applyWindowPolicy();
        return;
    }
    chat_ = makeChatWindow();
    if (!chat_) {
        // If no chat can be made, the drag ends before it starts.
        draggingChat_ = false;
        return;
    }
    buildPanel(*chat_, dragTucked_, windowMode());
    chat_->fadeInPaintedContent();
    host_->applyWindowPolicy();
}

void PipChatDrawerController::dragChanged(double dx) {
    if (!draggingChat_ || !host_ || !chat_) return;
    // The fraction combines the pull with the base delta, so the same dx reveals the same amount
    // wherever the chat started.
    const double fraction = PipChatDrag::revealFraction(dx + dragBaseDelta_, dragTravel_, chatSide_);
    const Rect frame = PipChatDrag::frame(dragTucked_, dragDocked_, fraction);
    chat_->place(frame);
    if (chatBar_) {
        chatBar_->setSide(chatSide_);
        chatBar_->place(handleBarFrame(frame));
    }
    host_->placeResizeBar(frame, chatSide_);
}

void PipChatDrawerController::dragEnded(double dx, double velocity) {
    if (!draggingChat_ || !host_) return;
    draggingChat_ = false;
    const double fraction = PipChatDrag::revealFraction(dx + dragBaseDelta_, dragTravel_, chatSide_);
    // The velocity is mirrored on the left side, just as the base delta is, so the open-or-shut
    // decision reads both sides alike.
    const bool open = PipChatDrag::shouldOpen(fraction, chatSide_ == PipChatDock::Side::left ? -velocity : velocity);
    PlayerState& state = host_->chatState();
    // The wish, grip and drawer-out flag are all set to the drag's outcome before any slide
    // starts.
    state.setSideColumnOpen(open);
    showBarOpen(open);
    state.setChatDrawerOut(open);
    if (open) {
        if (chat_ && chat_->hasPanel()) {
            PipChatDrawerChat* target = chat_.get();
            std::weak_ptr<PipChatDrawerController*> weak = self_;
            chat_->slide(dragDocked_, PipChatSlide::Direction::open, [weak, target] {
                auto self = weak.lock();
                if (self && *self && (*self)->chat_.get() == target) target->bloom();
            });
        }
        if (chatBar_) {
            chatBar_->setSide(chatSide_);
            chatBar_->slide(handleBarFrame(dragDocked_), PipChatSlide::Direction::open);
        }
        host_->moveResizeBar(dragDocked_, chatSide_, PipChatSlide::Direction::open);
    } else {
        std::unique_ptr<PipChatDrawerChat> c = std::move(chat_);
        if (c && shouldPark(*c)) {
            // A drawer pushed shut is parked at the tucked frame when parking rules allow;
            // otherwise it retracts and is freed.
            park(std::move(c), "pushed shut", dragTucked_);
        } else {
            retire(std::move(c), dragTucked_, true);
        }
        if (chatBar_) {
            chatBar_->setSide(chatSide_);
            chatBar_->slide(handleBarFrame(std::nullopt), PipChatSlide::Direction::close);
        }
        host_->moveResizeBar(std::nullopt, chatSide_, PipChatSlide::Direction::close);
    }
    host_->prefsSnapshot();
}

void PipChatDrawerController::broadcastEnded(const std::string& reason) {
    if (!host_) return;
    PlayerState& state = host_->chatState();
    // A broadcast ends only once; later reports are ignored.
    if (state.broadcastEnded()) return;
    state.endBroadcast();
    TelLog::player().log(LogLevel::notice, "chat drawer: {} has ended ({}) — the live chat becomes the comments",
                         host_->chatVideoId(), reason);
    // The shown chat reloads as comments. The parked chat is released, since parking holds only
    // live chat.
    if (chat_) chat_->reload(host_->chatVideoId(), PipChatDock::Mode::comments);
    releaseParked("the broadcast ended");
    if (chatBar_) {
        chatBar_->setMode(windowMode());
        showBarOpen(state.sideColumnOpen() && fits());
    }
    refreshHandleHelp();
}

void PipChatDrawerController::leaveColumn() {
    // The shown chat takes precedence over the parked one.
    PipChatDrawerChat* target = chat_ ? chat_.get() : parkedChat_.get();
    if (!target || !target->isColumn() || !host_ || !host_->playerWindow()) return;
    // Leaving the column, the shown chat returns docked and the parked chat returns tucked.
    target->placeAsDrawer(host_->playerWindow(), target == chat_.get() ? dockedFrame() : hiddenFrame());
}

void PipChatDrawerController::tearDown() {
    // The shown and closing chats are torn down and destroyed at once, not on a later pass.
    for (auto* slot : {&chat_, &chatClosing_}) {
        if (*slot) (*slot)->tearDown();
        slot->reset();
    }
    releaseParked("the window closed");
    if (chatBar_) chatBar_->tearDown();
    chatBar_.reset();
}

}  // namespace telvane
