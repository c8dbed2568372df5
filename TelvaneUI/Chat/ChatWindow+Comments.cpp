// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QEvent>
#include <QMetaObject>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cmath>

#include "TelvaneCore/Catalog/CatalogTransport.h"
#include "TelvaneUI/AppModel/ThemeCenter.h"
#include "TelvaneUI/Chat/ChatPanel.h"
#include "TelvaneUI/Chat/ChatWindow.h"
#include "TelvaneUI/Support/AudienceLoad.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

// The seconds a live chat must have stayed out of sight before checkDarkDrawer reloads it; a
// shorter dark spell only resets the timer.
constexpr double darkReloadSeconds = 30;

// Tells the chat window, after the event, that its panel or its player was
// shown, hidden, minimised, restored, covered or uncovered.
class ChatVisibilityWatch final : public QObject {
public:
    // The watch is parented to the chat and so deleted with it; its destructor removes the filter
    // from each watched object that still exists.
    ChatVisibilityWatch(ChatWindow* chat, const std::vector<QObject*>& watched) : QObject(chat), chat_(chat) {
        for (QObject* object : watched) watch(object);
    }
    ~ChatVisibilityWatch() override {
        for (const QPointer<QObject>& object : watched_) {
            if (object) object->removeEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        // A window shown for the first time has only now a platform window to watch.
        if (event->type() == QEvent::Show) {
            // Only top-level widgets have platform windows, and watch skips a handle it already
            // holds, so repeated Show events add no second filter.
            if (auto* widget = qobject_cast<QWidget*>(object); widget && widget->isWindow()) {
                watch(widget->windowHandle());
            }
        }
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::WindowStateChange:
            case QEvent::Expose:
                // Never inside the notification: the check may reload the page.
                QTimer::singleShot(0, chat_, [chat = chat_] {
                    // The chat is held through a QPointer, so a chat deleted before the queued
                    // call runs is skipped.
                    if (chat) chat->checkDarkDrawer();
                });
                break;
            default: break;
        }
        // No event is swallowed; the watch only observes.
        return QObject::eventFilter(object, event);
    }

private:
    void watch(QObject* object) {
        if (!object) return;
        // Each object is filtered once; an object already held is skipped.
        for (const QPointer<QObject>& held : watched_) {
            if (held == object) return;
        }
        object->installEventFilter(this);
        watched_.push_back(object);
    }

    QPointer<ChatWindow> chat_;
    std::vector<QPointer<QObject>> watched_;
};

// The site's client on the shared connection cache; the status and the size
// guard are the transport's.
ChatWindow::CommentsFetcher siteCommentsFetcher(const SiteOrigins& origins) {
    // The transport is built once per fetcher and kept in the lambda; a failed post becomes its
    // error's description as text.
    return [transport = CatalogTransport(origins)](const InnertubeRequest& request,
                                                   std::stop_token stop) -> ChatWindow::CommentsAnswer {
        auto answer = transport.postJSON(onTransportOrigin(transport, request.url), request.body, std::move(stop));
        if (!answer) return std::unexpected(describe(answer.error()));
        return std::move(*answer);
    };
}

}  // namespace

const std::string& ChatWindow::commentsScriptHash() {
    // Computed once, on the first call: the script's SHA-256, Base64-encoded and passed to
    // hashSource. Every later call returns the same string.
    static const std::string source = CommentsPageHTML::hashSource(
        QCryptographicHash::hash(QByteArray::fromStdString(CommentsPageHTML::script()), QCryptographicHash::Sha256)
            .toBase64()
            .toStdString());
    return source;
}

CommentsPageHTML::Frame ChatWindow::commentsFrame() const {
    // The look follows the theme's palette at call time, so each build uses the current theme.
    return {commentsScriptHash(), CommentsPageHTML::lookOf(ThemeCenter::shared().palette())};
}

void ChatWindow::showCommentsDocument(std::function<std::string(const CommentsPageHTML::Frame&)> build) {
    const CommentsPageHTML::Frame frame = commentsFrame();
    // The look is recorded so restyleComments can compare it with the look of the page now shown.
    shownLook_ = frame.look;
    if (web) web->loadHtml(toQString(build(frame)), QUrl());
    // The builder is kept rather than the HTML, so a theme change rebuilds the same content in the
    // new look; it is kept even when there is no web view.
    shownDocument_ = std::move(build);
}

void ChatWindow::restyleComments(const ThemePalette& palette) {
    // The page shown is built again in the new look; the same look keeps it.
    if (!shownDocument_ || shownLook_ == CommentsPageHTML::lookOf(palette)) return;
    // The builder is moved out here and stored back by showCommentsDocument.
    showCommentsDocument(std::move(shownDocument_));
}

void ChatWindow::loadComments(const std::string& videoId) {
    // begin returns a new generation; commentsArrived drops any reply that carries an older one.
    const std::int64_t generation = comments.begin(videoId);
    showCommentsDocument([videoId](const CommentsPageHTML::Frame& frame) {
        return CommentsPageHTML::document(videoId, CommentsPageHTML::loadingBody, frame);
    });
    std::optional<InnertubeRequest> request;
    // A request exists only when the source has an initial continuation for the video and can turn
    // it into a request; if either step fails, the noRequest failure page is shown.
    if (const auto token = commentsSource->initialContinuation(videoId)) request = commentsSource->request(*token);
    if (!request) {
        // Any fetch still running is stopped so it cannot post a reply over the failure page.
        dropCommentsFetch();
        showCommentsFailure(std::string(commentsFetchErrorName(CommentsFetchError::noRequest)), videoId);
        return;
    }
    fetchComments(*request, videoId, generation, false);
}

void ChatWindow::loadMoreComments() {
    // There is nothing to fetch without a loaded video and a further page.
    if (!comments.videoId() || !comments.continuation()) return;
    const std::string videoId = *comments.videoId();
    const auto request = commentsSource->request(*comments.continuation());
    if (!request) {
        showCommentsFailure(std::string(commentsFetchErrorName(CommentsFetchError::noRequest)), videoId);
        return;
    }
    // The current generation is reused, so a first load begun in the meantime makes this reply
    // stale.
    fetchComments(*request, videoId, comments.generation(), true);
}

void ChatWindow::fetchComments(const InnertubeRequest& request, const std::string& videoId, std::int64_t generation,
                               bool more) {
    TelLog::chat().notice("comments drawer: fetch begun for {}{}", videoId, more ? " (more)" : "");
    // Only one fetch runs at a time: the previous one is asked to stop before a new stop source
    // replaces it.
    dropCommentsFetch();
    commentsFetch_.emplace();
    const std::stop_token stop = commentsFetch_->get_token();
    // An injected fetcher is used when set; otherwise the site's transport is.
    CommentsFetcher fetch = fetcher ? fetcher : siteCommentsFetcher(site.origins());
    // The work runs off the main thread, so it takes copies of what it needs and holds the window
    // only through a QPointer, which is checked back on the main thread.
    auto work = [fetch = std::move(fetch), source = commentsSource, request, stop, self = QPointer<ChatWindow>(this),
                 videoId, generation, more] {
        const CommentsAnswer answer = fetch(request, stop);
        // The stop checks before and after parsing skip both parsing and delivery once
        // dropCommentsFetch has run.
        if (stop.stop_requested()) return;
        std::optional<CommentsPage> page;
        std::string failure;
        if (!answer) {
            failure = answer.error();
        } else if (ChatComments::oversized(*answer)) {
            failure = commentsFetchErrorName(CommentsFetchError::oversized);
        } else {
            page = source->parse(*answer);
            if (!page) failure = commentsFetchErrorName(CommentsFetchError::unparsable);
        }
        if (stop.stop_requested()) return;
        QCoreApplication* application = QCoreApplication::instance();
        if (!application) return;
        // The result is posted to the application object's thread and checked again there, because
        // the window may be gone or the fetch dropped by then.
        QMetaObject::invokeMethod(
            application,
            [self, stop, generation, videoId, more, page = std::move(page), failure = std::move(failure)] {
                if (self && !stop.stop_requested()) self->commentsArrived(generation, videoId, more, page, failure);
            },
            Qt::QueuedConnection);
    };
    // An injected runOffThread takes the work when set; otherwise Qt's global thread pool runs it.
    if (runOffThread) {
        runOffThread(std::move(work));
    } else {
        QThreadPool::globalInstance()->start(std::move(work));
    }
}

void ChatWindow::commentsArrived(std::int64_t generation, const std::string& videoId, bool more,
                                 const std::optional<CommentsPage>& page, const std::string& failure) {
    // Overtaken by a newer first load or a cancel.
    if (!comments.current(generation)) return;
    if (page) return renderComments(*page, videoId, more);
    showCommentsFailure(failure, videoId);
}

void ChatWindow::renderComments(const CommentsPage& page, const std::string& videoId, bool more) {
    // comments.received decides the list to show from the new page and whether it follows the last
    // one; the builder keeps that list by value, so a restyle rebuilds the same comments.
    const CommentsPage shown = comments.received(page, more);
    showCommentsDocument([shown, videoId](const CommentsPageHTML::Frame& frame) {
        return CommentsPageHTML::page(shown, videoId, frame);
    });
    TelLog::chat().notice("comments drawer: rendered {} comments for {}", shown.comments.size(), videoId);
}

void ChatWindow::showCommentsFailure(const std::string& description, const std::string& videoId) {
    showCommentsDocument([videoId](const CommentsPageHTML::Frame& frame) {
        return CommentsPageHTML::document(videoId, CommentsPageHTML::failureBody, frame);
    });
    TelLog::chat().error("comments drawer: fetch failed for {}: {}", videoId, description);
}

void ChatWindow::dropCommentsFetch() {
    // A std::stop_token keeps its shared state alive, so the worker still sees this stop request
    // after the source is reset.
    if (commentsFetch_) commentsFetch_->request_stop();
    commentsFetch_.reset();
}

void ChatWindow::cancelComments() {
    dropCommentsFetch();
    // Dropping the fetch stops the worker; cancelling the model also covers a reply that has
    // already been posted to the main thread.
    comments.cancel();
}

void ChatWindow::handleCommentsMessage(const WebView* view, const WebMessage& message) {
    // The layer lets main frames only post.
    if (mode != PipChatDock::Mode::comments || !view || view != web.get()) return;
    // Only the page's exact more message loads the next page; any other body is ignored.
    if (!message.body.is_string() || message.body.get<std::string>() != CommentsPageHTML::moreMessage) return;
    loadMoreComments();
}

void ChatWindow::observeVisibility(QWidget* player) {
    // Any earlier watch is removed first, and that also clears darkSince.
    stopObservingVisibility();
    if (!panel) return;
    std::vector<QObject*> watched;
    // The panel and the player are each watched as a widget and, once one exists, as a platform
    // window.
    for (QWidget* window : {static_cast<QWidget*>(panel.data()), player}) {
        if (!window) continue;
        watched.push_back(window);
        // Covering and uncovering reach the platform window only.
        if (QWindow* handle = window->windowHandle()) watched.push_back(handle);
    }
    // A window without a handle yet gains one at its first Show, and the watch adds it then.
    visibilityWatch_ = new ChatVisibilityWatch(this, watched);
}

void ChatWindow::stopObservingVisibility() {
    // Deleting the watch removes its filters; clearing darkSince makes a later watch start its
    // dark timer afresh.
    delete visibilityWatch_.data();
    visibilityWatch_ = nullptr;
    darkSince.reset();
}

void ChatWindow::checkDarkDrawer() {
    // A parked chat is out of sight on purpose.
    if (placement.isParked()) {
        darkSince.reset();
        return;
    }
    if (!isDrawerVisible()) {
        // The first check that finds the drawer hidden starts the dark timer; later hidden checks
        // keep that first start time.
        if (!darkSince && scheduler) darkSince = scheduler->now();
        return;
    }
    // When watchdogBecameVisible reports true, the dark spell ends with no reload.
    if (watchdogBecameVisible()) {
        darkSince.reset();
        return;
    }
    if (!darkSince || !scheduler) return;
    // Once the drawer is visible again, the spell is measured and cleared, so each spell is judged
    // only once. For example, hidden at 100 s and seen at 145 s gives 45 s, which is over 30, so a
    // live chat that is showing reloads; seen at 120 s gives 20 s, and nothing happens.
    const double dark = scheduler->now() - *darkSince;
    darkSince.reset();
    if (mode != PipChatDock::Mode::liveChat || dark < darkReloadSeconds || !showing) return;
    // A page navigated away from the chat is left alone.
    if (web && !web->url().isEmpty() && !web->url().path().startsWith(u"/live_chat")) return;
    // The logged duration is truncated to whole seconds.
    TelLog::chat().notice("chat drawer was dark for {}s — reloading {}", static_cast<long>(std::trunc(dark)), *showing);
    reload(*showing);
}

}  // namespace telvane
