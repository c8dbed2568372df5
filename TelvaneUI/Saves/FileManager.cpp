/*
 * Reaches the desktop's file manager over the session D-Bus and falls back to QDesktopServices
 * when the call fails. showItem returns at once; the reply is handled later on the event loop.
 */
#include "TelvaneUI/Saves/FileManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

constexpr int showItemsTimeoutMs = 3000;

}  // namespace

void FileManager::showItem(const std::string& path) {
    const QString item = toQString(path);
    auto show = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of file URIs and a startup id, which is left empty here.
    show << QStringList{QUrl::fromLocalFile(item).toString()} << QString();
    // After 3 seconds without an answer the call fails, and the folder is opened instead.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(show, showItemsTimeoutMs));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [item](QDBusPendingCallWatcher* call) {
        // The watcher is deleted once the reply or the error has arrived.
        call->deleteLater();
        if (call->isError()) QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(item).absolutePath()));
    });
}

void FileManager::openFolder(const std::string& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(toQString(path)));
}

}  // namespace telvane
