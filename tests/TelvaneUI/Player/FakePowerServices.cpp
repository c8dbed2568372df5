/*
 * Implements the fake power services' setters: each stores its new value and then broadcasts
 * PropertiesChanged on the given connection, as a real service would.
 */
#include "FakePowerServices.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace telvane::test {

namespace {

// Sends the three arguments PropertiesChanged carries: the interface name, a map holding the one
// changed property, and an empty list of invalidated properties.
void announce(QDBusConnection& bus, const QString& path, const QString& interface, const QString& name,
              const QVariant& value) {
    QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << interface << QVariantMap{{name, value}} << QStringList();
    bus.send(signal);
}

}  // namespace

void FakeUPower::setOnBattery(QDBusConnection& bus, bool on) {
    // Stores the value before announcing it, so a client that reads the property back on the
    // signal sees the new value.
    onBattery_ = on;
    announce(bus, QStringLiteral("/org/freedesktop/UPower"), QStringLiteral("org.freedesktop.UPower"),
             QStringLiteral("OnBattery"), on);
}

void FakePowerProfiles::setActiveProfile(QDBusConnection& bus, const QString& profile) {
    profile_ = profile;
    announce(bus, QStringLiteral("/net/hadess/PowerProfiles"), QStringLiteral("net.hadess.PowerProfiles"),
             QStringLiteral("ActiveProfile"), profile);
}

}  // namespace telvane::test
