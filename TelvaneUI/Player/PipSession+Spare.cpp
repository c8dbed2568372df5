// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Player/PipSession.h"

#include "TelvaneUI/Player/PipSpareWeb.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

PlayerWebView PipSession::takeOrMakeWebView() {
    std::optional<PlayerWebView> spare = shared_.spare ? shared_.spare->take() : std::nullopt;
    const std::int64_t sinceRequest = opening_.trace() ? opening_.trace()->elapsedMs(scheduler_->now()) : 0;
    TelLog::player().info("open: web spare={} {} +{}ms", spare ? 1 : 0, report_.videoId, sinceRequest);
    if (!spare) return shared_.makeWebView();
    // The spare carries only a sink under the page's handler name; the load attaches the session's own.
    spare->view->removeMessageHandler(toQString(PlayerPageScript::messageHandlerName));
    return std::move(*spare);
}

}  // namespace telvane
