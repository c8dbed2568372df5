#pragma once

// A session bus of the test's own: a dbus-daemon on a socket in a
// temporary folder, stopped with the object. No service is activatable on it.

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include "PrivateBusConfig.h"

namespace telvane::test {

class PrivateSessionBus {
public:
    PrivateSessionBus() {
        const QString program = QStandardPaths::findExecutable("dbus-daemon");
        if (program.isEmpty()) {
            reason_ = "dbus-daemon is not installed (scripts/install-deps installs it)";
            return;
        }
        const QString config = folder_.filePath("bus.conf");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) {
            reason_ = "no bus configuration";
            return;
        }
        file.write(QByteArray::fromStdString(privateBusConfig(folder_.filePath("bus").toStdString())));
        file.close();
        daemon_.start(program, {"--config-file=" + config, "--nofork", "--nopidfile", "--print-address"});
        // The bus prints its address once it listens.
        if (!daemon_.waitForStarted(5000) || !daemon_.waitForReadyRead(5000)) {
            reason_ = "dbus-daemon did not start: " + QString::fromUtf8(daemon_.readAllStandardError());
            return;
        }
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        if (address_.isEmpty()) reason_ = "dbus-daemon gave no address";
    }

    ~PrivateSessionBus() {
        daemon_.terminate();
        if (!daemon_.waitForFinished(3000)) daemon_.kill();
    }

    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool ready() const { return reason_.isEmpty(); }
    const QString& reason() const { return reason_; }
    // The address a process of the test's connects to.
    const QString& address() const { return address_; }

    // A new connection to the bus under a name of its own.
    QDBusConnection connect(const QString& name) const { return QDBusConnection::connectToBus(address_, name); }

private:
    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
    QString reason_;
};

}  // namespace telvane::test
