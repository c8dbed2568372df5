/*
 * Runs a desktop-style notification server on a private session bus. When the bus is ready, a
 * worker thread starts and a Service object is moved onto it. The object is then registered, on a
 * connection of its own, under the router's object path and service name. The program reaches the
 * same bus through programBus(), a second named connection. Notify calls raise a counter that the
 * Service and this object share through a shared_ptr, and received() reads it. failure() reports
 * an unready bus or a failed registration.
 */
#include "BenchNotificationService.h"

#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMetaObject>
#include <QStringList>

#include "TelvaneUI/Alerts/NotificationRouter.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane::bench {

namespace {

// The destructor disconnects both connections by these names.
const QString serviceConnection = QStringLiteral("bench-notification-service");
const QString programConnection = QStringLiteral("bench-telvane-app");

// Answers the calls the router makes; signals are never sent (no user clicks).
class Service : public QDBusVirtualObject {
public:
    explicit Service(std::shared_ptr<std::atomic<int>> received) : received_(std::move(received)) {}

    // Introspection data is left empty.
    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString member = message.member();
        if (member == QLatin1String("Notify")) {
            ++*received_;
            // Notify's second argument is replaces_id. A nonzero value is answered back unchanged;
            // zero takes the next id from last_, so new banners get 1, 2, 3 and so on.
            const uint replaces = message.arguments().value(1).toUInt();
            connection.send(message.createReply(QVariant::fromValue(replaces != 0 ? replaces : ++last_)));
        } else if (member == QLatin1String("GetCapabilities")) {
            connection.send(message.createReply(QVariant(QStringList{"actions", "body", "body-markup"})));
        } else if (member == QLatin1String("CloseNotification")) {
            connection.send(message.createReply());
        } else {
            // For any other member, false leaves the message unhandled by this object.
            return false;
        }
        return true;
    }

private:
    std::shared_ptr<std::atomic<int>> received_;
    uint last_ = 0;
};

}  // namespace

BenchNotificationService::BenchNotificationService() {
    // With no bus nothing starts. failure() then returns the bus's reason, and the destructor only
    // quits a thread that never ran.
    if (!bus_.ready()) return;
    thread_.setObjectName("notification service");
    thread_.start();
    // Owned by nothing until the next two lines: it moves to the worker thread, and deleteLater
    // runs when that thread finishes.
    auto* service = new Service(received_);
    service->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, service, &QObject::deleteLater);
    QDBusConnection connection = bus_.connect(serviceConnection);
    // Set only when both the object and the service name are registered.
    registered_ = connection.registerVirtualObject(toQString(NotificationRouter::path), service) &&
                  connection.registerService(toQString(NotificationRouter::service));
}

BenchNotificationService::~BenchNotificationService() {
    if (bus_.ready()) {
        // Both connections are dropped before the service thread is stopped.
        QDBusConnection::disconnectFromBus(programConnection);
        QDBusConnection::disconnectFromBus(serviceConnection);
    }
    thread_.quit();
    thread_.wait();
}

std::optional<QString> BenchNotificationService::failure() const {
    if (!bus_.ready()) return bus_.reason();
    if (!registered_) return QStringLiteral("the notification service could not be registered on the bus");
    return std::nullopt;
}

QDBusConnection BenchNotificationService::programBus() const { return bus_.connect(programConnection); }

}  // namespace telvane::bench
