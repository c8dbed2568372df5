#pragma once

// UPower and power-profiles-daemon as a system bus offers them: one property
// each, readable with the standard properties interface, and its change
// announced with PropertiesChanged.

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace telvane::test {

class FakeUPower : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.UPower")
    Q_PROPERTY(bool OnBattery READ onBattery)

public:
    bool onBattery() const { return onBattery_; }
    void setOnBattery(QDBusConnection& bus, bool on);

private:
    bool onBattery_ = false;
};

class FakePowerProfiles : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.hadess.PowerProfiles")
    Q_PROPERTY(QString ActiveProfile READ activeProfile)

public:
    QString activeProfile() const { return profile_; }
    void setActiveProfile(QDBusConnection& bus, const QString& profile);

private:
    QString profile_ = QStringLiteral("balanced");
};

}  // namespace telvane::test
