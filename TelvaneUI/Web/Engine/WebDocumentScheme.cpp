/*
 * Serves documents too large for a text load through a custom scheme, keeping them in memory until
 * removed. `registerScheme` must run before the engine starts, and `install` makes one handler per
 * process on the first profile. `add` stores a document under a fresh UUID host and returns its
 * address; `requestStarted` answers GET requests for that host with the bytes as HTML; `remove`
 * drops the document.
 */
#include "TelvaneUI/Web/Engine/WebDocumentScheme.h"

#include <QBuffer>
#include <QUuid>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace telvane {

namespace {

// The engine's longest address; a text load is sent as one data URL.
constexpr qsizetype longestAddress = 2 * 1024 * 1024;
// `sizeof` of the literal counts its terminating null, hence the minus one: the prefix is 29
// characters.
constexpr qsizetype dataPrefixLength = sizeof("data:text/html;charset=UTF-8,") - 1;
// Room for the engine's own rewriting of the address.
constexpr qsizetype addressMargin = 1024;

// One handler per process, held in a function-local static that `install` and `installed` share.
WebDocumentScheme*& installedHandler() {
    static WebDocumentScheme* handler = nullptr;
    return handler;
}

bool staysUnescaped(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

}  // namespace

void WebDocumentScheme::registerScheme() {
    // The static's initializer runs once, so repeated calls register the scheme only once.
    static const bool registered = [] {
        QWebEngineUrlScheme documents{QByteArray(scheme)};
        documents.setSyntax(QWebEngineUrlScheme::Syntax::Host);
        // Treated like https: the page's images from the site are no mixed content.
        documents.setFlags(QWebEngineUrlScheme::SecureScheme);
        QWebEngineUrlScheme::registerScheme(documents);
        return true;
    }();
    (void)registered;
}

WebDocumentScheme& WebDocumentScheme::install(QWebEngineProfile* profile) {
    WebDocumentScheme*& handler = installedHandler();
    // A later call with another profile returns the first handler without installing it on that
    // profile.
    if (!handler) {
        handler = new WebDocumentScheme(profile);
        profile->installUrlSchemeHandler(QByteArray(scheme), handler);
    }
    return *handler;
}

WebDocumentScheme* WebDocumentScheme::installed() { return installedHandler(); }

bool WebDocumentScheme::tooLargeForText(const QByteArray& utf8) {
    // The engine percent-escapes every byte but the unreserved ones.
    qsizetype length = dataPrefixLength;
    // For example, "a b" counts 1 + 3 + 1 = 5, plus the 29 of the prefix: 34, against the limit of
    // 2097152 − 1024 = 2096128.
    for (const char c : utf8) length += staysUnescaped(c) ? 1 : 3;
    return length > longestAddress - addressMargin;
}

QString WebDocumentScheme::keyOf(const QUrl& address) {
    // An address of another scheme gives an empty key, which `add` never stores.
    if (address.scheme() != QLatin1String(scheme)) return {};
    return address.host().toLower();
}

QUrl WebDocumentScheme::add(QByteArray document) {
    const QString key = QUuid::createUuid().toString(QUuid::Id128);
    documents_.insert(key, std::move(document));
    return QUrl(QStringLiteral("%1://%2/").arg(QLatin1String(scheme), key));
}

void WebDocumentScheme::remove(const QUrl& address) { documents_.remove(keyOf(address)); }

void WebDocumentScheme::requestStarted(QWebEngineUrlRequestJob* job) {
    const auto found = documents_.constFind(keyOf(job->requestUrl()));
    // An unknown key, or any method but GET, fails as not found.
    if (found == documents_.constEnd() || job->requestMethod() != QByteArrayLiteral("GET")) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The buffer is parented to the job and goes with it.
    auto* body = new QBuffer(job);
    body->setData(*found);
    body->open(QIODevice::ReadOnly);
    job->reply(QByteArrayLiteral("text/html;charset=utf-8"), body);
}

}  // namespace telvane
