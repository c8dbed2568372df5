// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Player/PipSession.h"

#include <QNetworkCookie>

#include <memory>

#include "TelvaneCore/Player/LocalCopies.h"
#include "TelvaneCore/Player/LocalPlaybackStaging.h"
#include "TelvaneCore/Player/PlaybackFailureClassifier.h"
#include "TelvaneCore/Player/PlayerPageLoader.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Web/WebConsent.h"
#include "TelvaneUI/Windows/FadeCover.h"

namespace telvane {

namespace {

// A renderer that dies again before its reload revealed anything shows the failure.
constexpr int rendererReloadLimit = 1;

}  // namespace

// Builds the window once; a second call returns at once. Child windows are built before the
// overlays, chrome, arrows and picker that rely on them. The web view is wired only when one was
// made. Without a view, noView_ keeps the reason, or engineFailed when none was given, and later
// calls to load() return early.
void PipSession::buildWindow() {
    if (window_) return;
    window_ = new PlayerWindow(setup_.aspect);
    window_->applyPinned(state_.pinned());
    QPointer<PipSession> self(this);
    // The window may outlive the session, so the guard drops the desktop's close once the session
    // is gone.
    window_->onClosedByDesktop = [self] {
        if (self) self->close(false, PipClose::Reason::windowClosed);
    };
    buildChildWindows();
    PlayerWebView made = takeOrMakeWebView();
    web_ = std::move(made.view);
    if (!web_) noView_ = made.failure.value_or(PlaybackFailure::engineFailed);
    // Each built window takes the shared counter plus one (last 4 gives 5). loadPlayerPage uses
    // this number to match pending consent loads to this view.
    viewNumber_ = ++shared_.lastViewNumber;
    window_->setWebWidget(made.widget);
    buildOverlays();
    buildVolumeOsd();
    buildChrome();
    buildArrows();
    buildStreamPicker();
    watchWindowForDecode();
    watchWindowForFullScreen();
    if (web_) wireWebView();
}

// Adapts the view's script runner to the bridge's evaluator. A value result completes with the
// value. A script error completes with CallFailure{false, message}. A destroyed view, or a result
// of kind gone, completes with CallFailure{true, {}}, so each call completes once.
PipBridge::Evaluator PipSession::scriptEvaluator(WebView& web) {
    return [view = QPointer<WebView>(&web)](const std::string& script, PipBridge::Completion done) {
        // A view destroyed before the call still completes the caller, with the gone failure,
        // instead of leaving it waiting.
        if (!view) return done(std::unexpected(PipBridge::CallFailure{true, {}}));
        view->runScript(toQString(script), [done = std::move(done)](const WebScriptResult& result) {
            switch (result.kind) {
                case WebScriptResult::Kind::value: return done(result.value);
                case WebScriptResult::Kind::error:
                    return done(std::unexpected(PipBridge::CallFailure{false, toStdString(result.error)}));
                case WebScriptResult::Kind::gone: return done(std::unexpected(PipBridge::CallFailure{true, {}}));
            }
        });
    };
}

// Runs once per view, from buildWindow. Navigation requests go through allowsNavigation, and the
// bridge evaluates scripts through this view.
void PipSession::wireWebView() {
    web_->setMediaPlaysWithoutGesture(true);
    web_->setScrollBarsShown(false);
    web_->setMessageLimits(PageMessageLimits::playerPage());
    web_->setNavigationPolicy([this](const WebNavigationRequest& request) { return allowsNavigation(request); });
    bridge_.attach(scriptEvaluator(*web_));
    connect(web_.get(), &WebView::urlChanged, this, [this](const QUrl& url) {
        // Empty, about: and data: URLs, such as a blank or inline document, do not count as a
        // commit. committed_ is cleared by load() and tells navigationFinished whether a failure
        // came before any commit.
        if (!url.isEmpty() && url.scheme() != u"about" && url.scheme() != u"data") {
            committed_ = true;
            opening_.markStage(PipOpenTrace::Stage::commit);
        }
    });
    // A new document while a hop was pending: the page loaded instead of switching.
    connect(web_.get(), &WebView::loadStarted, this, [this] { hopBecameFullLoad(); });
    connect(web_.get(), &WebView::loadFinished, this, &PipSession::navigationFinished);
    connect(web_.get(), &WebView::renderProcessGone, this, &PipSession::rendererGone);
}

// Starts a page for videoId. Without a view, or once torn, nothing happens. Otherwise it clears
// the hung mark and the per-page state, covers the video, and then stages the saved copy or loads
// the site's player page.
void PipSession::load(const std::string& videoId) {
    if (!web_ || torn()) return;
    hungEnd_ = HungEnd::none;
    loaded_ = true;
    committed_ = false;
    pageWatch_.loadStarted();
    // A load with no open trace yet, such as a renderer reload or a retry, is traced as a reload
    // that began now.
    if (!opening_.trace()) markOpenRequested(PipOpenTrace(PipOpenTrace::Source::reload, scheduler_->now()));
    resetForLoad();
    attachEmbedHandler();
    if (window_) window_->cover().setOpacity(1.0);
    // Example: a saved copy whose path yields the id "abc" plays locally for load("abc"). For
    // load("xyz") the copy is dropped and the site page loads.
    if (const auto& local = state_.local(); local && LocalCopies::videoId(local->path) == videoId) {
        opening_.markStage(PipOpenTrace::Stage::load);
        localDocumentLoading(videoId);
        stageLocalPlayback(*local);
        return;
    }
    // Any other video plays from the site.
    state_.setLocal(std::nullopt);
    // The scripts go in before the page loads, so the boot script runs at the start of the new
    // document.
    installPlayerScripts();
    siteDocumentLoading(videoId);
    opening_.markStage(PipOpenTrace::Stage::load);
    loadPlayerPage(videoId);
}

// pageReady stays false until the new page's report sets it again through carryOut.
void PipSession::resetForLoad() {
    bridge_.pageReady = false;
    menuOpenedAt_.reset();
    opening_.cancelOpenWork();
    state_.setLike(PipLikeControl{});
    refreshLikeButton();
    resetLiveEdge();
    resume_.reset();
    connectivity_.resetStall();
    report_.stalled = false;
    report_.lastDropped.reset();
    report_.endTold = false;
    decodeLoadBegan();
}

// Removing the handler before adding it keeps one handler under the name across repeated loads.
// The guard ignores messages that arrive after the session is gone.
void PipSession::attachEmbedHandler() {
    const QString name = toQString(PlayerPageScript::messageHandlerName);
    web_->removeMessageHandler(name);
    web_->addMessageHandler(name, [self = QPointer<PipSession>(this)](const WebMessage& message) {
        if (self) self->receive(message);
    });
}

void PipSession::installPlayerScripts() {
    installScriptSet(PlayerPageLoader::scriptSet(governor_.decode.forcedH264, governor_.decode.rejectsWaived));
}

// The page's reported hardware wins over the platform's when known. When the view already holds
// this boot and page script pair, per isInstalled, nothing is touched. Otherwise all user scripts
// are replaced: the boot script at document start, the page script at document end.
void PipSession::installScriptSet(PlayerPageLoader::ScriptSet set) {
    const auto hardware = pageHardware_.value_or(shared_.platformHardware);
    const auto boot = PlayerPageLoader::bootArguments(set, shared_.hardwareDecodeOnly, hardware);
    const std::string bootScript = shared_.scripts->playerPageBootScript(boot.codecs, boot.patterns, boot.locked);
    const std::string& pageScript = shared_.scripts->playerPageScript();
    std::vector<std::string> installed;
    for (const auto& script : web_->userScripts()) installed.push_back(toStdString(script.source));
    if (PlayerPageLoader::isInstalled(installed, bootScript, pageScript)) return;
    web_->removeAllUserScripts();
    web_->addUserScript({toQString(bootScript), WebScriptTime::documentStart});
    web_->addUserScript({toQString(pageScript), WebScriptTime::documentEnd});
}

// Takes a load number for this view first. With no page request for the id, nothing loads. Once
// consent is set, the page loads at once. Otherwise each consent cookie is stored first, and only
// the last callback can start the load. Example: 3 cookies count down 3→2→1→0, and only the third
// callback goes on.
void PipSession::loadPlayerPage(const std::string& videoId) {
    const std::int64_t number = shared_.loads.next(viewNumber_);
    const auto request = shared_.site.pageRequest(videoId);
    if (!request) return;
    const QUrl url(toQString(request->url));
    if (shared_.loads.consentSet()) return web_->load(url);
    // The consent cookies go in before the first page of the process loads.
    const auto cookies = shared_.site.consentCookies();
    auto waiting = std::make_shared<std::size_t>(cookies.size());
    QPointer<PipSession> self(this);
    const QUrl origin(toQString(shared_.site.webOrigin() + "/"));
    for (const auto& cookie : cookies) {
        web_->setCookie(WebConsent::networkCookie(cookie), origin, [self, waiting, number, url](bool stored) {
            if (!stored) TelLog::player().error("consent cookie refused by the web store");
            // A refused cookie still counts down, so one refusal does not stall the load.
            if (--*waiting > 0) return;
            if (!self) return;
            const bool viewExists = self->web_ != nullptr;
            // consentCompleted gets the view number, whether the view still exists and the load
            // number taken at the start, and decides whether this load still goes ahead.
            if (self->shared_.loads.consentCompleted(self->viewNumber_, viewExists, number)) self->web_->load(url);
        });
    }
}

// Silences the page through the bridge before stopping and replacing the document, then marks the
// page not ready for the blank document.
void PipSession::blankPage() {
    pageWatch_.stop();
    bridge_.muteAndPause();
    bridge_.stopAudio();
    if (web_) {
        web_->stop();
        web_->loadHtml(toQString(PlayerPageLoader::blankPageHTML), QUrl());
    }
    bridge_.pageReady = false;
    documentBlanked();
}

// Refuses every new window. For other requests, a main-frame request's document URL is its own
// URL, and a subframe's is the view's current URL when it has one. With a saved copy, the staged
// page's path goes to the site's rule as well.
bool PipSession::allowsNavigation(const WebNavigationRequest& request) const {
    // No page opens a window of its own.
    if (request.type == WebNavigationType::newWindow) {
        TelLog::player().info("nav: {} refused a window for {}", report_.videoId,
                              toStdString(request.url.toString(QUrl::FullyEncoded)));
        return false;
    }
    PlayerNavigationPolicy::PlayerNavigation navigation;
    navigation.url = toStdString(request.url.toString(QUrl::FullyEncoded));
    const QUrl current = web_ ? web_->url() : QUrl();
    if (request.mainFrame) {
        navigation.mainDocumentURL = navigation.url;
    } else if (!current.isEmpty()) {
        navigation.mainDocumentURL = toStdString(current.toString(QUrl::FullyEncoded));
    }
    navigation.isMainFrame = request.mainFrame;
    // A saved copy's window loads its staged page and nothing else.
    std::optional<std::string> localPage;
    if (const auto& local = state_.local()) {
        localPage =
            (LocalPlaybackStaging::stagingFolder(local->downloadsFolder) / PlayerPageScript::localPlayerPageName)
                .string();
    }
    const bool allowed = shared_.site.allowsNavigation(navigation, localPage);
    if (!allowed) TelLog::player().info("nav: {} refused {}", report_.videoId, *navigation.url);
    return allowed;
}

// Does nothing once torn. On success it marks the finish stage and tells the page watch the page
// arrived. On failure it logs the error, noting whether it came before any commit, and shows a
// failure when the classifier names one.
void PipSession::navigationFinished(bool succeeded, const WebLoadError& error) {
    if (torn()) return;
    if (succeeded) {
        opening_.markStage(PipOpenTrace::Stage::finish);
        opening_.pageLoaded();
        pageWatch_.pageArrived();
        return;
    }
    // A stopped load is the page moving on: the load that follows keeps its time-out.
    if (!error.stopped && error.code != WebLoadError::abortedCode) pageWatch_.loadFailed();
    TelLog::network().notice(
        "{}", PlayerPageLoader::navigationFailureLine(report_.videoId, !committed_,
                                                      std::to_string(static_cast<int>(error.domain)), error.code));
    // The load of a page the watch ended as hung ends with its renderer: its card says why.
    if (hungEnd_ == HungEnd::keepCard) return;
    if (const auto failure = PlaybackFailureClassifier::classify(error)) showFailure(*failure);
}

// Does nothing once torn. The page watch's hung mark decides first. Otherwise, with a limit of 1,
// the first loss reloads (rendererReloads_ 0→1) and the next shows the decoder failure.
void PipSession::rendererGone() {
    if (torn()) return;
    bridge_.pageReady = false;
    pageWatch_.stop();
    // The page watch ended a hung page: it reloads, or its card stays (and
    // so does the mark, until the next load).
    switch (hungEnd_) {
        // load() clears hungEnd_, so the reload starts without the mark.
        case HungEnd::reload: return load(report_.videoId);
        case HungEnd::keepCard: return;
        case HungEnd::none: break;
    }
    if (rendererReloads_ < rendererReloadLimit) {
        ++rendererReloads_;
        TelLog::player().notice("renderer gone for {} \u2014 reloading", report_.videoId);
        load(report_.videoId);
        return;
    }
    TelLog::player().notice("renderer gone again for {} \u2014 showing the failure", report_.videoId);
    showFailure(PlaybackFailure::decoder);
}

}  // namespace telvane
