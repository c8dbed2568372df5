#pragma once

#include <QColor>
#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "TelvaneCore/Player/PageMessageIntake.h"
#include "TelvaneCore/Player/WebLoadError.h"
#include "TelvaneCore/Support/Json.h"

namespace telvane {

// When a user script runs: as the document is created, or once it is parsed.
enum class WebScriptTime { documentStart, documentEnd };

// A script the view injects into every main-frame document it loads, and
// into every frame's document too when `allFrames` is set.
struct WebUserScript {
    QString source;
    WebScriptTime time = WebScriptTime::documentStart;
    bool allFrames = false;
    bool operator==(const WebUserScript&) const = default;
};

// A page's `window.webkit.messageHandlers.<handler>.postMessage(body)`, after
// the view's origin checks. Only a main frame can post.
struct WebMessage {
    QString handler;
    Json body;    // as posted: text, number, boolean, null, object or array
    QUrl origin;  // scheme, host and port of the posting document
};

enum class WebNavigationType { link, typed, formSubmitted, backForward, reload, redirect, newWindow, other };

// One navigation the view is about to make. A request for a new window comes
// as a main-frame request of the type `newWindow`; no window is ever opened.
struct WebNavigationRequest {
    QUrl url;
    bool mainFrame = true;
    WebNavigationType type = WebNavigationType::other;
};

// A main-frame load with its own headers. `timeoutSeconds` is the longest
// wait for the first or the next bytes of the page; 0 leaves it to the engine.
struct WebRequest {
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    double timeoutSeconds = 0;
    bool operator==(const WebRequest&) const = default;
};

// The answer to a script run in the page.
struct WebScriptResult {
    enum class Kind {
        value,  // the script's completion value (null when it gave none)
        error,  // it threw; `error` holds the exception's text
        gone,   // the page went away before it could answer
    };
    Kind kind = Kind::value;
    Json value;
    QString error;
};

// What the application asks of a web view: user scripts, message handlers,
// script calls with completion, a navigation policy, loads and cookies. The
// engine's view is `EngineWebView`; tests above this layer use `FakeWebView`.
class WebView : public QObject {
    Q_OBJECT

public:
    using MessageHandler = std::function<void(const WebMessage&)>;
    using OriginCheck = std::function<bool(const QUrl& origin)>;
    using NavigationPolicy = std::function<bool(const WebNavigationRequest&)>;
    using ScriptCompletion = std::function<void(const WebScriptResult&)>;
    using CookieCompletion = std::function<void(bool stored)>;
    using LineWriter = std::function<void(const std::string& line)>;

    using QObject::QObject;

    // Scripts in the order added; documents loaded from now on run them.
    virtual void addUserScript(const WebUserScript& script) = 0;
    virtual void removeAllUserScripts() = 0;
    virtual QList<WebUserScript> userScripts() const = 0;

    // One handler a name; adding under a name that has one replaces it.
    virtual void addMessageHandler(const QString& name, MessageHandler handler) = 0;
    virtual void removeMessageHandler(const QString& name) = 0;
    // Posts from an origin this refuses are dropped (without it, any main frame's pass).
    virtual void setMessageOriginCheck(OriginCheck check) = 0;
    // How much a page may post, for documents loaded from now on: the page
    // is held to it before its posts leave it, and the view checks again.
    virtual void setMessageLimits(const PageMessageLimits& limits) = 0;
    // A log line that the page's posts brought about, held to the page's log
    // budget with its console lines: `write` writes it, cut to one short
    // line, while the budget lasts; past it, it is counted with them.
    virtual void logForPage(std::string_view line, const LineWriter& write) = 0;

    // Asked synchronously for every navigation; without one, every navigation proceeds.
    virtual void setNavigationPolicy(NavigationPolicy policy) = 0;

    // Runs a script in the page's main frame; the completion runs exactly once,
    // on the main thread (at once when the page is already gone).
    virtual void runScript(const QString& script, ScriptCompletion completion) = 0;

    // Media may start without a user's gesture (the player's views).
    virtual void setMediaPlaysWithoutGesture(bool plays) = 0;
    // A page larger than the view scrolls without bars (the player's views).
    virtual void setScrollBarsShown(bool shown) = 0;

    // Stores a cookie in the views' shared profile as set by `origin`; the
    // completion says whether the store took it.
    virtual void setCookie(const QNetworkCookie& cookie, const QUrl& origin, CookieCompletion completion) = 0;

    // What shows where a page paints nothing (before its first paint too).
    virtual void setPageBackground(const QColor& colour) = 0;
    // The user agent every request of this view presents; empty, the profile's.
    virtual void setUserAgent(const QString& agent) = 0;

    virtual void load(const QUrl& url) = 0;
    // A load that waits longer than the request's time-out ends as a failure
    // of the connection domain with `WebLoadError::timedOutCode`.
    virtual void loadRequest(const WebRequest& request) = 0;
    virtual void loadHtml(const QString& html, const QUrl& baseUrl) = 0;
    // Loads a local page that may read files inside `readAccessFolder` only,
    // until the next load.
    virtual void loadFile(const QUrl& file, const QString& readAccessFolder) = 0;
    virtual void stop() = 0;
    // Asks the page's renderer a question it answers at once while it runs:
    // `answered` runs on the answer, never while the page hangs nor once it is gone.
    virtual void ping(std::function<void()> answered) = 0;
    // Ends the page's renderer process at once, for a page that hangs (it
    // answers nothing, not even a stop): `renderProcessGone` follows, and the
    // next load starts a fresh renderer. False when the page has none.
    virtual bool endRenderer() = 0;
    virtual QUrl url() const = 0;

    // ---- The shared profile's cookie store (sign-in, sign-out) ----
    // Every cookie of the views' shared profile; answered on a later turn of
    // the event loop.
    virtual void readCookies(std::function<void(QList<QNetworkCookie>)> done) = 0;
    // Deletes the cookies from the shared profile; `done` runs once the store
    // has dropped each of them, or has stopped answering.
    virtual void deleteCookies(const QList<QNetworkCookie>& cookies, std::function<void()> done) = 0;

signals:
    // A main-frame load began.
    void loadStarted(const QUrl& url);
    // The document's address changed (a commit, a redirect, an in-page change).
    void urlChanged(const QUrl& url);
    // A main-frame load ended: `error.domain` is none on success.
    void loadFinished(bool succeeded, const telvane::WebLoadError& error);
    // The page's renderer process ended (crashed or killed); the page shows
    // nothing until the next load.
    void renderProcessGone();
};

}  // namespace telvane
