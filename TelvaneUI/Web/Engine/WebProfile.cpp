// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Web/Engine/WebProfile.h"

#include <QCoreApplication>
#include <QTimer>

#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <memory>
#include <utility>

#include "TelvaneCore/Site/WebCachePolicy.h"
#include "TelvaneCore/Store/TelvaneSupport.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Web/Engine/WebDocumentScheme.h"

namespace telvane {

namespace {

QString folderText(const fs::path& folder) { return QString::fromStdString(folder.string()); }

QString bareDomain(QString domain) {
    while (domain.startsWith(u'.')) domain.remove(0, 1);
    return domain.toLower();
}

bool sameCookie(const QNetworkCookie& a, const QNetworkCookie& b) {
    return a.name() == b.name() && a.domain() == b.domain() && a.path() == b.path();
}

WebProfile* madeProfile = nullptr;
bool profileReleased = false;

}  // namespace

WebProfile& WebProfile::shared() {
    // Owned by the application object; released at quit before the engine shuts down.
    static WebProfile* profile = [] {
        WebDocumentScheme::registerScheme();
        return madeProfile = new WebProfile(QCoreApplication::instance());
    }();
    return *profile;
}

bool WebProfile::released() { return profileReleased; }

void WebProfile::releaseAtQuit(std::function<void()> done) {
    if (madeProfile == nullptr || profileReleased) {
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(done));
        return;
    }
    WebProfile& shared = *madeProfile;
    if (shared.afterRelease_) {
        // Asked again while it waits: both go on once it is done.
        shared.afterRelease_ = [first = std::move(shared.afterRelease_), done = std::move(done)] {
            first();
            done();
        };
        return;
    }
    shared.afterRelease_ = std::move(done);
    // The blank page is the profile's own.
    delete shared.first_.data();
    shared.releaseWhenPagesGone();
}

void WebProfile::pageMade(QWebEnginePage* page) {
    ++openPages_;
    connect(page, &QObject::destroyed, this, [this] {
        --openPages_;
        // Not inside the page's own deletion.
        if (openPages_ == 0 && afterRelease_) QTimer::singleShot(0, this, &WebProfile::release);
    });
}

void WebProfile::releaseWhenPagesGone() {
    if (openPages_ == 0) {
        QTimer::singleShot(0, this, &WebProfile::release);
        return;
    }
    TelLog::player().info("quit: waiting for {} web pages to close", openPages_);
    QTimer::singleShot(pagesGoneDeadlineMilliseconds, this, [this] {
        if (!afterRelease_) return;
        // Taking the profile from under an open page would be worse: the
        // engine's clean-up at exit takes both down.
        TelLog::player().fault("quit: {} web pages still open after {} ms; the profile stays to the end", openPages_,
                               pagesGoneDeadlineMilliseconds);
        std::exchange(afterRelease_, nullptr)();
    });
}

void WebProfile::release() {
    if (!afterRelease_) return;
    profileReleased = true;
    delete profile_;
    profile_ = nullptr;
    TelLog::player().notice("quit: web profile released");
    // The engine takes the profile's storage down on its own turns of the loop.
    QTimer::singleShot(0, QCoreApplication::instance(), std::exchange(afterRelease_, nullptr));
}

WebProfile::WebProfile(QObject* parent)
    : QObject(parent), profile_(new QWebEngineProfile(QString::fromLatin1(storageName), this)) {
    profile_->setPersistentStoragePath(folderText(TelvaneSupport::webDataFolder()));
    profile_->setCachePath(folderText(TelvaneSupport::webCacheFolder()));
    profile_->setHttpCacheType(QWebEngineProfile::DiskHttpCache);
    WebDocumentScheme::install(profile_);
    QWebEngineCookieStore* store = profile_->cookieStore();
    connect(store, &QWebEngineCookieStore::cookieAdded, this, [this](const QNetworkCookie& cookie) {
        cookies_.removeIf([&](const QNetworkCookie& held) { return sameCookie(held, cookie); });
        cookies_.append(cookie);
        emit cookieAdded(cookie);
    });
    connect(store, &QWebEngineCookieStore::cookieRemoved, this, [this](const QNetworkCookie& cookie) {
        cookies_.removeIf([&](const QNetworkCookie& held) { return sameCookie(held, cookie); });
        emit cookieRemoved(cookie);
    });
    // The stored cookies arrive through cookieAdded, so the purge knows them.
    store->loadAllCookies();
    // A blank page's load connects the store; it goes once that is done.
    auto* first = new QWebEnginePage(profile_, this);
    first_ = first;
    pageMade(first);
    connect(first, &QWebEnginePage::loadFinished, this, [this, first] {
        first->deleteLater();
        storeConnected_ = true;
        for (PendingCookie& pending : std::exchange(waitingCookies_, {})) storeCookie(std::move(pending));
    });
    first->load(QUrl(QStringLiteral("about:blank")));
    // The engine's own clean-up at exit takes every profile before the
    // application's children go: a blank page still loading at a quit would
    // outlive its profile, and the engine's teardown then goes wrong.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { delete first_.data(); });
}

void WebProfile::setCookie(const QNetworkCookie& cookie, const QUrl& origin,
                           std::function<void(bool stored)> completion) {
    if (profile_ == nullptr || cookie.name().isEmpty() || !origin.isValid() || origin.host().isEmpty()) {
        QTimer::singleShot(0, this, [completion = std::move(completion)] { completion(false); });
        return;
    }
    PendingCookie pending{cookie, origin, std::move(completion)};
    if (storeConnected_)
        storeCookie(std::move(pending));
    else
        waitingCookies_.append(std::move(pending));
}

void WebProfile::storeCookie(PendingCookie pending) {
    const QNetworkCookie cookie = pending.cookie;
    const QString domain = bareDomain(cookie.domain().isEmpty() ? pending.origin.host() : cookie.domain());
    // The store confirms nothing itself: the cookie is stored when it comes
    // back through cookieAdded.
    auto waiting = std::make_shared<std::function<void(bool)>>(std::move(pending.completion));
    auto finish = [waiting](bool stored) {
        if (!*waiting) return;
        auto done = std::move(*waiting);
        *waiting = nullptr;
        done(stored);
    };
    auto added = std::make_shared<QMetaObject::Connection>();
    *added = connect(this, &WebProfile::cookieAdded, this, [=](const QNetworkCookie& stored) {
        if (stored.name() != cookie.name() || stored.value() != cookie.value() || bareDomain(stored.domain()) != domain)
            return;
        disconnect(*added);
        finish(true);
    });
    QTimer::singleShot(cookieDeadlineMilliseconds, this, [=] {
        disconnect(*added);
        finish(false);
    });
    profile_->cookieStore()->setCookie(cookie, pending.origin);
}

void WebProfile::readCookies(std::function<void(QList<QNetworkCookie>)> done) {
    QTimer::singleShot(0, this, [this, done = std::move(done)] { done(cookies_); });
}

WebProfile::~WebProfile() { delete first_.data(); }

void WebProfile::deleteCookies(const QList<QNetworkCookie>& cookies, std::function<void()> done) {
    struct Wait {
        QList<QNetworkCookie> left;
        std::function<void()> done;
        QMetaObject::Connection removed;
    };
    auto wait = std::make_shared<Wait>(Wait{cookies, std::move(done), {}});
    auto finish = [this, wait] {
        if (!wait->done) return;
        disconnect(wait->removed);
        std::exchange(wait->done, nullptr)();
    };
    if (cookies.isEmpty() || profile_ == nullptr) {
        QTimer::singleShot(0, this, finish);
        return;
    }
    wait->removed = connect(this, &WebProfile::cookieRemoved, this, [wait, finish](const QNetworkCookie& gone) {
        wait->left.removeIf([&](const QNetworkCookie& c) { return sameCookie(c, gone); });
        if (wait->left.isEmpty()) finish();
    });
    QTimer::singleShot(cookieDeadlineMilliseconds, this, finish);
    for (const QNetworkCookie& cookie : cookies) profile_->cookieStore()->deleteCookie(cookie);
}

void WebProfile::purge() {
    if (profile_ == nullptr) return;
    profile_->clearHttpCache();
    QWebEngineCookieStore* store = profile_->cookieStore();
    for (const QNetworkCookie& cookie : std::as_const(cookies_)) {
        if (WebCachePolicy::purgesRecord(toStdString(cookie.domain()))) store->deleteCookie(cookie);
    }
}

}  // namespace telvane
