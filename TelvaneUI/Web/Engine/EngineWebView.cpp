// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Web/Engine/EngineWebView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <signal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <utility>

#include "TelvaneCore/Support/FileIO.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Web/Engine/WebChannelLog.h"
#include "TelvaneUI/Web/Engine/WebDocumentScheme.h"
#include "TelvaneUI/Web/Engine/WebLoadErrors.h"
#include "TelvaneUI/Web/Engine/WebMessageBridge.h"
#include "TelvaneUI/Web/Engine/WebProfile.h"

namespace telvane {

namespace {

constexpr const char* scriptErrorKey = "__telvaneScriptError";
const QString handlersName = QStringLiteral("telvane-message-handlers");
const QString gateName = QStringLiteral("telvane-message-gate");

// The script's completion value passes through the try statement untouched;
// an exception becomes an object the answer is told apart by. No eval, so a
// page's content security policy cannot refuse the call.
QString guardedScript(const QString& script) {
    return QStringLiteral("try {\n") + script +
           QStringLiteral(
               "\n} catch (e) { ({%1: (function () { try { return String(e); } catch (_) { "
               "return 'exception'; } })()}) }")
               .arg(QString::fromLatin1(scriptErrorKey));
}

WebScriptResult scriptResult(const QVariant& answer) {
    WebScriptResult result;
    if (answer.typeId() == QMetaType::QVariantMap) {
        const QVariantMap map = answer.toMap();
        if (map.size() == 1 && map.contains(QString::fromLatin1(scriptErrorKey))) {
            result.kind = WebScriptResult::Kind::error;
            result.error = map.value(QString::fromLatin1(scriptErrorKey)).toString();
            return result;
        }
    }
    const QJsonDocument document(QJsonArray{QJsonValue::fromVariant(answer)});
    Json parsed = Json::parse(document.toJson(QJsonDocument::Compact).toStdString(), nullptr, false);
    if (parsed.is_array() && parsed.size() == 1) result.value = std::move(parsed[0]);
    return result;
}

WebScriptResult goneResult() {
    WebScriptResult result;
    result.kind = WebScriptResult::Kind::gone;
    return result;
}

constexpr std::array<std::pair<QWebEnginePage::NavigationType, WebNavigationType>, 7> navigationTypes{{
    {QWebEnginePage::NavigationTypeLinkClicked, WebNavigationType::link},
    {QWebEnginePage::NavigationTypeTyped, WebNavigationType::typed},
    {QWebEnginePage::NavigationTypeFormSubmitted, WebNavigationType::formSubmitted},
    {QWebEnginePage::NavigationTypeBackForward, WebNavigationType::backForward},
    {QWebEnginePage::NavigationTypeReload, WebNavigationType::reload},
    {QWebEnginePage::NavigationTypeRedirect, WebNavigationType::redirect},
    {QWebEnginePage::NavigationTypeOther, WebNavigationType::other},
}};

WebNavigationType navigationType(QWebEnginePage::NavigationType type) {
    for (const auto& [engine, ours] : navigationTypes) {
        if (engine == type) return ours;
    }
    return WebNavigationType::other;
}

QWebEngineScript::InjectionPoint injectionPoint(WebScriptTime time) {
    return time == WebScriptTime::documentStart ? QWebEngineScript::DocumentCreation : QWebEngineScript::DocumentReady;
}

QWebEngineScript mainFrameScript(const QString& name, const QString& source, WebScriptTime time, bool allFrames = false,
                                 quint32 world = QWebEngineScript::MainWorld) {
    QWebEngineScript script;
    script.setName(name);
    script.setSourceCode(source);
    script.setInjectionPoint(injectionPoint(time));
    script.setWorldId(world);
    script.setRunsOnSubFrames(allFrames);
    return script;
}

// The handlers' path, first in the collection: the gate in its own world,
// listening before the handlers in the page's world can hand it anything.
void insertMessageScripts(QWebEngineScriptCollection& collection, const PageMessageLimits& limits) {
    collection.insert(mainFrameScript(gateName, WebMessageBridge::gateSource(limits), WebScriptTime::documentStart,
                                      false, WebMessageBridge::world));
    collection.insert(mainFrameScript(handlersName, WebMessageBridge::handlersSource(), WebScriptTime::documentStart));
}

}  // namespace

// The engine's page with the view's navigation policy; it never opens a window.
class EngineWebView::Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile* profile, QObject* parent, EngineWebView* owner)
        : QWebEnginePage(profile, parent), owner_(owner) {}
    ~Page() override {
        // Calls still waiting are answered before the engine drops them.
        if (owner_) owner_->answerAllGone();
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        // A text load served at an address is still the text load the caller made.
        if (owner_ && isMainFrame && type != NavigationTypeLinkClicked && !owner_->served_.isEmpty() &&
            url == owner_->served_) {
            return true;
        }
        return !owner_ || owner_->decide({url, isMainFrame, navigationType(type)});
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    // Instead of the engine's own line for every message, the view's budget.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int,
                                  const QString&) override {
        if (owner_ && level != InfoMessageLevel) owner_->pageSaid(message);
    }

private:
    QPointer<EngineWebView> owner_;
};

// Refuses the page's requests for local files that are not files inside the
// folder granted by the last file load, both taken with their links and
// ".." resolved, so a link in the folder leads nowhere outside it (with no
// grant, no local file is read at all); gives every request of the page the
// view's user agent when it has one.
class EngineWebView::RequestRules : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void grant(const QString& folder) { folder_ = toStdString(folder); }
    void setAgent(const QString& agent) { agent_ = agent.toUtf8(); }
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (!agent_.isEmpty()) info.setHttpHeader(QByteArrayLiteral("User-Agent"), agent_);
        const QUrl& url = info.requestUrl();
        if (url.scheme() != u"file") return;
        const std::filesystem::path path = toStdString(url.toLocalFile());
        const auto file = resolvedInside(path, folder_);
        std::error_code ec;
        if (file && std::filesystem::is_regular_file(*file, ec)) return;
        TelLog::player().notice("web: refused a local file outside the granted folder: {}",
                                privateValue(path.string()));
        info.block(true);
    }

private:
    std::filesystem::path folder_;
    QByteArray agent_;
};

WebEngineModule::Made EngineWebView::make() {
    // Past the quit's release nothing may start the profile again.
    if (WebProfile::released()) return {};
    auto view = std::make_unique<EngineWebView>();
    QWidget* widget = view->widget();
    return {std::move(view), widget};
}

EngineWebView::EngineWebView(QObject* parent)
    : WebView(parent),
      pageLog_(
          [this](const std::string& line) {
              TelLog::network().notice("web: the page at {} said: {}",
                                       toStdString(page_ ? originText(page_->url()) : QString()), line);
          },
          this) {
    WebChannelLog::install();
    // The profile first: the engine starts with it, after the schemes are known.
    QWebEngineProfile* profile = WebProfile::shared().profile();
    view_ = new QWebEngineView;
    page_ = new Page(profile, view_, this);
    WebProfile::shared().pageMade(page_);
    rules_ = new RequestRules(this);
    page_->setUrlRequestInterceptor(rules_);
    wait_ = new QTimer(this);
    wait_->setSingleShot(true);
    connect(wait_, &QTimer::timeout, this, [this] {
        timedOut_ = true;
        if (page_) page_->triggerAction(QWebEnginePage::Stop);
    });
    connect(page_, &QWebEnginePage::loadProgress, this, [this] {
        if (wait_->isActive()) wait_->start();
    });
    view_->setPage(page_);

    bridge_ = new WebMessageBridge([this](const QString& name, const QString& bodyJson,
                                          const QString& origin) { receive(name, bodyJson, origin); },
                                   [this](const PageMessageTally& tally) { pageTallied(tally); }, this);
    channel_ = new QWebChannel(this);
    channel_->registerObject(QString::fromLatin1(WebMessageBridge::channelName), bridge_);
    // The transport lives only in the gate's world: page code never runs
    // where it can be reached.
    page_->setWebChannel(channel_, WebMessageBridge::world);
    insertMessageScripts(page_->scripts(), intake_.limits());

    connect(page_, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest& request) {
        // Asked for the record; the window is refused whatever the answer.
        decide({request.requestedUrl(), true, WebNavigationType::newWindow});
    });
    connect(page_, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
            rendererGone_ = false;
            intake_.documentChanged();
            // The wait starts with the load: a stop before the engine has
            // begun it (a slow start on a loaded machine) is lost without a
            // word, and a server that never answers would hold the load for good.
            if (waitMs_ > 0) wait_->start(waitMs_);
            emit loadStarted(info.url());
            return;
        }
        const bool timedOut = std::exchange(timedOut_, false);
        wait_->stop();
        waitMs_ = 0;
        if (timedOut && info.status() != QWebEngineLoadingInfo::LoadSucceededStatus) {
            WebLoadError error;
            error.domain = WebLoadError::Domain::connection;
            error.code = WebLoadError::timedOutCode;
            emit loadFinished(false, error);
            return;
        }
        emit loadFinished(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus, webLoadError(info));
    });
    connect(page_, &QWebEnginePage::urlChanged, this, &WebView::urlChanged);
    connect(page_, &QWebEnginePage::renderProcessTerminated, this, [this] {
        rendererGone_ = true;
        answerAllGone();
        emit renderProcessGone();
    });
}

EngineWebView::~EngineWebView() {
    // While the page is there to name: the budget's own end would write it without.
    pageLog_.writeCount();
    answerAllGone();
    releaseServed();
    delete view_.data();
}

QWidget* EngineWebView::widget() const { return view_.data(); }

QWebEnginePage* EngineWebView::page() const { return page_.data(); }

void EngineWebView::addUserScript(const WebUserScript& script) {
    scripts_.append(script);
    scriptNames_.append(QStringLiteral("telvane-user-%1").arg(++nextScriptName_));
    if (page_)
        page_->scripts().insert(mainFrameScript(scriptNames_.last(), script.source, script.time, script.allFrames));
}

void EngineWebView::removeAllUserScripts() {
    if (page_) {
        QWebEngineScriptCollection& collection = page_->scripts();
        for (const QString& name : std::as_const(scriptNames_)) {
            for (const QWebEngineScript& script : collection.find(name)) collection.remove(script);
        }
    }
    scripts_.clear();
    scriptNames_.clear();
}

void EngineWebView::addMessageHandler(const QString& name, MessageHandler handler) {
    handlers_.insert(name, std::move(handler));
}

void EngineWebView::removeMessageHandler(const QString& name) { handlers_.remove(name); }

void EngineWebView::setMessageLimits(const PageMessageLimits& limits) {
    if (limits == intake_.limits()) return;
    intake_.setLimits(limits);
    if (!page_) return;
    // The handlers' path goes first again, so the page's own scripts still find it in place.
    QWebEngineScriptCollection& collection = page_->scripts();
    const QList<QWebEngineScript> all = collection.toList();
    collection.clear();
    insertMessageScripts(collection, limits);
    for (const QWebEngineScript& script : all) {
        if (script.name() != handlersName && script.name() != gateName) collection.insert(script);
    }
}

void EngineWebView::setClock(std::function<Date()> clock) {
    clock_ = clock;
    pageLog_.setClock(std::move(clock));
}

void EngineWebView::runScript(const QString& script, ScriptCompletion completion) {
    if (!page_ || rendererGone_) {
        completion(goneResult());
        return;
    }
    const std::uint64_t call = ++nextCall_;
    pendingCalls_.emplace(call, std::move(completion));
    page_->runJavaScript(guardedScript(script), QWebEngineScript::MainWorld,
                         [self = QPointer<EngineWebView>(this), call](const QVariant& answer) {
                             if (self) self->answer(call, scriptResult(answer));
                         });
}

void EngineWebView::answer(std::uint64_t call, const WebScriptResult& result) {
    const auto it = pendingCalls_.find(call);
    if (it == pendingCalls_.end()) return;
    ScriptCompletion completion = std::move(it->second);
    pendingCalls_.erase(it);
    completion(result);
}

void EngineWebView::answerAllGone() {
    auto calls = std::exchange(pendingCalls_, {});
    for (auto& [call, completion] : calls) completion(goneResult());
}

void EngineWebView::setMediaPlaysWithoutGesture(bool plays) {
    if (page_) page_->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, !plays);
}

void EngineWebView::setScrollBarsShown(bool shown) {
    if (page_) page_->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, shown);
}

void EngineWebView::setCookie(const QNetworkCookie& cookie, const QUrl& origin, CookieCompletion completion) {
    WebProfile::shared().setCookie(cookie, origin, std::move(completion));
}

void EngineWebView::setPageBackground(const QColor& colour) {
    if (page_) page_->setBackgroundColor(colour);
}

void EngineWebView::setUserAgent(const QString& agent) { rules_->setAgent(agent); }

void EngineWebView::endWait() {
    wait_->stop();
    waitMs_ = 0;
    timedOut_ = false;
    releaseServed();
}

void EngineWebView::releaseServed() {
    if (served_.isEmpty()) return;
    if (WebDocumentScheme* documents = WebDocumentScheme::installed()) documents->remove(served_);
    served_.clear();
}

void EngineWebView::load(const QUrl& url) {
    endWait();
    rules_->grant({});
    if (page_) page_->load(url);
}

void EngineWebView::loadRequest(const WebRequest& request) {
    endWait();
    rules_->grant({});
    if (!page_) return;
    QWebEngineHttpRequest http(request.url);
    for (const auto& [name, value] : request.headers) http.setHeader(name, value);
    if (request.timeoutSeconds > 0) waitMs_ = std::max(1, static_cast<int>(std::lround(request.timeoutSeconds * 1000)));
    page_->load(http);
}

void EngineWebView::loadHtml(const QString& html, const QUrl& baseUrl) {
    endWait();
    rules_->grant({});
    if (!page_) return;
    QByteArray utf8 = html.toUtf8();
    WebDocumentScheme* documents = WebDocumentScheme::installed();
    if (baseUrl.isEmpty() && documents && WebDocumentScheme::tooLargeForText(utf8)) {
        served_ = documents->add(std::move(utf8));
        page_->load(served_);
        return;
    }
    page_->setContent(utf8, QStringLiteral("text/html;charset=UTF-8"), baseUrl);
}

void EngineWebView::loadFile(const QUrl& file, const QString& readAccessFolder) {
    endWait();
    rules_->grant(readAccessFolder);
    if (page_) page_->load(file);
}

void EngineWebView::stop() {
    endWait();
    if (page_) page_->triggerAction(QWebEnginePage::Stop);
}

void EngineWebView::ping(std::function<void()> answered) {
    if (!page_ || rendererGone_) return;
    page_->runJavaScript(QStringLiteral("0"), QWebEngineScript::MainWorld,
                         [self = QPointer<EngineWebView>(this), answered = std::move(answered)](const QVariant&) {
                             if (self && !self->rendererGone_) answered();
                         });
}

bool EngineWebView::endRenderer() {
    const qint64 pid = page_ && !rendererGone_ ? page_->renderProcessPid() : 0;
    if (pid <= 0) return false;
    // A page whose renderer is stuck answers nothing, not even a stop: the
    // renderer goes, and the engine starts a fresh one for the next load.
    return ::kill(static_cast<pid_t>(pid), SIGKILL) == 0;
}

QUrl EngineWebView::url() const { return page_ ? page_->url() : QUrl(); }

void EngineWebView::readCookies(std::function<void(QList<QNetworkCookie>)> done) {
    WebProfile::shared().readCookies(std::move(done));
}

void EngineWebView::deleteCookies(const QList<QNetworkCookie>& cookies, std::function<void()> done) {
    WebProfile::shared().deleteCookies(cookies, std::move(done));
}

bool EngineWebView::decide(const WebNavigationRequest& request) const { return !policy_ || policy_(request); }

QString EngineWebView::originText(const QUrl& url) {
    QUrl origin = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    const int port = origin.port();
    if ((origin.scheme() == u"http" && port == 80) || (origin.scheme() == u"https" && port == 443)) origin.setPort(-1);
    return origin.scheme() + QStringLiteral("://") + origin.authority(QUrl::FullyEncoded);
}

void EngineWebView::receive(const QString& name, const QString& bodyJson, const QString& origin) {
    if (!page_) return;
    // Before anything is read: a post too large or past the rate goes unread.
    if (intake_.arrive(static_cast<std::size_t>(bodyJson.size()), clock_()) != PageMessageIntake::Verdict::take) {
        logIntakeOnce();
        return;
    }
    const auto handler = handlers_.constFind(name);
    if (handler == handlers_.constEnd()) return;
    // The gate's word is checked against what the engine knows: the main
    // frame's document, then the caller's rule.
    if (origin != originText(page_->url())) return;
    const QUrl originUrl(origin);
    if (originCheck_ && !originCheck_(originUrl)) return;
    Json body = Json::parse(toStdString(bodyJson), nullptr, false);
    if (!body.is_array() || body.size() != 1) return;
    // A copy: the handler may remove itself.
    const MessageHandler deliver = *handler;
    deliver({name, std::move(body[0]), originUrl});
}

void EngineWebView::pageTallied(const PageMessageTally& tally) {
    intake_.pageTallied(tally);
    logIntakeOnce();
}

void EngineWebView::pageSaid(const QString& message) {
    // Read no further than the budget cuts: a page's long lines cost nothing.
    pageLog_.offer(toStdString(message.left(static_cast<qsizetype>(pageLog_.limits().maxChars) * 2)));
}

void EngineWebView::logIntakeOnce() {
    if (!page_) return;
    if (const auto line = intake_.lineToLog(toStdString(originText(page_->url()))))
        TelLog::network().notice("{}", *line);
}

}  // namespace telvane
