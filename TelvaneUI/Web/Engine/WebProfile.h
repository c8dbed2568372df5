#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>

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

    // Made on first use; lives as long as the application object.
    static WebProfile& shared();

    QWebEngineProfile* profile() const { return profile_; }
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

    QWebEngineProfile* profile_ = nullptr;
    // The blank page whose load connects the cookie store, until it is done.
    QPointer<QWebEnginePage> first_;
    QList<QNetworkCookie> cookies_;
    // The cookie store joins the network with the profile's first load and
    // announces nothing set before; cookies wait for that.
    bool storeConnected_ = false;
    QList<PendingCookie> waitingCookies_;
};

}  // namespace telvane
