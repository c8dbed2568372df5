/*
 * Implements a fake desktop notification service on a D-Bus connection. serveOn exports this
 * object under the standard name and path on a given connection and remembers the connection's
 * name, so that leave can undo both and close it; the destructor calls leave. Notify numbers
 * notifications and tracks which ones are open. CloseNotification and dismiss remove them and emit
 * NotificationClosed, and each call is recorded for tests to inspect.
 */
#include "FakeNotificationServer.h"

#include <QDBusMessage>

namespace telvane::test {

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");

}  // namespace

bool FakeNotificationServer::serveOn(const QDBusConnection& bus) {
    // Registration needs a non-const handle, so the const reference is copied into one on the same
    // connection.
    QDBusConnection connection = bus;
    // The name is kept so that leave can reach this connection again.
    busName_ = connection.name();
    return connection.registerObject(path, this, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
           connection.registerService(service);
}

void FakeNotificationServer::leave() {
    // The name is empty when the service never served or has already left, so a second leave, such
    // as the destructor's, does nothing.
    if (busName_.isEmpty()) return;
    QDBusConnection connection(busName_);
    connection.unregisterService(service);
    connection.unregisterObject(path);
    QDBusConnection::disconnectFromBus(busName_);
    busName_.clear();
}

QDBusPendingCall FakeNotificationServer::askAfterAll(const QDBusConnection& client) {
    QDBusConnection connection = client;
    // D-Bus delivers one connection's messages in order, so this reply comes only after every
    // Notify the client sent earlier.
    return connection.asyncCall(QDBusMessage::createMethodCall(service, path, service, "GetCapabilities"));
}

uint FakeNotificationServer::Notify(const QString& appName, uint replacesId, const QString& icon,
                                    const QString& summary, const QString& body, const QStringList& actions,
                                    const QVariantMap& hints, int timeout) {
    // An id that is no longer open is not reused: the notification is new.
    const uint id = replacesId != 0 && open.contains(replacesId) ? replacesId : ++last_;
    open.insert(id);
    received.push_back({id, replacesId, appName, icon, summary, body, actions, hints, timeout});
    return id;
}

void FakeNotificationServer::CloseNotification(uint id) {
    closeRequests.push_back(id);
    // Reason 3 is the standard's closed-by-call code, while dismiss sends 2 for closed by the
    // user; an id that is not open is logged but emits nothing.
    if (open.remove(id)) emit NotificationClosed(id, 3);
}

// Out-parameters become extra reply arguments, so the reply carries four values.
QString FakeNotificationServer::GetServerInformation(QString& vendor, QString& version, QString& specVersion) {
    vendor = "Telvane tests";
    version = "1";
    specVersion = "1.2";
    return "fake";
}

}  // namespace telvane::test
