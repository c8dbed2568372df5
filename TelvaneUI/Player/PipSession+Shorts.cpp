// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Player/PipSession.h"

#include "TelvaneCore/Player/ShortsPreload.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Web/WebView.h"

namespace telvane {

void PipSession::startShortsPreload() {
    if (setup_.aspect != PipAspect::vertical || torn() || !web_ || !window_) return;
    const auto& status = state_.status();
    if (!status) return dropShortsPreload();
    const auto next =
        ShortsPreload::nextToPreload(report_.videoId, status->pageableStreams(scheduler_->now()), report_.videoId);
    if (!next) return dropShortsPreload();
    if (preload_.videoId == next && preload_.web.view) return;
    dropShortsPreload();
    // The hidden page loads only once the consent cookies are in, which the visible page's first load sets.
    const auto request = shared_.site.pageRequest(*next);
    if (!request || !shared_.loads.consentSet() || !shared_.makeWebView) return;
    PlayerWebView made = shared_.makeWebView();
    if (!made.view) return;
    WebView& view = *made.view;
    // The visible page's scripts, posting to a handler that takes only "ready".
    for (const auto& script : web_->userScripts()) view.addUserScript(script);
    view.addMessageHandler(toQString(PlayerPageScript::messageHandlerName),
                           [self = QPointer<PipSession>(this), web = &view](const WebMessage& message) {
                               if (!self) return;
                               const auto report = self->shared_.site.receive(
                                   toStdString(message.handler), message.body,
                                   toStdString(message.origin.toString(QUrl::FullyEncoded)), false, false);
                               if (report && report->as<PipPageReport::Ready>()) self->preloadReady(web);
                           });
    // No sound before the swap: media waits for a gesture the hidden page never gets.
    view.setMediaPlaysWithoutGesture(false);
    view.setScrollBarsShown(false);
    view.setMessageLimits(PageMessageLimits::playerPage());
    view.setNavigationPolicy([this](const WebNavigationRequest& navigation) { return allowsNavigation(navigation); });
    if (made.widget) window_->setBackWidget(made.widget);
    preload_.bridge.attach(scriptEvaluator(view));
    preload_.bridge.pageReady = false;
    preload_.number = ++shared_.lastViewNumber;
    preload_.videoId = *next;
    preload_.web = std::move(made);
    // Kept from the first preload on: memory running short gives up whatever is loading then.
    if (!preloadPressure_) {
        preloadPressure_ = std::make_unique<MemoryPressureWatch>(*scheduler_, shared_.memoryPressureFile, [this](Date) {
            if (!preload_.videoId) return;
            TelLog::player().notice("shorts: preload of {} dropped under memory pressure", *preload_.videoId);
            dropShortsPreload();
        });
        preloadPressure_->start();
    }
    TelLog::player().info("shorts: preloading {} behind {}", *next, report_.videoId);
    shared_.loads.next(preload_.number);
    view.load(QUrl(toQString(request->url)));
}

void PipSession::preloadReady(const WebView* view) {
    if (torn() || !preload_.bridge.hasWebView() || preload_.web.view.get() != view) return;
    // The volume call waits for the ready mark.
    preload_.bridge.pageReady = true;
    preload_.bridge.setVolume(0);
    preload_.bridge.run(PipPageCall::pause());
}

void PipSession::refreshShortsPreload() {
    if (!preload_.videoId) return;
    const auto& status = state_.status();
    if (setup_.aspect == PipAspect::vertical && status) {
        const auto next =
            ShortsPreload::nextToPreload(report_.videoId, status->pageableStreams(scheduler_->now()), report_.videoId);
        if (next == preload_.videoId) return;
    }
    dropShortsPreload();
}

void PipSession::dropShortsPreload() {
    if (preload_.bridge.hasWebView()) {
        preload_.bridge.muteAndPause();
        preload_.bridge.stopAudio();
        preload_.bridge.detach();
    }
    if (auto view = std::move(preload_.web.view)) {
        view->removeMessageHandler(toQString(PlayerPageScript::messageHandlerName));
        view->stop();
        view->setNavigationPolicy({});
        shared_.loads.forget(preload_.number);
        if (window_ && window_->backWidget() == preload_.web.widget) window_->setBackWidget(nullptr);
        // Later: the drop may come from within one of its own calls.
        view.release()->deleteLater();
    }
    preload_ = ShortsPreloadSlot{};
}

bool PipSession::usePreloadedShort(const std::string& videoId) {
    if (setup_.aspect != PipAspect::vertical || !ShortsPreload::shouldUsePreloaded(videoId, preload_.videoId) ||
        !preload_.web.view || !web_ || !window_) {
        dropShortsPreload();
        return false;
    }
    bridge_.muteAndPause();
    bridge_.stopAudio();
    // The visible view leaves: nothing of it reaches the session any more.
    web_->stop();
    web_->removeMessageHandler(toQString(PlayerPageScript::messageHandlerName));
    web_->setNavigationPolicy({});
    web_->disconnect(this);
    shared_.loads.forget(viewNumber_);
    preload_.bridge.detach();
    ShortsPreloadSlot taken = std::exchange(preload_, ShortsPreloadSlot{});
    if (taken.web.widget) window_->setWebWidget(taken.web.widget);
    web_.release()->deleteLater();
    web_ = std::move(taken.web.view);
    viewNumber_ = taken.number;
    committed_ = true;
    watchWebInput();
    attachEmbedHandler();
    wireWebView();
    bridge_.pageReady = false;
    TelLog::player().notice("shorts: {} swapped in from the preload", videoId);
    siteDocumentLoading(videoId);
    resetForLoad();
    window_->cover().setOpacity(1.0);
    // The page said "ready" to the hidden handler; the window's reveal runs from it now.
    receive(WebMessage{toQString(PlayerPageScript::messageHandlerName), Json("ready"),
                       QUrl(toQString(shared_.site.webOrigin()))});
    if (torn()) return true;
    bridge_.run(PipPageCall::play());
    startShortsPreload();
    return true;
}

}  // namespace telvane
