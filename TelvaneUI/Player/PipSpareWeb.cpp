// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Player/PipSpareWeb.h"

#include "TelvaneCore/Player/PipSpare.h"
#include "TelvaneCore/Player/PlayerPageScript.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

PipSpareWeb::PipSpareWeb(PlayerShared& shared, std::unique_ptr<PipScheduler> scheduler,
                         std::filesystem::path pressureFile)
    : shared_(shared),
      scheduler_(shared.schedulerOr(std::move(scheduler))),
      cycle_(*scheduler_, *this, std::move(pressureFile)) {}

PipSpareWeb::~PipSpareWeb() { cycle_.drop(); }

void PipSpareWeb::prepareSpare() {
    if (shared_.prepareWebViews) shared_.prepareWebViews();
}

bool PipSpareWeb::buildSpare() {
    if (!shared_.makeWebView) return false;
    PlayerWebView made = shared_.makeWebView();
    if (!made.view) {
        if (made.failure) TelLog::player().notice("open: no spare web view: {}", textOf(*made.failure));
        return false;
    }
    WebView& web = *made.view;
    // A player's view, carrying the page's handler name with a sink that
    // ignores every message, and no scripts: the window that takes it
    // installs its own.
    web.setMediaPlaysWithoutGesture(true);
    web.setScrollBarsShown(false);
    web.removeAllUserScripts();
    web.addMessageHandler(toQString(PlayerPageScript::messageHandlerName), [](const WebMessage&) {});
    if (made.widget) made.widget->resize(spareWidth, spareHeight);
    const std::string& origin = shared_.site.webOrigin();
    web.loadHtml(toQString(PipSpare::document(false, origin)), QUrl(toQString(PipSpare::baseURL(origin))));
    spare_ = std::move(made);
    return true;
}

void PipSpareWeb::warmSpare() {
    if (!spare_.view) return;
    const std::string& origin = shared_.site.webOrigin();
    spare_.view->loadHtml(toQString(PipSpare::document(true, origin)), QUrl(toQString(PipSpare::baseURL(origin))));
}

std::optional<PlayerWebView> PipSpareWeb::take() {
    if (!spare_.view || !cycle_.take()) return std::nullopt;
    PlayerWebView taken = std::exchange(spare_, {});
    taken.view->stop();
    return taken;
}

void PipSpareWeb::releaseSpare() {
    PlayerWebView gone = std::exchange(spare_, {});
    if (!gone.view) return;
    gone.view->stop();
    gone.view->setNavigationPolicy({});
    gone.view->removeMessageHandler(toQString(PlayerPageScript::messageHandlerName));
    // The view takes its widget with it; neither is in any window.
    gone = {};
    if (onReleased) onReleased();
}

}  // namespace telvane
