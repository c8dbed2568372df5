// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Shell/NetworkPathMonitor.h"

#include <QMetaObject>
#include <QNetworkInformation>

namespace telvane {

namespace {

// Maps Qt's reachability to the watch's own values; Unknown and any value not listed fall through
// to unknown.
NetworkWatch::Reachability fromQt(QNetworkInformation::Reachability reachability) {
    switch (reachability) {
        case QNetworkInformation::Reachability::Disconnected: return NetworkWatch::Reachability::disconnected;
        case QNetworkInformation::Reachability::Local: return NetworkWatch::Reachability::local;
        case QNetworkInformation::Reachability::Site: return NetworkWatch::Reachability::site;
        case QNetworkInformation::Reachability::Online: return NetworkWatch::Reachability::online;
        case QNetworkInformation::Reachability::Unknown: break;
    }
    return NetworkWatch::Reachability::unknown;
}

}  // namespace

NetworkPathMonitor::NetworkPathMonitor(Loader loader, QObject* parent) : QObject(parent), loader_(std::move(loader)) {}

NetworkPathMonitor::Loader NetworkPathMonitor::defaultLoader() {
    return []() -> QNetworkInformation* {
        // Reuses a backend that is already loaded; otherwise it tries the platform default and
        // answers nullptr if that fails.
        if (QNetworkInformation::instance() == nullptr && !QNetworkInformation::loadDefaultBackend()) return nullptr;
        return QNetworkInformation::instance();
    };
}

void NetworkPathMonitor::start() {
    // Repeated calls are ignored, so the backend is loaded and its signal connected once.
    if (started_) return;
    started_ = true;
    information_ = loader_ ? loader_() : nullptr;
    if (information_.isNull()) {
        TelLog::network().notice("no network information backend; running as online");
    } else {
        // Remembered so that a backend which later disappears can be told apart from one that
        // never loaded.
        hadBackend_ = true;
        connect(information_.data(), &QNetworkInformation::reachabilityChanged, this, [this] {
            // Each change samples the path again rather than reading it from the signal, so first
            // and later reports follow the same rule.
            if (!cancelled_) emit pathChanged(currentPathSatisfied());
        });
    }
    // The first report comes like every later one: on its own turn.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!cancelled_) emit pathChanged(currentPathSatisfied());
        },
        Qt::QueuedConnection);
}

void NetworkPathMonitor::cancel() {
    cancelled_ = true;
    // Drops every connection from the backend to this monitor; cancelled_ also silences the first
    // report if it is still queued.
    if (!information_.isNull()) disconnect(information_.data(), nullptr, this, nullptr);
}

std::optional<NetworkWatch::Reachability> NetworkPathMonitor::reachability() const {
    // No backend, or one destroyed since, gives no reading at all.
    if (information_.isNull()) return std::nullopt;
    return fromQt(information_->reachability());
}

bool NetworkPathMonitor::currentPathSatisfied() const {
    // A backend that was there and went away leaves the retries running.
    if (started_ && information_.isNull() && hadBackend_) return false;
    return NetworkWatch::satisfied(reachability());
}

}  // namespace telvane
