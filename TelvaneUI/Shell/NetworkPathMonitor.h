#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QPointer>

#include "TelvaneCore/Shell/NetworkWatch.h"

class QNetworkInformation;

namespace telvane {

// The system's network path, from Qt's network information. Where no
// backend answers (a container, a system without NetworkManager) the path
// counts as usable for good, and that is logged once.
class NetworkPathMonitor : public QObject {
    Q_OBJECT

public:
    // Loads a backend and answers its instance, or nullptr when none loads.
    using Loader = std::function<QNetworkInformation*()>;

    explicit NetworkPathMonitor(Loader loader = defaultLoader(), QObject* parent = nullptr);

    // Reports the current state once on a later turn, then every change.
    void start();
    // No reports after this.
    void cancel();

    bool hasBackend() const { return !information_.isNull(); }
    // Samples the path now. True before the start and without a backend;
    // false once the backend is gone.
    bool currentPathSatisfied() const;

    static Loader defaultLoader();

signals:
    void pathChanged(bool satisfied);

private:
    std::optional<NetworkWatch::Reachability> reachability() const;

    Loader loader_;
    QPointer<QNetworkInformation> information_;
    bool started_ = false;
    bool hadBackend_ = false;
    bool cancelled_ = false;
};

}  // namespace telvane
