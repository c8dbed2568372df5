/*
 * Turns the site's consent cookies into Qt cookies and stores them all in the shared profile
 * through one view, reporting a single verdict.
 */
#include "TelvaneUI/Web/WebConsent.h"

#include <memory>

#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Web/WebView.h"

namespace telvane {

QNetworkCookie WebConsent::networkCookie(const PlayerPageLoader::ConsentCookie& cookie) {
    QNetworkCookie out(QByteArray::fromStdString(cookie.name), QByteArray::fromStdString(cookie.value));
    out.setDomain(toQString(cookie.domain));
    out.setPath(toQString(cookie.path));
    out.setSecure(cookie.secure);
    return out;
}

void WebConsent::store(WebView& view, const PlayerSite& site, std::function<void(bool stored)> done) {
    const auto cookies = site.consentCookies();
    // With no cookies, `done` runs at once, synchronously.
    if (cookies.empty()) return done(true);
    struct Wait {
        std::size_t left;
        bool stored = true;
        std::function<void(bool)> done;
    };
    // Each completion holds the shared count. For example, with three cookies where the second is
    // refused, `done(false)` runs after the third answer.
    auto wait = std::make_shared<Wait>(Wait{cookies.size(), true, std::move(done)});
    const QUrl origin(toQString(site.webOrigin() + "/"));
    for (const auto& cookie : cookies) {
        view.setCookie(networkCookie(cookie), origin, [wait](bool stored) {
            wait->stored = wait->stored && stored;
            if (--wait->left == 0) wait->done(wait->stored);
        });
    }
}

}  // namespace telvane
