// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Shell/SingleInstance.h"

#include <QDBusMessage>

#include "TelvaneCore/Support/AppIdentity.h"
#include "TelvaneUI/Support/QtText.h"

namespace telvane {

SingleInstance::SingleInstance(std::function<void()> onReopen, QObject* parent)
    : QObject(parent), onReopen_(std::move(onReopen)) {}

bool SingleInstance::claim(QDBusConnection bus, std::function<void()> onReopen, QObject* parent) {
    // With no session bus there is nobody to ask, so this copy runs.
    if (!bus.isConnected()) return true;
    const QString name = toQString(AppIdentity::bundleId);
    // Registration fails when another connection already owns the name, and that is taken as
    // another copy running.
    if (!bus.registerService(name)) {
        const QDBusMessage reopen = QDBusMessage::createMethodCall(name, QString::fromLatin1(objectPath), name,
                                                                   QStringLiteral("Reopen"));
        // Blocks for up to 2000 ms; neither the reply nor a failure is checked, so this copy ends
        // either way.
        bus.call(reopen, QDBus::Block, 2000);
        TelLog::app().notice("another copy is running; it was asked to come forward");
        return false;
    }
    auto* instance = new SingleInstance(std::move(onReopen), parent);
    // Only scriptable slots are exported, so Reopen is the one method the other copy can call on
    // this object.
    bus.registerObject(QString::fromLatin1(objectPath), instance, QDBusConnection::ExportScriptableSlots);
    return true;
}

void SingleInstance::Reopen() {
    TelLog::app().notice("reopen: another copy was started");
    if (onReopen_) onReopen_();
}

}  // namespace telvane
