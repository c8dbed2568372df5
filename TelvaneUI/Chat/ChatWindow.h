#pragma once

#include <QColor>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "TelvaneCore/Chat/ChatComments.h"
#include "TelvaneCore/Chat/ChatPaintHold.h"
#include "TelvaneCore/Chat/ChatPlacement.h"
#include "TelvaneCore/Chat/ChatTap.h"
#include "TelvaneCore/Chat/ChatView.h"
#include "TelvaneCore/Chat/ChatWatchdog.h"
#include "TelvaneCore/Chat/CommentsPageHTML.h"
#include "TelvaneCore/Model/Geometry.h"
#include "TelvaneCore/Model/PipChatDock.h"
#include "TelvaneCore/Model/PipChatSlide.h"
#include "TelvaneCore/Player/ChatHeartbeat.h"
#include "TelvaneCore/Player/ChatViewReport.h"
#include "TelvaneCore/Player/PipScheduler.h"
#include "TelvaneCore/Player/PlayerPageScript.h"
#include "TelvaneCore/Player/PlayerSite.h"
#include "TelvaneCore/Player/WindowGlide.h"
#include "TelvaneCore/Tray/ThemePalette.h"
#include "TelvaneUI/Web/WebEngineModule.h"
#include "TelvaneUI/Web/WebView.h"

class QPropertyAnimation;
class QVariantAnimation;
class QWidget;

namespace telvane {

enum class LogLevel;
class ChatColumnChrome;
class ChatPanel;
class FadeCover;
class GlideWindow;

// The chat beside a player: the site's live-chat page (or, in comments mode,
// a page of the video's comments) in a second web view, in a panel that
// stands beside the player, slides out from behind it, or waits behind it.
// Its drawer controller makes it, places and slides it, and tears it down.
// Frames are in the rules' space (y up). Main thread only.
//
// The page's messages reach it through the one handler "telCommentsNative";
// the handler holds it weakly (a QPointer), so a message that arrives after
// it is gone is dropped, and a message from a view it no longer shows is
// refused.
class ChatWindow final : public QObject {
    Q_OBJECT

public:
    // A web view and the widget that shows it (none for a fake view).
    using MadeView = WebEngineModule::Made;

    explicit ChatWindow(PipChatDock::Mode mode, QObject* parent = nullptr);
    ~ChatWindow() override;

    // The name the chat pages post their messages to.
    static constexpr const char* messageHandlerName = "telCommentsNative";
    // The panel's and its content's background.
    static const QColor charcoal;
    // What the web view shows under its pages.
    static const QColor underPage;
    // The page a torn-down web view is left on.
    static constexpr const char* blankPageHTML = "<html><body style=\"background:#171210\"></body></html>";

    // The viewer's chat view for every chat window, copied from the settings
    // whenever they are applied; the pages open in it.
    static inline ChatView preferredView = ChatView::live;
    // Told the view the viewer picks in a page.
    static inline std::function<void(ChatView)> onViewChosen;

    // A new web view configured for this chat, not kept: the caller hands it
    // to `attach`.
    MadeView makeWebView(Size size);
    // Sets the panel up, keeps it and the web view, and shows the panel
    // below `player` at `frame`.
    void attach(ChatPanel* panel, MadeView web, QWidget* player, const Rect& frame);
    // Replaces every user script of `view` by the set for `mode`.
    void installUserScripts(PipChatDock::Mode mode, WebView& view);
    // Shows the chat of a video, or its comments.
    void load(const std::string& videoId, PipChatDock::Mode mode);
    // Loads again, switching to `mode` first when one is given.
    void reload(const std::string& videoId, std::optional<PipChatDock::Mode> mode = std::nullopt);
    // Moves the panel to `frame` along the chat's curve; `then` runs when it
    // gets there (never for a glide a later slide cancelled).
    void slide(const Rect& frame, PipChatSlide::Direction direction, std::function<void()> then = {});
    // Puts the panel at `frame` at once.
    void place(const Rect& frame);
    void fadeInPaintedContent();
    void fadeContentOut();
    // Lights the panel's top edge and its shadow at the end of an opening slide.
    void bloom();
    // End the chat: the panel slides shut to `frame`, then goes, then `then` runs.
    void retractAfterDrag(const Rect& frame, std::function<void()> then = {});
    void slideShut(const Rect& frame, std::function<void()> then = {});
    // Releases everything, once.
    void tearDown();
    // The panel changed size.
    void windowDidResize();

    // Navigation and messages (ChatWindow+Navigation.cpp).
    // The policy of every navigation of the web view `view`.
    bool decidePolicy(const WebView* view, const WebNavigationRequest& request);
    void didFinish(const WebView* view);
    void didFail(const WebView* view, const WebLoadError& error);
    void webContentProcessDidTerminate(const WebView* view);
    // The script-message entry: every message of the handler, from `view`.
    void didReceive(const WebView* view, const WebMessage& message);
    // Opens a link of the chat page in the viewer's browser, when allowed.
    void openChatLink(const std::string& url);

    // Heartbeat (ChatWindow+Scripts.cpp).
    void logHeartbeat(const ChatHeartbeat& heartbeat);
    // A chat line that a post of the page brought about: held to the page's
    // log budget, so a page cannot fill the log by posting.
    void logForPage(LogLevel level, const std::string& line);

    // Theme (ChatWindow+Theme.cpp).
    // Follows the application's theme from now on, pushing each new palette
    // into the page (not the current one: the page starts with it).
    void followTheme();
    void applyTheme(const ThemePalette& palette);

    // View choice (ChatWindow+View.cpp).
    void handleViewReport(const ChatViewReport& report);
    void applyPreferredView();
    // A viewer's pick other than the preferred view: preferred from now on,
    // handed to `onViewChosen` once its picks have waited.
    void holdViewChoice(ChatView view);
    // Hands a pick still held to `onViewChosen` now.
    void storeViewChoice();
    // Hands the picks every chat still holds to `onViewChosen` now: the quit
    // does so before the settings' last write.
    static void storeHeldViewChoices();

    // The watchdog's entry points (ChatWindow+Watchdog.cpp).
    void armWatchdogTimer();
    void watchdogProcessDied();
    void feedWatchdog(const ChatHeartbeat& heartbeat);

    // ---- placement, chat tap, load retry and paint hold ----
    // Defined in ChatWindow+Placement.cpp and ChatWindow+Paint.cpp.
    // Parks a chat that is out: it slides shut behind the player to `frame`
    // and waits there unseen, loaded, for the chat plugin.
    void park(const Rect& frame);
    // A chat built for the plugin: parked at once, without motion.
    void markParked();
    // A parked chat belongs to the drawer again: visible, taking the mouse.
    void unpark();
    // The full-screen column at `frame`, standing above `player`.
    void placeAsColumn(QWidget* player, const Rect& frame);
    // Out of the column, back below `player` at `frame`: to the drawer, or
    // to parked when it came from there (then true). A chat that is no
    // column answers false and stays as it is.
    bool placeAsDrawer(QWidget* player, const Rect& frame);
    // The chat plugin wants the chat's text (never in comments mode).
    void setTapWanted(bool wanted);
    // A load finished: the retries start again.
    void resetFirstLoadRetry();
    // A load failed: tried again after 3, 6 and 12 s, then the watchdog's.
    void retryFirstLoad();
    // The paint hold: a new drawer waits behind the player until the page
    // has painted, at most 4 s.
    void holdForPaint();
    // The page painted, or counts as painted.
    void chatPainted();
    // The page finished loading: in comments mode that is the paint; a
    // live chat has landed, which counts as painted once the wait expired.
    void pageLanded();
    void paintBackstopFired();
    // A hand pull takes the held drawer: it will not slide out on its own.
    void takeHeldDrawer();
    void logSlideOut(std::string_view reason);
    // The content fades in after a late paint.
    void fadeContentIn();
    std::int64_t paintWaitMilliseconds() const;
    // Closing or tear-down: nothing slides or fades for the paint any more.
    void endPaintHold();

    // A pending piece of work that keeps its scheduler alive, so the window's
    // fields may go in any order.
    struct KeptWork {
        std::shared_ptr<PipScheduler> scheduler;
        PipWorkItem item;
        void arm(const std::shared_ptr<PipScheduler>& on, double seconds, std::function<void()> work) {
            item.cancel();
            scheduler = on;
            item.arm(*on, seconds, std::move(work));
        }
        void cancel() { item.cancel(); }
        bool pending() const { return item.pending(); }
    };

    ChatPlacement placement;
    ChatPaintHold paint;
    KeptWork paintBackstop;
    // ---- end placement and paint hold ----

    // The content's opacity as shown now (the cover over the web view is its inverse).
    double contentOpacity() const;
    double highlightOpacity() const;
    // The shown video for log lines: "-" when none.
    std::string shownId() const;
    // "liveChat" or "comments", as log lines name a mode.
    static std::string_view modeName(PipChatDock::Mode mode);

    // The panel and the web view it shows; set by `attach`, cleared by `tearDown`.
    QPointer<ChatPanel> panel;
    std::unique_ptr<WebView> web;
    QPointer<QWidget> webWidget;
    // The video id last given to `load`.
    std::optional<std::string> showing;
    // Where the slide under way is heading.
    std::optional<Rect> slidingTo;
    // The clock of every time stamp and the timers of the retries and the
    // paint backstop: the GUI thread's by default. Before the work it runs,
    // so that it outlives it.
    std::shared_ptr<PipScheduler> scheduler;
    // Retries of a failed load so far, and the pending one.
    std::int64_t reloadAttempt = 0;
    PipWorkItem retryWork;
    // The chat plugin wants the chat's text.
    bool tapWanted = false;
    // The one-point line along the panel's top edge that `bloom` lights.
    QPointer<QWidget> highlight;
    // The chat view whose script is installed; none in comments mode.
    std::optional<ChatView> installedView;
    // Keeps the theme subscription; a new one ends it.
    QMetaObject::Connection themeLink;
    // The panel's running glide.
    std::optional<WindowGlide::Ticket> glide;
    bool torn = false;
    // Set by the drawer controller.
    std::function<void(double width)> onWidthChanged;
    std::function<void()> onReplayLanding;
    // Opens an address in the viewer's browser.
    std::function<void(const std::string& url)> opener;
    // A click or key press less than a second ago.
    std::function<bool()> userJustActed;
    // Sets the consent cookies, then loads the request in the view (held
    // weakly: nothing happens when it is gone by then).
    std::function<void(WebView& view, const WebRequest& request)> loader;
    // What the chat shows; set before the web view is made, switched by `reload`.
    PipChatDock::Mode mode;
    // The site the pages come from (a loopback stand-in in tests).
    PlayerSite site;
    // The page scripts: the program's bundle by default.
    PlayerPageScript::Scripts* scripts = &PlayerPageScript::shared();
    // How web views are made: the engine's by default.
    std::function<MadeView()> makeView;
    // Whether slides happen at once (the desktop's wish by default).
    std::function<bool()> reducesMotion;

    // ---- the drawer's building of a chat (ChatWindow+Drawer.cpp) ----
    // A new chat's content stays hidden until it is faded in.
    void hideContent();
    // ---- end the drawer's building ----

    // ---- chat watchdog, chat tap and column header (ChatWindow+Watchdog.cpp, ChatWindow+Tap.cpp) ----
    // The silence timer's tick.
    void checkChatSilence();
    // Puts the watchdog's next small question to the page's renderer.
    void askRenderer();
    // The drawer came into sight; true when that started a reload.
    bool watchdogBecameVisible();
    // Logs and carries out one of the watchdog's remedies.
    void performWatchdog(ChatWatchdog::Action action, std::string_view reason, std::string_view detail);
    // A fresh web view in the old one's place, loading the shown chat again
    // in a renderer of its own (the old view's goes with it, and is ended
    // at once when it hangs); the panel, its cover and the player stay as they are.
    void rebuildWebView();
    // The panel is shown, not minimised and exposed on the screen.
    bool isDrawerVisible() const;
    // A tap batch goes to `onChatMessages` while the tap is wanted; false
    // when the message is no tap batch.
    bool routeTapMessage(const WebView* view, const WebMessage& message);
    // Runs a script in the chat page now; a failure is only logged.
    void runPageCall(const std::string& script);

    // Judges the page's heartbeats and silences for the window's whole life.
    ChatWatchdog watchdog;
    // The silence check, every 15 s from `attach` to `tearDown`.
    KeptWork watchdogTimer;
    // The viewer's picks wait here for `chatViewStoreSeconds`; the stored
    // view when the first came, to tell whether the last one changes it.
    KeptWork viewChoiceWork;
    std::optional<ChatView> viewBeforeChoice;
    // Told every non-empty batch of chat messages the tap reads while it is
    // wanted; set by the drawer controller, dropped by `tearDown`.
    std::function<void(const std::vector<ChatTap::Message>&)> onChatMessages;
    // The header and edge of the full-screen column.
    std::unique_ptr<ChatColumnChrome> columnChrome;
    // ---- end chat watchdog, chat tap and column header ----
    // ---- comments mode and the dark-drawer reload (ChatWindow+Comments.cpp) ----
    // A comments answer: the body, or the transport's account of its failure.
    using CommentsAnswer = std::expected<std::string, std::string>;
    // Sends a comments request and waits for its answer; runs off the GUI
    // thread, and gives up when `stop` is asked.
    using CommentsFetcher = std::function<CommentsAnswer(const InnertubeRequest& request, std::stop_token stop)>;

    // Shows a video's comments from the first page.
    void loadComments(const std::string& videoId);
    // The page asked for the next page.
    void loadMoreComments();
    void cancelComments();
    // Every message of the handler no other kind took: "comments:more" from
    // the comments page shown in `view`, or nothing.
    void handleCommentsMessage(const WebView* view, const WebMessage& message);
    // Watches the panel and the player window for changes of visibility.
    void observeVisibility(QWidget* player);
    void stopObservingVisibility();
    // A live chat that was out of sight for 30 s or more loads again when it
    // comes back into view.
    void checkDarkDrawer();
    // The document that `loadComments` and the rest put into the web view.
    CommentsPageHTML::Frame commentsFrame() const;
    // The SHA-256 policy source of the comments page's script.
    static const std::string& commentsScriptHash();
    // A new theme: the comments page shown follows its look.
    void restyleComments(const ThemePalette& palette);

    // The comments gathered for the video shown, and the guard of their answers.
    ChatComments comments;
    std::shared_ptr<const CommentsSource> commentsSource = std::make_shared<LiveCommentsSource>();
    // The site's client by default (the stand-in's for a stand-in site).
    CommentsFetcher fetcher;
    // Where fetches run: the shared pool by default.
    std::function<void(std::function<void()> work)> runOffThread;
    // When the drawer was first found out of sight.
    std::optional<Date> darkSince;
    // ---- end comments mode ----

private:
    void connectView(WebView& view);
    void disconnectView(WebView& view);
    void endAnimatorSlide(bool runCompletion);
    void slideByAnimator(const Rect& frame, PipChatSlide::Direction direction, std::function<void()> then);
    void shutAfter(const Rect& frame, std::function<void()> then, bool shadowOff);
    bool reduced() const;

    // The chats whose picks wait in `viewChoiceWork`.
    static inline std::set<ChatWindow*> holdingViewChoice_;

    QPointer<FadeCover> cover_;
    QPointer<QVariantAnimation> bloomAnimation_;
    QPointer<QPropertyAnimation> slideAnimation_;
    std::function<void()> slideAnimationDone_;
    std::shared_ptr<GlideWindow> surface_;
    // Raised by every content fade, so that a later fade replaces a delayed one.
    std::uint64_t contentFade_ = 0;

    // ---- comments mode ----
    void fetchComments(const InnertubeRequest& request, const std::string& videoId, std::int64_t generation, bool more);
    void commentsArrived(std::int64_t generation, const std::string& videoId, bool more,
                         const std::optional<CommentsPage>& page, const std::string& failure);
    void renderComments(const CommentsPage& page, const std::string& videoId, bool more);
    void showCommentsFailure(const std::string& description, const std::string& videoId);
    // Shows a document built for the theme's look now, and keeps how to build it again.
    void showCommentsDocument(std::function<std::string(const CommentsPageHTML::Frame&)> build);
    // Stops the running fetch: its answer is dropped.
    void dropCommentsFetch();
    std::optional<std::stop_source> commentsFetch_;
    std::function<std::string(const CommentsPageHTML::Frame&)> shownDocument_;
    CommentsPageHTML::Look shownLook_ = CommentsPageHTML::Look::dark;
    QPointer<QObject> visibilityWatch_;
    // ---- end comments mode ----
};

}  // namespace telvane
