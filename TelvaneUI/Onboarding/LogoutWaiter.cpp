// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Onboarding/LogoutWaiter.h"

#include <QPointer>
#include <QTimer>

#include <utility>

#include "TelvaneCore/Onboarding/SignInSite.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Web/WebView.h"

namespace telvane {

// The callback is run at most once, by fire.
LogoutWaiter::LogoutWaiter(std::function<void()> then, QObject* parent) : QObject(parent), then_(std::move(then)) {}

void LogoutWaiter::fire() {
    if (!then_) return;
    // std::exchange empties then_ before calling the old value, so any later fire, even one
    // reached from inside the callback, finds nothing and fired() is already true.
    std::exchange(then_, nullptr)();
}

void LogoutWaiter::watch(WebView& view, const SignInSite& site) {
    // The policy captures a QPointer rather than this, and checks it before posting, since the
    // view may ask after the waiter is gone.
    view.setNavigationPolicy([self = QPointer<LogoutWaiter>(this), site](const WebNavigationRequest& request) {
        // The sign-out page opens no window.
        if (request.type == WebNavigationType::newWindow) return false;
        const std::string url = toStdString(request.url.toString());
        // A valid address the site allows proceeds; anything else is logged with the address
        // wrapped in privateValue, refused, and ends the wait.
        if (request.url.isValid() && site.allowsFrame(url)) return true;
        const QString host = request.url.host();
        TelLog::player().notice("sign-out navigation blocked: {} {}",
                                host.isEmpty() ? std::string("?") : toStdString(host),
                                privateValue(url.empty() ? std::string("?") : url));
        // Not from inside the engine's question.
        if (self) {
            // The QPointer is checked again when the posted call runs.
            QTimer::singleShot(0, self.data(), [self] {
                if (self) self->fire();
            });
        }
        return false;
    });
    connect(&view, &WebView::loadFinished, this, [this] { fire(); });
}

}  // namespace telvane
