/*
 * Keeps one DecodeSignals value made up of the thermal state and power-supply battery flag read
 * from files under the root, UPower's OnBattery and the active power profile over D-Bus, and a
 * one-off hardware-decode answer. Every source copies current_, changes its own fields and hands
 * the copy to set. set stores it and emits changed only when something differs. The constructor
 * reads the files once, starts the periodic check, and only with a connected bus watches the three
 * services for owner changes and property changes.
 */
#include "TelvaneUI/Player/DecodeSignalsSource.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QThread>

#include <array>
#include <memory>

#include "TelvaneUI/Support/QtText.h"

namespace telvane {

namespace {

constexpr auto propertiesInterface = "org.freedesktop.DBus.Properties";

struct Service {
    const char* name;
    const char* path;
    const char* interface;
};

// UPower, then power-profiles-daemon under its old name and its new one.
constexpr std::array<Service, 3> powerServices{{
    {"org.freedesktop.UPower", "/org/freedesktop/UPower", "org.freedesktop.UPower"},
    {"net.hadess.PowerProfiles", "/net/hadess/PowerProfiles", "net.hadess.PowerProfiles"},
    {"org.freedesktop.UPower.PowerProfiles", "/org/freedesktop/UPower/PowerProfiles",
     "org.freedesktop.UPower.PowerProfiles"},
}};

bool isUPower(const QString& interface) { return interface == QLatin1String(powerServices[0].interface); }

}  // namespace

DecodeSignalsSource::Sources DecodeSignalsSource::machine() {
    Sources sources;
    const QDBusConnection bus = QDBusConnection::systemBus();
    // A bus that is not connected is left out entirely, so the constructor skips all D-Bus work.
    if (bus.isConnected()) sources.bus = bus;
    sources.hardware = [] { return HardwareDecodeSupport::shared().answer(); };
    return sources;
}

DecodeSignalsSource::DecodeSignalsSource(Sources sources, QObject* parent)
    : QObject(parent), sources_(std::move(sources)) {
    if (sources_.hardware) askHardware();
    // The files are read synchronously here, so current() holds thermal and battery values before
    // the first changed signal.
    current_.thermal = DecodeSignalFiles::thermalState(sources_.root);
    current_.powerSupplyOnBattery = DecodeSignalFiles::onBattery(sources_.root);
    files_.setInterval(fileCheckMs);
    connect(&files_, &QTimer::timeout, this, &DecodeSignalsSource::refresh);
    files_.start();
    // Without a connected bus, services_ stays null and watch, ask and forget are never reached.
    if (!sources_.bus || !sources_.bus->isConnected()) return;
    services_ = new QDBusServiceWatcher(this);
    services_->setConnection(*sources_.bus);
    services_->setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    // Watching owner changes lets a daemon that starts later, or restarts, be asked again.
    for (const auto& service : powerServices) watch(service.name, service.path, service.interface);
    connect(services_, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString& name, const QString&, const QString& owner) {
                for (const auto& service : powerServices) {
                    if (name != QLatin1String(service.name)) continue;
                    // A service that left says nothing any more; one that came is asked.
                    if (owner.isEmpty())
                        forget(service.interface);
                    else
                        ask(service.name, service.path, service.interface);
                }
            });
}

void DecodeSignalsSource::askHardware() {
    // Loading the libraries and opening a device can take a while: not on the GUI thread.
    auto answer = std::make_shared<HardwareDecodeSupport::Answer>();
    // The answer lives in a shared object. The worker writes it while running, and the handler for
    // finished reads it on this object's thread after the run has ended.
    QThread* probe = QThread::create([ask = sources_.hardware, answer] { *answer = ask(); });
    connect(probe, &QThread::finished, this, [this, answer] {
        // The copy is taken from current_ when the probe finishes, so file or bus changes made in
        // the meantime are kept.
        DecodeSignals next = current_;
        next.vaapi = *answer;
        next.hardwareAnswered = true;
        set(std::move(next));
    });
    // The thread deletes itself after finishing; nothing else keeps its pointer.
    connect(probe, &QThread::finished, probe, &QObject::deleteLater);
    probe->start();
}

void DecodeSignalsSource::watch(const QString& service, const QString& path, const QString& interface) {
    services_->addWatchedService(service);
    // PropertiesChanged is subscribed on the service's path. Its first argument names the
    // interface, and apply uses that name to decide which field to change.
    sources_.bus->connect(service, path, QLatin1String(propertiesInterface), QStringLiteral("PropertiesChanged"), this,
                          SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
    // GetAll is asked right away, so the values are known before any change is signalled.
    ask(service, path, interface);
}

void DecodeSignalsSource::ask(const QString& service, const QString& path, const QString& interface) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, QLatin1String(propertiesInterface), QStringLiteral("GetAll"));
    call << interface;
    auto* pending = new QDBusPendingCallWatcher(sources_.bus->asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, interface](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusPendingReply<QVariantMap> reply = *done;
        // A failed call, such as a service not running, is ignored and leaves the fields as they
        // were. The captured interface routes a reply to UPower's field or the profile field.
        if (!reply.isError()) apply(interface, reply.value());
    });
}

void DecodeSignalsSource::propertiesChanged(const QString& interface, const QVariantMap& changedProperties,
                                            const QStringList&) {
    apply(interface, changedProperties);
}

void DecodeSignalsSource::apply(const QString& interface, const QVariantMap& properties) {
    DecodeSignals next = current_;
    if (isUPower(interface)) {
        const QVariant onBattery = properties.value(QStringLiteral("OnBattery"));
        // A key that is missing or not a bool gives a QVariant of another type, so the previous
        // value stays.
        if (onBattery.metaType() == QMetaType::fromType<bool>()) next.upowerOnBattery = onBattery.toBool();
    } else {
        const QVariant profile = properties.value(QStringLiteral("ActiveProfile"));
        // Both profile services write this one field, so whichever of them answers last decides
        // it.
        if (profile.metaType() == QMetaType::fromType<QString>()) next.powerProfile = toStdString(profile.toString());
    }
    set(std::move(next));
}

void DecodeSignalsSource::forget(const QString& interface) {
    DecodeSignals next = current_;
    if (isUPower(interface))
        next.upowerOnBattery.reset();
    else
        next.powerProfile.reset();
    set(std::move(next));
}

void DecodeSignalsSource::refresh() {
    DecodeSignals next = current_;
    next.thermal = DecodeSignalFiles::thermalState(sources_.root);
    next.powerSupplyOnBattery = DecodeSignalFiles::onBattery(sources_.root);
    set(std::move(next));
}

void DecodeSignalsSource::set(DecodeSignals next) {
    // Equal values are dropped, so the periodic file reads emit nothing while nothing changes.
    if (next == current_) return;
    current_ = std::move(next);
    emit changed(current_);
}

}  // namespace telvane
