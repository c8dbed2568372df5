// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

#include "TelvaneUI/Onboarding/LogoutWaiter.h"
#include "TelvaneUI/Onboarding/YouTubeSignInWindow.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

// The stored page data of the origin the sign-out page ended on: its local
// and session storage, databases, caches and service workers. The engine
// offers no per-site removal, so the page clears its own.
const QString& pageDataClearing() {
    static const QString script = QStringLiteral(
        "try { localStorage.clear(); } catch (e) {}\n"
        "try { sessionStorage.clear(); } catch (e) {}\n"
        "try { if (indexedDB.databases) indexedDB.databases().then(function (all) { all.forEach(function (d) { "
        "indexedDB.deleteDatabase(d.name); }); }, function () {}); } catch (e) {}\n"
        "try { caches.keys().then(function (keys) { keys.forEach(function (k) { caches.delete(k); }); }, "
        "function () {}); } catch (e) {}\n"
        "try { navigator.serviceWorker.getRegistrations().then(function (all) { all.forEach(function (r) { "
        "r.unregister(); }); }, function () {}); } catch (e) {}\n"
        "null;");
    return script;
}

}  // namespace

void YouTubeSignInWindow::signOut() {
    if (!environment_.makeView && WebEngineModule::deferUntilChecked(this, [this] { signOut(); })) return;
    if (onConsentCleared) onConsentCleared();
    WebEngineModule::Made made = makeView();
    if (!made.view) {
        TelLog::player().error("sign-out: no web view could be made");
        return;
    }
    // Never placed in a window; it goes on a later turn, never inside its own signals.
    std::shared_ptr<WebView> scratch(made.view.release(), [](WebView* view) { view->deleteLater(); });
    QPointer<YouTubeSignInWindow> self(this);
    auto waiter = std::make_shared<LogoutWaiter>([self, scratch] {
        if (self) self->clearAfterSignOut(scratch);
    });
    waiter->watch(*scratch, environment_.site);
    signOutScratch_ = scratch;
    signOutWaiter_ = waiter;
    WebRequest request;
    request.url = QUrl(toQString(environment_.site.signOutURL()));
    request.timeoutSeconds = requestTimeoutSeconds;
    scratch->loadRequest(request);
    // Holds the waiter, so it fires even after a later sign-out replaced it.
    QTimer::singleShot(environment_.signOutFallbackMs, QCoreApplication::instance(), [waiter] { waiter->fire(); });
}

void YouTubeSignInWindow::finishSignOut() {
    if (!signOutWaiter_ || signOutWaiter_->fired()) return;
    TelLog::player().notice("sign-out: clearing now, without waiting for the site's page");
    if (signOutScratch_) signOutScratch_->stop();
    signOutWaiter_->fire();
}

void YouTubeSignInWindow::clearAfterSignOut(const std::shared_ptr<WebView>& scratch) {
    QPointer<YouTubeSignInWindow> self(this);
    const SignInSite site = environment_.site;
    scratch->readCookies([self, scratch, site](const QList<QNetworkCookie>& cookies) {
        QList<QNetworkCookie> doomed;
        for (const QNetworkCookie& cookie : cookies) {
            if (site.signOutClears(toStdString(cookie.domain()), toStdString(QString::fromLatin1(cookie.name()))))
                doomed.append(cookie);
        }
        scratch->deleteCookies(doomed, [self, scratch, site] {
            // Only a page of the site or the provider has its data cleared.
            if (site.ownsDomain(toStdString(scratch->url().host()))) {
                scratch->runScript(pageDataClearing(), [self, scratch](const WebScriptResult&) {
                    if (self) self->reportAfterSignOut(scratch);
                });
                return;
            }
            if (self) self->reportAfterSignOut(scratch);
        });
    });
}

void YouTubeSignInWindow::reportAfterSignOut(const std::shared_ptr<WebView>& scratch) {
    signOutScratch_.reset();
    signOutWaiter_.reset();
    QPointer<YouTubeSignInWindow> self(this);
    scratch->readCookies([self](const QList<QNetworkCookie>& cookies) {
        if (!self) return;
        self->checkSession(cookies, [self](bool signedIn) {
            if (self && self->onStateChange) self->onStateChange(signedIn);
        });
    });
}

}  // namespace telvane
