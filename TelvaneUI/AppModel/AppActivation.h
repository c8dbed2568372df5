#pragma once

#include <functional>
#include <set>

#include <QList>
#include <QObject>

#include "TelvaneCore/Shell/ActivationPolicy.h"

class QWindow;

namespace telvane {

// Keeps what decides whether the application shows as a window-owning
// application or lives in the tray alone, and applies the role on a change.
// Every window owner reports here: change an input, then recompute, in one
// step on the main thread.
class AppActivation : public QObject {
    Q_OBJECT

public:
    using Applier = std::function<void(ActivationRole)>;
    using Windows = std::function<QList<QWindow*>()>;

    explicit AppActivation(Applier applier = platformApplier(), QObject* parent = nullptr);

    // The one instance, made on first use with the platform applier.
    static AppActivation& shared();

    int openPips = 0;
    bool updaterShowing = false;
    std::set<AppWindow> openAppWindows;

    ActivationRole role() const { return role_; }

    // The player windows to bring forward when the application is activated.
    Windows panels = [] { return QList<QWindow*>(); };
    // The application's windows front to back, as the platform knows them.
    Windows windowList = defaultWindowList();
    std::function<void(QWindow*)> bringToFront = [](QWindow* window) { raise(window); };

    void recompute();
    // Only while regular: the player windows end above every other window,
    // keeping their stacking among themselves.
    void raisePanels();

    // On Linux there is no dock to leave: the role is set as the application
    // object's "activationRole" property, which window owners read to keep a
    // tray-only application's windows out of the task bar.
    static Applier platformApplier();
    static Windows defaultWindowList();

private:
    static void raise(QWindow* window);

    Applier applier_;
    ActivationRole role_ = ActivationRole::accessory;
};

}  // namespace telvane
