/*
 * Keeps the activation role in step with the counts that window owners report, and brings the
 * player windows forward when the application becomes active. recompute passes openPips,
 * updaterShowing and the number of open app windows to ActivationPolicy::role, and calls the
 * applier only when the role changes. The constructor's listener queues raisePanels on this
 * object, so raising happens on a later event-loop turn. raisePanels finds each player's position
 * in windowList and calls bringToFront in the order ActivationPolicy::raiseOrder returns.
 */
#include "TelvaneUI/AppModel/AppActivation.h"

#include <optional>
#include <vector>

#include <QGuiApplication>
#include <QMetaObject>
#include <QWindow>

#include "TelvaneUI/Support/QtText.h"

namespace telvane {

AppActivation::AppActivation(Applier applier, QObject* parent) : QObject(parent), applier_(std::move(applier)) {
    // Raise on a later turn, once the activation has settled; nothing is
    // raised once this object is gone.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) return;
        QMetaObject::invokeMethod(this, &AppActivation::raisePanels, Qt::QueuedConnection);
    });
}

AppActivation& AppActivation::shared() {
    // The constructor connects to qGuiApp, so the first call must come after the QGuiApplication
    // exists; the static ensures that only the first call constructs the instance.
    static auto* instance = new AppActivation(platformApplier(), qGuiApp);
    return *instance;
}

void AppActivation::recompute() {
    const ActivationRole next =
        ActivationPolicy::role(openPips, updaterShowing, static_cast<int>(openAppWindows.size()));
    // When the role is unchanged the applier is not called, so repeated recomputes never rewrite
    // the platform property.
    if (next == role_) return;
    role_ = next;
    if (applier_) applier_(next);
}

void AppActivation::raisePanels() {
    if (role_ != ActivationRole::regular) return;
    // An unset panels or windowList callback counts as an empty list, so nothing is raised.
    const QList<QWindow*> players = panels ? panels() : QList<QWindow*>();
    const QList<QWindow*> listed = windowList ? windowList() : QList<QWindow*>();
    std::vector<std::optional<std::size_t>> positions;
    positions.reserve(static_cast<std::size_t>(players.size()));
    for (QWindow* window : players) {
        const auto index = listed.indexOf(window);
        // A player that is missing from the list gets nullopt. For example, players [A, B] and a
        // list [B, C] give positions [nullopt, 0].
        positions.push_back(index < 0 ? std::nullopt : std::optional<std::size_t>(static_cast<std::size_t>(index)));
    }
    for (const std::size_t i : ActivationPolicy::raiseOrder(positions)) {
        // raiseOrder returns indices into positions, which is built in the same order as players,
        // so each index picks out the matching window.
        bringToFront(players[static_cast<qsizetype>(i)]);
    }
}

AppActivation::Applier AppActivation::platformApplier() {
    return [](ActivationRole role) { qGuiApp->setProperty("activationRole", toQString(textOf(role))); };
}

AppActivation::Windows AppActivation::defaultWindowList() {
    // Qt keeps no stacking order; the visible top-level windows stand in,
    // newest first.
    return [] {
        QList<QWindow*> windows;
        const auto all = QGuiApplication::topLevelWindows();
        for (auto it = all.crbegin(); it != all.crend(); ++it) {
            if ((*it)->isVisible()) windows.append(*it);
        }
        return windows;
    };
}

void AppActivation::raise(QWindow* window) {
    if (window != nullptr) window->raise();
}

}  // namespace telvane
