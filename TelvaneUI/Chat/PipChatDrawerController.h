#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Chat/ChatPluginNeeds.h"
#include "TelvaneCore/Chat/ChatTap.h"
#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Model/PipAspect.h"
#include "TelvaneCore/Model/PipChatDock.h"
#include "TelvaneCore/Model/PipChatSlide.h"
#include "TelvaneCore/Tray/ThemePalette.h"

class QWidget;

namespace telvane {

class ChatWindow;
class PlayerState;
class WebView;

// What a drawer controller asks of its player window; the player session
// implements it. Frames are in the rules' space (y up).
class PipChatDrawerHost {
public:
    virtual ~PipChatDrawerHost() = default;

    // The player window, parent of every chat panel and of the handle bar; none before it is built.
    virtual QWidget* playerWindow() const = 0;
    virtual std::optional<Rect> playerFrame() const = 0;
    virtual bool playerInLiveResize() const = 0;
    // sideColumnOpen, commentsMode, endBroadcast, chatDrawerOut, broadcastEnded, pinned.
    virtual PlayerState& chatState() = 0;
    virtual std::string chatVideoId() const = 0;
    virtual PipAspect chatAspect() const = 0;
    virtual bool resizeDragUnderway() const = 0;
    // The window's opening waits for its reveal to open the chat.
    virtual bool chatAwaitsReveal() const = 0;
    virtual Rect visibleScreenFrame() const = 0;
    virtual ChatPluginNeeds chatPluginOptions() const = 0;
    // The resize bar slides with the drawer; `chat` the drawer's frame, none when shut.
    virtual void moveResizeBar(const std::optional<Rect>& chat, PipChatDock::Side side,
                               PipChatSlide::Direction direction) = 0;
    // During a hand pull the bar follows the drawer without a slide.
    virtual void placeResizeBar(const Rect& chat, PipChatDock::Side side) = 0;
    // A child window added just now takes the player's level.
    virtual void applyWindowPolicy() = 0;
    virtual void schedulePrefsSave() = 0;
    virtual void prefsSnapshot() = 0;
};

// One chat window as the drawer moves it: a ChatWindow behind an adapter,
// a fake in tests. The paint hold's `ready` action is the held drawer's slide-out.
class PipChatDrawerChat {
public:
    struct Callbacks {
        std::function<void(double width)> widthChanged;
        std::function<void()> replayLanding;
        // A batch of the chat's messages that the tap read.
        std::function<void(const std::vector<ChatTap::Message>&)> chatMessages;
    };

    virtual ~PipChatDrawerChat() = default;

    // Set before the panel is built.
    virtual void wire(Callbacks callbacks, bool tapWanted) = 0;
    // Makes the web view (content hidden), the panel at `frame` under the
    // player, follows the theme, holds for the paint and loads the page.
    virtual void build(QWidget* player, const Rect& frame, PipChatDock::Mode mode, const std::string& videoId) = 0;
    virtual bool hasPanel() const = 0;
    virtual std::optional<Rect> panelFrame() const = 0;
    virtual std::optional<Rect> slidingTo() const = 0;
    virtual PipChatDock::Mode mode() const = 0;
    virtual bool isColumn() const = 0;
    // The video last loaded; none before the first load.
    virtual std::optional<std::string> showing() const = 0;
    // The panel's window, for the player's level; none before it is built.
    virtual QWidget* panelWidget() const = 0;
    // The chat's web view; none before it is built and after the tear-down.
    virtual WebView* webView() const = 0;
    // Drawer or parked: not the full-screen column.
    virtual bool isParkedOrDrawer() const { return !isColumn(); }

    virtual void place(const Rect& frame) = 0;
    virtual void slide(const Rect& frame, PipChatSlide::Direction direction, std::function<void()> then) = 0;
    virtual void bloom() = 0;
    virtual void fadeInPaintedContent() = 0;
    virtual void slideShut(const Rect& frame, std::function<void()> then) = 0;
    virtual void retractAfterDrag(const Rect& frame, std::function<void()> then) = 0;
    virtual void reload(const std::string& videoId, std::optional<PipChatDock::Mode> mode) = 0;
    virtual void tearDown() = 0;

    // The paint hold.
    virtual bool painted() const = 0;
    virtual bool backstopExpired() const = 0;
    virtual bool held() const = 0;
    virtual void holdUntilPainted(std::function<void()> ready) = 0;
    virtual std::function<void()> takeReady() = 0;
    virtual void logSlideOut(const std::string& reason) = 0;
    virtual void takeHeldDrawer() = 0;

    // Placement.
    virtual void park(const Rect& slidingTo) = 0;
    virtual void markParked() = 0;
    virtual void unpark() = 0;
    virtual bool placeAsDrawer(QWidget* player, const Rect& frame) = 0;
    virtual void placeAsColumn(QWidget* player, const Rect& frame) = 0;
    virtual void setTapWanted(bool wanted) = 0;
};

// The handle bar as the drawer drives it: ChatHandleBar behind an adapter, a fake in tests.
class PipChatDrawerBar {
public:
    struct Callbacks {
        std::function<void()> click;
        std::function<void()> dragBegan;
        std::function<void(double travel)> dragChanged;
        std::function<void(double travel, double velocity)> dragEnded;
    };

    virtual ~PipChatDrawerBar() = default;
    virtual void show(QWidget* player, PipChatDock::Side side, const Rect& frame, Callbacks callbacks) = 0;
    virtual void setSide(PipChatDock::Side side) = 0;
    virtual void setMode(PipChatDock::Mode mode) = 0;
    // The grip bright and the help's verb: the drawer is out or wanted out.
    virtual void setChatOpen(bool open) = 0;
    virtual void setAvailable(bool available, const std::string& help) = 0;
    virtual void setPalette(const ThemePalette& palette) = 0;
    virtual void place(const Rect& frame) = 0;
    virtual void slide(const Rect& frame, PipChatSlide::Direction direction) = 0;
    virtual void tearDown() = 0;
    virtual QWidget* panelWidget() const = 0;
};

// The chat of one player window: whether it may be out, on which side and
// how wide, and its moves between shut, held behind the player until its page
// paints, out as a drawer, and parked unseen for the chat plugin; the handle
// bar that pulls it by hand, and the flip to comments when a broadcast ends.
// Everything on the GUI thread; every callback it hands out holds it weakly.
class PipChatDrawerController final {
public:
    using ChatFactory = std::function<std::unique_ptr<PipChatDrawerChat>()>;
    using BarFactory = std::function<std::unique_ptr<PipChatDrawerBar>()>;

    // Without factories the real chat windows (on the site's own pages) and handle bar are made.
    explicit PipChatDrawerController(ChatFactory makeChat = {}, BarFactory makeBar = {});
    ~PipChatDrawerController();
    PipChatDrawerController(const PipChatDrawerController&) = delete;
    PipChatDrawerController& operator=(const PipChatDrawerController&) = delete;

    // Real chat windows, each set up by `configure` (its site, its views) when made.
    static ChatFactory chatWindows(std::function<void(ChatWindow&)> configure = {});
    // The real handle bar, drawn in `palette`.
    static std::unique_ptr<PipChatDrawerBar> makeHandleBar(const ThemePalette& palette);

    // Set by the session right after it made the controller; it outlives the controller.
    void setHost(PipChatDrawerHost* host) { host_ = host; }

    PipChatDrawerChat* chat() const { return chat_.get(); }
    PipChatDrawerChat* chatClosing() const { return chatClosing_.get(); }
    PipChatDrawerChat* parkedChat() const { return parkedChat_.get(); }
    PipChatDrawerBar* chatBar() const { return chatBar_.get(); }
    PipChatDock::Side chatSide() const { return chatSide_; }
    double chatWidth() const { return chatWidth_; }
    // From the remembered preferences: absent or not finite gives the default.
    void setChatWidth(std::optional<double> width);
    bool draggingChat() const { return draggingChat_; }

    bool fits() const;
    // Why the chat cannot come out, as the handle bar and the chat button both say it.
    std::string unavailableHelp() const;
    PipChatDock::Side dockSide() const;
    double dockWidth() const;
    Rect dockedFrame() const;
    Rect hiddenFrame() const;
    Rect handleBarFrame(const std::optional<Rect>& chat) const;
    bool shouldPark(const PipChatDrawerChat& chat) const;

    void sync(bool force);
    void openDrawer();
    // The chat button and the handle bar's click.
    void toggle();
    void refreshHandleHelp();
    void reconsiderSide();
    void followWindow();
    void placeHandleBar();
    void broadcastEnded(const std::string& reason);
    void parkForPlugin();
    void releaseParked(const std::string& reason);
    void leaveColumn();
    // The window closes: every chat and the bar go.
    void tearDown();

    void dragBegan();
    void dragChanged(double dx);
    void dragEnded(double dx, double velocity);

    // ---- chat tap ----
    // Told every batch of messages that the chat tap reads in any of this
    // controller's chats (the shown one or the parked one); set by the session.
    std::function<void(const std::vector<ChatTap::Message>&)> onChatMessages;
    // ---- end chat tap ----

private:
    std::unique_ptr<PipChatDrawerChat> makeChatWindow();
    void buildPanel(PipChatDrawerChat& chat, const Rect& frame, PipChatDock::Mode mode);
    void slideOut(PipChatDrawerChat& chat);
    void markDrawerOut(const Rect& docked);
    // The held drawer's slide-out, holding the controller and the chat weakly.
    std::function<void()> heldSlideOut(PipChatDrawerChat& chat);
    void unpark(std::unique_ptr<PipChatDrawerChat> parked);
    void closeDrawer();
    void park(std::unique_ptr<PipChatDrawerChat> chat, const std::string& reason, const Rect& frame);
    void pullOpen();
    void retire(std::unique_ptr<PipChatDrawerChat> chat, const Rect& frame, bool afterDrag);
    void showBarOpen(bool open);
    Rect playerFrameOrDefault() const;
    PipChatDock::Mode windowMode() const;
    std::string videoIdOrDash() const;

    ChatFactory makeChat_;
    BarFactory makeBar_;
    PipChatDrawerHost* host_ = nullptr;
    std::unique_ptr<PipChatDrawerChat> chat_;
    std::unique_ptr<PipChatDrawerChat> chatClosing_;
    std::unique_ptr<PipChatDrawerChat> parkedChat_;
    std::unique_ptr<PipChatDrawerBar> chatBar_;
    PipChatDock::Side chatSide_ = PipChatDock::Side::right;
    double chatWidth_ = PipChatDock::defaultWidth;
    Rect dragTucked_;
    Rect dragDocked_;
    double dragTravel_ = 0;
    double dragBaseDelta_ = 0;
    bool draggingChat_ = false;
    bool openingByClick_ = false;
    // Callbacks hold the controller through this, weakly.
    std::shared_ptr<PipChatDrawerController*> self_ = std::make_shared<PipChatDrawerController*>(this);
};

}  // namespace telvane
