#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

class QWebEngineProfile;

namespace telvane {

// Serves the documents a view was given as text but that are too large for
// the engine's in-memory load (its address of the whole text as a data URL
// has a 2 MB limit). Each document lives at an address of its own with an
// unguessable name, only while its view shows it; the page keeps its own
// content security policy like any other.
class WebDocumentScheme final : public QWebEngineUrlSchemeHandler {
    Q_OBJECT

public:
    static constexpr const char* scheme = "telvane-doc";

    // Before the engine starts (before the first profile is made).
    static void registerScheme();
    // The handler of the profile, made on first use.
    static WebDocumentScheme& install(QWebEngineProfile* profile);
    static WebDocumentScheme* installed();

    // Whether a text load of this document must go through an address.
    static bool tooLargeForText(const QByteArray& utf8);

    // The address a document is served at from now on.
    QUrl add(QByteArray document);
    void remove(const QUrl& address);
    bool serves(const QUrl& address) const { return documents_.contains(keyOf(address)); }

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    static QString keyOf(const QUrl& address);

    QHash<QString, QByteArray> documents_;
};

}  // namespace telvane
