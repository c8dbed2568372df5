#pragma once

#include <QHash>
#include <QPointer>

#include <cstdint>
#include <map>

#include "TelvaneCore/Player/PageMessageIntake.h"
#include "TelvaneUI/Web/Engine/QuietLogBudget.h"
#include "TelvaneUI/Web/WebEngineModule.h"
#include "TelvaneUI/Web/WebView.h"

class QTimer;
class QWebChannel;
class QWebEnginePage;
class QWebEngineView;
class QWidget;

namespace telvane {

class WebMessageBridge;

// The web view on QtWebEngine, in the shared profile. The window that shows
// it places `widget()`; the view deletes the widget when it goes itself. Once
// the widget or its renderer is gone, script calls answer `gone`.
class EngineWebView : public WebView {
    Q_OBJECT

public:
    explicit EngineWebView(QObject* parent = nullptr);
    ~EngineWebView() override;

    // A view with its widget, as the program's web views are made.
    static WebEngineModule::Made make();

    QWidget* widget() const;
    QWebEnginePage* page() const;

    void addUserScript(const WebUserScript& script) override;
    void removeAllUserScripts() override;
    QList<WebUserScript> userScripts() const override { return scripts_; }

    void addMessageHandler(const QString& name, MessageHandler handler) override;
    void removeMessageHandler(const QString& name) override;
    void setMessageOriginCheck(OriginCheck check) override { originCheck_ = std::move(check); }

    void setMessageLimits(const PageMessageLimits& limits) override;
    // What the current document posted past its limits, and what got through.
    const PageMessageIntake& messageIntake() const { return intake_; }
    void logForPage(std::string_view line, const LineWriter& write) override { pageLog_.offer(line, write); }
    // The time of the posts' arrival check and of the page's log budget.
    void setClock(std::function<Date()> clock);

    void setNavigationPolicy(NavigationPolicy policy) override { policy_ = std::move(policy); }

    void runScript(const QString& script, ScriptCompletion completion) override;

    void setMediaPlaysWithoutGesture(bool plays) override;
    void setScrollBarsShown(bool shown) override;
    void setCookie(const QNetworkCookie& cookie, const QUrl& origin, CookieCompletion completion) override;

    void setPageBackground(const QColor& colour) override;
    void setUserAgent(const QString& agent) override;
    void load(const QUrl& url) override;
    void loadRequest(const WebRequest& request) override;
    void loadHtml(const QString& html, const QUrl& baseUrl) override;
    void loadFile(const QUrl& file, const QString& readAccessFolder) override;
    void stop() override;
    void ping(std::function<void()> answered) override;
    bool endRenderer() override;
    QUrl url() const override;
    void readCookies(std::function<void(QList<QNetworkCookie>)> done) override;
    void deleteCookies(const QList<QNetworkCookie>& cookies, std::function<void()> done) override;

    // The origin of a page address as the message gate writes it.
    static QString originText(const QUrl& url);

private:
    class Page;
    class RequestRules;

    bool decide(const WebNavigationRequest& request) const;
    void receive(const QString& name, const QString& bodyJson, const QString& origin);
    void pageTallied(const PageMessageTally& tally);
    void logIntakeOnce();
    // A line of the page's console, warning or error, within the view's log budget.
    void pageSaid(const QString& message);
    void answer(std::uint64_t call, const WebScriptResult& result);
    void answerAllGone();
    void endWait();
    // Drops the document served for the last large text load.
    void releaseServed();

    QPointer<QWebEngineView> view_;
    QPointer<Page> page_;
    RequestRules* rules_ = nullptr;
    // The time-out of a request's load: set by loadRequest, armed when the
    // engine begins the load, restarted by progress; on expiry the load is
    // stopped and reported as timed out.
    QTimer* wait_ = nullptr;
    int waitMs_ = 0;
    bool timedOut_ = false;
    QWebChannel* channel_ = nullptr;
    WebMessageBridge* bridge_ = nullptr;
    QList<WebUserScript> scripts_;
    QStringList scriptNames_;  // the engine's names of `scripts_`, in order
    std::uint64_t nextScriptName_ = 0;
    QHash<QString, MessageHandler> handlers_;
    OriginCheck originCheck_;
    PageMessageIntake intake_;
    std::function<Date()> clock_ = [] { return Date::now(); };
    // The page's console lines, and what its posts bring about, in the log,
    // whatever document it shows.
    QuietLogBudget pageLog_;
    NavigationPolicy policy_;
    std::map<std::uint64_t, ScriptCompletion> pendingCalls_;
    std::uint64_t nextCall_ = 0;
    bool rendererGone_ = false;
    // The address of the large text load shown; empty otherwise.
    QUrl served_;
};

}  // namespace telvane
