#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <filesystem>
#include <functional>
#include <optional>

#include "TelvaneCore/Player/DecodeSignals.h"
#include "TelvaneCore/Player/HardwareDecodeSupport.h"

class QDBusServiceWatcher;

namespace telvane {

// The machine's decode, power and heat signals as they are now, kept by the
// application for every player window: UPower's OnBattery and the power
// profile (power-profiles-daemon) followed on the system bus where those
// services run, the thermal zones and power supplies read again every few
// seconds, the hardware decoding asked once, off the GUI thread. Tells its
// listeners when any of them changed.
class DecodeSignalsSource : public QObject {
    Q_OBJECT

public:
    struct Sources {
        std::filesystem::path root = "/";    // the kernel's files lie under it
        std::optional<QDBusConnection> bus;  // none: no UPower, no power profiles
        std::function<HardwareDecodeSupport::Answer()> hardware;
    };
    // The machine's own: "/", the system bus, the process's VA-API answer.
    static Sources machine();

    static constexpr int fileCheckMs = 5000;

    explicit DecodeSignalsSource(Sources sources, QObject* parent = nullptr);

    const DecodeSignals& current() const { return current_; }
    // Reads the kernel's files again (the timer does it every fileCheckMs).
    void refresh();

signals:
    void changed(const telvane::DecodeSignals& now);

private slots:
    void propertiesChanged(const QString& interface, const QVariantMap& changedProperties,
                           const QStringList& invalidated);

private:
    void askHardware();
    void watch(const QString& service, const QString& path, const QString& interface);
    void ask(const QString& service, const QString& path, const QString& interface);
    void apply(const QString& interface, const QVariantMap& properties);
    void forget(const QString& interface);
    void set(DecodeSignals next);

    Sources sources_;
    DecodeSignals current_;
    QTimer files_;
    QDBusServiceWatcher* services_ = nullptr;
};

}  // namespace telvane
