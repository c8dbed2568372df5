#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

#include "TelvaneUI/Web/WebEngineModule.h"

class QWebEngineProfile;
class QWebEnginePage;

namespace telvane {

// The one persistent profile every web view shares, so the site's sign-in
// cookies that one view sets are the ones the others send. Cookies and site
// storage live in `TelvaneSupport::webDataFolder()`, the HTTP cache in
// `TelvaneSupport::webCacheFolder()`; both are read when the profile is first
// asked for.
class WebProfile : public QObject {
    Q_OBJECT

public:
    static constexpr const char* storageName = "Telvane";

    // Made on first use; lives as long as the application object, the
    // engine's profile it holds until the release at quit.
    static WebProfile& shared();
    // At quit, before the event loop ends: the profile goes once every page
    // made on it is gone, while the engine still runs to take its pages and
    // storage down, and `done` runs on a later turn. The engine's own
    // clean-up at exit then finds nothing of ours. When no view ever asked
    // for the profile, `done` just runs on the next turn.
    static void releaseAtQuit(std::function<void()> done);
    // Once released, no view can be made on it.
    static bool released();

    QWebEngineProfile* profile() const { return profile_; }
    // A page made on the profile: the release at quit waits for it to go.
    void pageMade(QWebEnginePage* page);
    // Every cookie the store holds, as it last told.
    QList<QNetworkCookie> cookies() const { return cookies_; }

    // Hands a cookie to the store as set by `origin`, then tells whether the
    // store took it (false for one it refused or never confirmed).
    void setCookie(const QNetworkCookie& cookie, const QUrl& origin, std::function<void(bool stored)> completion);

    // Every cookie the store holds, on a later turn of the event loop.
    void readCookies(std::function<void(QList<QNetworkCookie>)> done);
    // Deletes the cookies, then runs `done` once the store has announced
    // each removal, or after `cookieDeadlineMilliseconds` at the latest.
    void deleteCookies(const QList<QNetworkCookie>& cookies, std::function<void()> done);

    // At quit: empties the HTTP cache and deletes every cookie but the
    // site's own domain's, so the user stays signed in.
    void purge();

    // How long a cookie may take to be stored before it counts as refused.
    static constexpr int cookieDeadlineMilliseconds = 5000;
    // How long the release at quit waits for pages still open: a hang guard,
    // for a page nobody closed at quit.
    static constexpr int pagesGoneDeadlineMilliseconds = WebEngineModule::releaseWaitMs;

signals:
    void cookieAdded(const QNetworkCookie& cookie);
    void cookieRemoved(const QNetworkCookie& cookie);

private:
    struct PendingCookie {
        QNetworkCookie cookie;
        QUrl origin;
        std::function<void(bool)> completion;
    };

    explicit WebProfile(QObject* parent);
    ~WebProfile() override;
    void storeCookie(PendingCookie pending);
    void releaseWhenPagesGone();
    void release();

    QWebEngineProfile* profile_ = nullptr;
    // The blank page whose load connects the cookie store, until it is done.
    QPointer<QWebEnginePage> first_;
    QList<QNetworkCookie> cookies_;
    // The cookie store joins the network with the profile's first load and
    // announces nothing set before; cookies wait for that.
    bool storeConnected_ = false;
    QList<PendingCookie> waitingCookies_;
    // Every page made on the profile that is still open.
    int openPages_ = 0;
    // The release at quit's `done`, while it waits for the pages to go.
    std::function<void()> afterRelease_;
};

}  // namespace telvane
