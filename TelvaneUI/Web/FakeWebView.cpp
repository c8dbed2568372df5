/*
 * A test double for the web view, with no engine behind it. Loads, scripts, cookies and handlers
 * are recorded in lists. Script calls and cookie stores wait in first-in-first-out queues until
 * the test answers them with answerCall or storeCookie. dropPage and killRenderer mark the page
 * gone until the next load, and any script run while it is gone answers at once with `gone`. The
 * two cookie-store calls work on the shared `jar` and answer through a zero-delay timer, so they
 * always finish on a later turn.
 */
#include "TelvaneUI/Web/FakeWebView.h"

#include <algorithm>

#include <QTimer>

namespace telvane {

// Removing the old entry first keeps one handler per name; a replaced handler moves to the end of
// the list.
void FakeWebView::addMessageHandler(const QString& name, MessageHandler handler) {
    removeMessageHandler(name);
    handlers_.emplace_back(name, std::move(handler));
}

void FakeWebView::removeMessageHandler(const QString& name) {
    std::erase_if(handlers_, [&](const auto& entry) { return entry.first == name; });
}

QStringList FakeWebView::handlerNames() const {
    QStringList names;
    for (const auto& entry : handlers_) names.append(entry.first);
    return names;
}

// The script is recorded even when the page is gone; otherwise its completion waits in `calls_`
// until the test answers, oldest first.
void FakeWebView::runScript(const QString& script, ScriptCompletion completion) {
    scriptsRun_.append(script);
    if (pageGone_) {
        WebScriptResult gone;
        gone.kind = WebScriptResult::Kind::gone;
        completion(gone);
        return;
    }
    calls_.push_back({script, std::move(completion)});
}

QStringList FakeWebView::scriptsRun() const { return scriptsRun_; }

void FakeWebView::setCookie(const QNetworkCookie& cookie, const QUrl& origin, CookieCompletion completion) {
    cookies_.push_back({cookie, origin});
    cookieCompletions_.push_back(std::move(completion));
}

// The jar is read when the timer fires, not when this is called, so cookies added in between show
// up.
void FakeWebView::readCookies(std::function<void(QList<QNetworkCookie>)> done) {
    QTimer::singleShot(0, this, [jar = jar, done = std::move(done)] { done(*jar); });
}

// A cookie matches on name, domain and path only, so one held with a different value is still
// deleted.
void FakeWebView::deleteCookies(const QList<QNetworkCookie>& cookies, std::function<void()> done) {
    QTimer::singleShot(0, this, [jar = jar, cookies, done = std::move(done)] {
        jar->removeIf([&](const QNetworkCookie& held) {
            return std::any_of(cookies.begin(), cookies.end(), [&](const QNetworkCookie& gone) {
                return held.name() == gone.name() && held.domain() == gone.domain() && held.path() == gone.path();
            });
        });
        done();
    });
}

// `load` clears the folder, so it must be set after that call.
void FakeWebView::loadFile(const QUrl& file, const QString& readAccessFolder) {
    load(file);
    readAccessFolder_ = readAccessFolder;
}

void FakeWebView::load(const QUrl& url) {
    readAccessFolder_.clear();
    pageGone_ = false;
    loads_.append(url);
    emit loadStarted(url);
}

void FakeWebView::loadRequest(const WebRequest& request) {
    requests_.append(request);
    load(request.url);
}

// An HTML load is not added to `loads_`; it reports `baseUrl` as its start.
void FakeWebView::loadHtml(const QString& html, const QUrl& baseUrl) {
    readAccessFolder_.clear();
    pageGone_ = false;
    htmlLoads_.append(html);
    emit loadStarted(baseUrl);
}

// The handler is copied before it runs, so a handler that removes itself does not destroy the
// function it is running in.
bool FakeWebView::post(const QString& handler, const Json& body, const QUrl& origin) {
    const auto it = std::find_if(handlers_.begin(), handlers_.end(), [&](const auto& e) { return e.first == handler; });
    if (it == handlers_.end()) return false;
    if (originCheck_ && !originCheck_(origin)) return false;
    const MessageHandler deliver = it->second;
    deliver({handler, body, origin});
    return true;
}

// The call leaves the queue before its completion runs, so a completion that runs another script
// queues behind the remaining calls.
bool FakeWebView::answerCall(const WebScriptResult& result) {
    if (calls_.empty()) return false;
    Call call = std::move(calls_.front());
    calls_.pop_front();
    call.completion(result);
    return true;
}

// `pageGone_` is set first, so a completion that runs another script gets `gone` at once instead
// of queueing, and the loop ends.
void FakeWebView::dropPage() {
    pageGone_ = true;
    while (!calls_.empty()) {
        WebScriptResult gone;
        gone.kind = WebScriptResult::Kind::gone;
        answerCall(gone);
    }
}

bool FakeWebView::storeCookie(bool stored) {
    if (cookieCompletions_.empty()) return false;
    CookieCompletion completion = std::move(cookieCompletions_.front());
    cookieCompletions_.pop_front();
    completion(stored);
    return true;
}

void FakeWebView::commit(const QUrl& url) {
    url_ = url;
    emit urlChanged(url);
}

void FakeWebView::finish() { emit loadFinished(true, WebLoadError{}); }

void FakeWebView::fail(const WebLoadError& error) { emit loadFinished(false, error); }

void FakeWebView::killRenderer() {
    dropPage();
    emit renderProcessGone();
}

// Every ping is counted, answered or not.
void FakeWebView::ping(std::function<void()> answered) {
    ++pings_;
    if (!hung_ && !pageGone_ && answered) answered();
}

// Clearing `hung_` first means the page answers pings again after the next load.
bool FakeWebView::endRenderer() {
    ++rendererEnds_;
    hung_ = false;
    killRenderer();
    return true;
}

}  // namespace telvane
