#pragma once

#include <QList>
#include <QStringList>

#include <deque>
#include <memory>
#include <vector>

#include "TelvaneUI/Web/WebView.h"

namespace telvane {

// A web view without an engine, for tests of what sits above this layer: it
// records scripts, loads, cookies and calls; the test posts messages,
// finishes or fails loads and answers script calls.
class FakeWebView : public WebView {
public:
    struct Cookie {
        QNetworkCookie cookie;
        QUrl origin;
    };
    struct Call {
        QString script;
        ScriptCompletion completion;
    };

    using WebView::WebView;

    void addUserScript(const WebUserScript& script) override { scripts_.append(script); }
    void removeAllUserScripts() override { scripts_.clear(); }
    QList<WebUserScript> userScripts() const override { return scripts_; }

    void addMessageHandler(const QString& name, MessageHandler handler) override;
    void removeMessageHandler(const QString& name) override;
    void setMessageOriginCheck(OriginCheck check) override { originCheck_ = std::move(check); }
    void setMessageLimits(const PageMessageLimits& limits) override { messageLimits_ = limits; }
    // No budget: every line is written.
    void logForPage(std::string_view line, const LineWriter& write) override { write(std::string(line)); }
    void setNavigationPolicy(NavigationPolicy policy) override { policy_ = std::move(policy); }
    void runScript(const QString& script, ScriptCompletion completion) override;
    void setMediaPlaysWithoutGesture(bool plays) override { mediaPlaysWithoutGesture_ = plays; }
    void setScrollBarsShown(bool shown) override { scrollBarsShown_ = shown; }
    void setCookie(const QNetworkCookie& cookie, const QUrl& origin, CookieCompletion completion) override;
    void setPageBackground(const QColor& colour) override { pageBackground_ = colour; }
    void setUserAgent(const QString& agent) override { userAgent_ = agent; }
    void load(const QUrl& url) override;
    void loadRequest(const WebRequest& request) override;
    void loadHtml(const QString& html, const QUrl& baseUrl) override;
    void loadFile(const QUrl& file, const QString& readAccessFolder) override;
    void stop() override { ++stops_; }
    // A page that runs answers at once; one that hangs (`hang`) never does.
    void ping(std::function<void()> answered) override;
    // The renderer goes at once, as on the engine: a hung page runs again after it.
    bool endRenderer() override;
    QUrl url() const override { return url_; }
    // Both answer on a later turn of the event loop, from and to `jar`.
    void readCookies(std::function<void(QList<QNetworkCookie>)> done) override;
    void deleteCookies(const QList<QNetworkCookie>& cookies, std::function<void()> done) override;

    // The shared profile's cookie store as the cookie calls see it; views a
    // test makes may share one.
    std::shared_ptr<QList<QNetworkCookie>> jar = std::make_shared<QList<QNetworkCookie>>();

    // What the view was asked.
    const QList<QUrl>& loads() const { return loads_; }
    // The requests among them, as asked.
    const QList<WebRequest>& requests() const { return requests_; }
    const QString& userAgent() const { return userAgent_; }
    const QColor& pageBackground() const { return pageBackground_; }
    const QStringList& htmlLoads() const { return htmlLoads_; }
    // The read-access folder of the last load; empty after a load of any other kind.
    const QString& readAccessFolder() const { return readAccessFolder_; }
    const std::vector<Cookie>& cookies() const { return cookies_; }
    QStringList scriptsRun() const;
    QStringList handlerNames() const;
    bool mediaPlaysWithoutGesture() const { return mediaPlaysWithoutGesture_; }
    bool scrollBarsShown() const { return scrollBarsShown_; }
    int stops() const { return stops_; }
    int rendererEnds() const { return rendererEnds_; }
    const PageMessageLimits& messageLimits() const { return messageLimits_; }
    std::size_t pendingCalls() const { return calls_.size(); }
    std::size_t pendingCookies() const { return cookieCompletions_.size(); }

    // What the page does. A post passes the handler lookup and the origin
    // check as on the engine; false when it was dropped.
    bool post(const QString& handler, const Json& body, const QUrl& origin);
    // Answers the oldest script call still waiting; false when none waits.
    bool answerCall(const WebScriptResult& result);
    // Answers every waiting call with `gone`, as a page that went away.
    void dropPage();
    // Completes the oldest cookie still waiting.
    bool storeCookie(bool stored = true);
    // Asks the policy as the engine would; true when the navigation may go on.
    bool navigate(const WebNavigationRequest& request) const { return !policy_ || policy_(request); }
    void commit(const QUrl& url);
    void finish();
    void fail(const WebLoadError& error);
    // The renderer dies: waiting calls answer `gone`, then the view says so.
    void killRenderer();
    // The page hangs (an endless loop): it answers no question until its renderer goes.
    void hang() { hung_ = true; }
    bool hung() const { return hung_; }
    int pings() const { return pings_; }

private:
    QList<WebUserScript> scripts_;
    std::vector<std::pair<QString, MessageHandler>> handlers_;
    OriginCheck originCheck_;
    NavigationPolicy policy_;
    std::deque<Call> calls_;
    QStringList scriptsRun_;
    std::vector<Cookie> cookies_;
    std::deque<CookieCompletion> cookieCompletions_;
    QList<QUrl> loads_;
    QList<WebRequest> requests_;
    QString userAgent_;
    QColor pageBackground_;
    QStringList htmlLoads_;
    QString readAccessFolder_;
    QUrl url_;
    bool mediaPlaysWithoutGesture_ = false;
    bool scrollBarsShown_ = true;
    bool pageGone_ = false;
    int stops_ = 0;
    int rendererEnds_ = 0;
    int pings_ = 0;
    bool hung_ = false;
    PageMessageLimits messageLimits_;
};

}  // namespace telvane
