/*
 * Adapts the handle bar and the chat window to the drawer's two interfaces, so the drawer
 * controller drives them only through PipChatDrawerBar and PipChatDrawerChat. Each adapter holds
 * its object by value, forwards calls to it, moves the drawer's callbacks into the object's fields
 * and tears the object down in its destructor. `chatWindows` returns a factory that makes a new
 * chat adapter on each call and runs the given configure step on its window before anything else
 * touches it. `makeHandleBar` makes a bar that keeps its palette for later shows.
 */
#include "TelvaneUI/Chat/PipChatDrawerController.h"

#include "TelvaneUI/Chat/ChatHandleBar.h"
#include "TelvaneUI/Chat/ChatPanel.h"
#include "TelvaneUI/Chat/ChatWindow.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Support/Screens.h"
#include "TelvaneUI/Windows/ChildWindowPanel.h"

namespace telvane {

namespace {

// The handle bar as the drawer drives it.
class HandleBarForDrawer final : public PipChatDrawerBar {
public:
    explicit HandleBarForDrawer(const ThemePalette& palette) : palette_(palette) {}
    // The bar is torn down here even when the drawer never called `tearDown`.
    ~HandleBarForDrawer() override { bar_.tearDown(); }

    // The handlers are moved into the bar before `show`, so they are in place when the bar
    // appears; the kept palette is the one the bar is shown with.
    void show(QWidget* player, PipChatDock::Side side, const Rect& frame, Callbacks callbacks) override {
        bar_.onClick = std::move(callbacks.click);
        bar_.onDragBegan = std::move(callbacks.dragBegan);
        bar_.onDragChanged = std::move(callbacks.dragChanged);
        bar_.onDragEnded = std::move(callbacks.dragEnded);
        bar_.show(player, side, frame, palette_);
    }
    void setSide(PipChatDock::Side side) override { bar_.setSide(side); }
    void setMode(PipChatDock::Mode mode) override { bar_.setMode(mode); }
    void setChatOpen(bool open) override { bar_.setChatOpen(open); }
    void setAvailable(bool available, const std::string& help) override {
        bar_.setAvailable(available, toQString(help));
    }
    // Kept as well as passed on, so a later `show` uses the newest palette rather than the one
    // given at construction.
    void setPalette(const ThemePalette& palette) override {
        palette_ = palette;
        bar_.setPalette(palette);
    }
    void place(const Rect& frame) override { bar_.place(frame); }
    void slide(const Rect& frame, PipChatSlide::Direction direction) override { bar_.slide(frame, direction); }
    void tearDown() override { bar_.tearDown(); }
    QWidget* panelWidget() const override { return bar_.panel(); }

private:
    ThemePalette palette_;
    ChatHandleBar bar_;
};

// A chat window as the drawer moves it.
class ChatWindowForDrawer final : public PipChatDrawerChat {
public:
    explicit ChatWindowForDrawer(const std::function<void(ChatWindow&)>& configure)
        : chat_(PipChatDock::Mode::liveChat) {
        // Runs before `wire` and `build`, so whatever it sets on the window is in place when the
        // web view is made.
        if (configure) configure(chat_);
    }
    ~ChatWindowForDrawer() override { chat_.tearDown(); }

    void wire(Callbacks callbacks, bool tapWanted) override {
        chat_.onWidthChanged = std::move(callbacks.widthChanged);
        chat_.onReplayLanding = std::move(callbacks.replayLanding);
        chat_.onChatMessages = std::move(callbacks.chatMessages);
        chat_.tapWanted = tapWanted;
    }
    // The order matters: the mode is set before `makeWebView` (which sizes the view to the frame),
    // the content is hidden before it can show, and the paint hold is armed before `load`, so the
    // new drawer waits behind the player until its page paints.
    void build(QWidget* player, const Rect& frame, PipChatDock::Mode mode, const std::string& videoId) override {
        chat_.mode = mode;
        ChatWindow::MadeView made = chat_.makeWebView(frame.size());
        chat_.attach(new ChatPanel(player), std::move(made), player, frame);
        chat_.hideContent();
        chat_.followTheme();
        chat_.holdForPaint();
        chat_.load(videoId, mode);
    }
    bool hasPanel() const override { return chat_.panel != nullptr; }
    // None without a panel; otherwise the panel's Qt geometry is turned into the rules' space (y
    // up).
    std::optional<Rect> panelFrame() const override {
        if (!chat_.panel) return std::nullopt;
        return Screens::fromQt(Screens::space(), chat_.panel->geometry());
    }
    std::optional<Rect> slidingTo() const override { return chat_.slidingTo; }
    PipChatDock::Mode mode() const override { return chat_.mode; }
    bool isColumn() const override { return chat_.placement.isColumn(); }
    std::optional<std::string> showing() const override { return chat_.showing; }
    QWidget* panelWidget() const override { return chat_.panel; }
    WebView* webView() const override { return chat_.web.get(); }

    void place(const Rect& frame) override { chat_.place(frame); }
    void slide(const Rect& frame, PipChatSlide::Direction direction, std::function<void()> then) override {
        chat_.slide(frame, direction, std::move(then));
    }
    void bloom() override { chat_.bloom(); }
    void fadeInPaintedContent() override { chat_.fadeInPaintedContent(); }
    void slideShut(const Rect& frame, std::function<void()> then) override { chat_.slideShut(frame, std::move(then)); }
    void retractAfterDrag(const Rect& frame, std::function<void()> then) override {
        chat_.retractAfterDrag(frame, std::move(then));
    }
    void reload(const std::string& videoId, std::optional<PipChatDock::Mode> mode) override {
        chat_.reload(videoId, mode);
    }
    void tearDown() override { chat_.tearDown(); }

    bool painted() const override { return chat_.paint.painted; }
    bool backstopExpired() const override { return chat_.paint.expired; }
    // True while a ready callback waits for the paint.
    bool held() const override { return static_cast<bool>(chat_.paint.ready); }
    void holdUntilPainted(std::function<void()> ready) override { chat_.paint.ready = std::move(ready); }
    // Hands the callback over and leaves the slot empty, so `held` is false afterwards and the
    // callback cannot be taken twice.
    std::function<void()> takeReady() override { return std::exchange(chat_.paint.ready, {}); }
    void logSlideOut(const std::string& reason) override { chat_.logSlideOut(reason); }
    void takeHeldDrawer() override { chat_.takeHeldDrawer(); }

    void park(const Rect& frame) override { chat_.park(frame); }
    void markParked() override { chat_.markParked(); }
    void unpark() override { chat_.unpark(); }
    bool placeAsDrawer(QWidget* player, const Rect& frame) override { return chat_.placeAsDrawer(player, frame); }
    void placeAsColumn(QWidget* player, const Rect& frame) override { chat_.placeAsColumn(player, frame); }
    void setTapWanted(bool wanted) override { chat_.setTapWanted(wanted); }

    ChatWindow& window() { return chat_; }

private:
    ChatWindow chat_;
};

}  // namespace

// The configure step is moved into the factory once and given by reference to every adapter it
// makes, so each chat is configured the same way.
PipChatDrawerController::ChatFactory PipChatDrawerController::chatWindows(std::function<void(ChatWindow&)> configure) {
    return [configure = std::move(configure)] { return std::make_unique<ChatWindowForDrawer>(configure); };
}

std::unique_ptr<PipChatDrawerBar> PipChatDrawerController::makeHandleBar(const ThemePalette& palette) {
    return std::make_unique<HandleBarForDrawer>(palette);
}

}  // namespace telvane
