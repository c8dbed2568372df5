#pragma once

// A small notification service as a desktop would run one: it numbers the
// notifications, replaces one by its id while it is open, and reports
// clicks and closes as the service's signals.

#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <vector>

namespace telvane::test {

struct ReceivedNotification {
    uint id = 0;
    uint replacesId = 0;
    QString appName;
    QString icon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int timeout = 0;
};

class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    QStringList capabilities{"actions", "body", "body-markup"};
    std::vector<ReceivedNotification> received;
    std::vector<uint> closeRequests;
    QSet<uint> open;

    ~FakeNotificationServer() override { leave(); }

    // Takes the service's name and path on `bus`, a connection of its own.
    bool serveOn(const QDBusConnection& bus);
    // Gives them up and closes that connection.
    void leave();
    // A call the program's connection `client` sends after all it sent
    // before: once it is answered, every notification posted is in.
    static QDBusPendingCall askAfterAll(const QDBusConnection& client);

    // What the user does on the desktop.
    void click(uint id, const QString& action) { emit ActionInvoked(id, action); }
    void dismiss(uint id) {
        open.remove(id);
        emit NotificationClosed(id, 2);
    }

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int timeout);
    void CloseNotification(uint id);
    QStringList GetCapabilities() { return capabilities; }
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion);

signals:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);

private:
    uint last_ = 0;
    QString busName_;
};

}  // namespace telvane::test
