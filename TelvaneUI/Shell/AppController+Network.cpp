/*
 * Connects the controller to a NetworkPathWatch. startNetworkWatch gives the watch a set of
 * callbacks into the controller (player online state, confirmation reset, menu reapply, forced
 * tick, poll timer) and the controller's clock, then starts it. offlineRetry is forwarded only
 * once that watch exists.
 */
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Player/PlayerController.h"
#include "TelvaneUI/Shell/AppController.h"
#include "TelvaneUI/Shell/NetworkPathWatch.h"

namespace telvane {

void AppController::startNetworkWatch() {
    // Each callback holds only a weak reference, so the watch never keeps the controller alive,
    // and a callback that fires after the controller is gone does nothing.
    std::weak_ptr<AppController> weak = weak_from_this();
    NetworkPathWatch::Steps steps;
    steps.setPlayersOnline = [weak](bool online) {
        if (auto self = weak.lock()) self->player.setOnline(online);
    };
    steps.forgetConfirmationsAndRefresh = [weak] {
        if (auto self = weak.lock()) self->forgetConfirmationsAndRefresh();
    };
    steps.reapplyMenu = [weak] {
        if (auto self = weak.lock()) self->reapplyMenu();
    };
    steps.forcedTick = [weak](bool pageScrape) {
        if (auto self = weak.lock()) self->tickIfIdle(/*forceDiscover=*/true, pageScrape);
    };
    steps.armPollTimer = [weak](double seconds, std::function<void()> action) {
        if (auto self = weak.lock()) self->armPollTimer(seconds, std::move(action));
    };
    steps.now = clock_;
    network = std::make_unique<NetworkPathWatch>(model, std::move(steps), environment_.networkLoader);
    network->start();
}

void AppController::offlineRetry() {
    if (network) network->offlineRetry();
}

void AppController::forgetConfirmationsAndRefresh() {
    // After shutdown, or with no watcher, there is nothing to reset or republish.
    if (!watcher || didShutDown) return;
    watcher->forgetConfirmations();
    applyCurrentModel(/*withRoster=*/false);
}

}  // namespace telvane
