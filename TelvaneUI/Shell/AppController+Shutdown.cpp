// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include <cstdlib>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "TelvaneCore/Site/SiteHosts.h"
#include "TelvaneCore/Site/WebCachePolicy.h"
#include "TelvaneCore/Store/FileWriteQueue.h"
#include "TelvaneCore/Store/Persist.h"
#include "TelvaneUI/Alerts/ToastController.h"
#include "TelvaneUI/AppModel/AppModel.h"
#include "TelvaneUI/Chat/ChatWindow.h"
#include "TelvaneUI/Onboarding/SubscriptionImportWindow.h"
#include "TelvaneUI/Onboarding/YouTubeSignInWindow.h"
#include "TelvaneUI/Player/PlayerController.h"
#include "TelvaneUI/Shell/AppController.h"
#include "TelvaneUI/Shell/NetworkPathWatch.h"
#include "TelvaneUI/Shell/SessionEnd.h"
#include "TelvaneUI/Shell/UpdaterParts.h"
#include "TelvaneUI/Shell/WebsiteData.h"
#include "TelvaneUI/Tray/TrayPanel.h"
#include "TelvaneUI/Web/WebEngineModule.h"

namespace telvane {

namespace {

// The purge never holds up the end for longer.
constexpr int purgeCapMs = 1500;
// The quit command's backstop comes this long after the cap of the step the
// end waits on (the purge, then the engine's wait for its last pages), so it
// cuts only a step whose own cap failed, however slow the machine.
constexpr int hardExitMarginMs = 2000;

}  // namespace

void AppController::shutDown() {
    if (didShutDown) return;
    // Edits on their way are made before the flag refuses them: the settings
    // window hands over the field being typed in as it hides.
    if (settingsWindow) settingsWindow->hide();
    model.runWaitingEdits();
    // An update still waiting is left to install at quit.
    if (updates_) updates_->installer().discard();
    // Chat-view picks still waiting reach the settings before their last write.
    ChatWindow::storeHeldViewChoices();
    // Before the flag: the settings write is skipped once it is set.
    flushSettings(/*synchronously=*/true);
    // Before the flag too: picks still pending in the setup window are followed and written.
    closeSetupForQuit();
    didShutDown = true;
    // A tick under way stops waiting and asking; its answer is dropped.
    quit_.request_stop();
    if (poll.timer) {
        poll.timer->stop();
        poll.timer->deleteLater();
        poll.timer = nullptr;
    }
    // Recorded as announced already: told now, as banners.
    alertsLeftAtQuit();
    launchKeyResolution.reset();
    if (network) {
        network->cancel();
        network.reset();
    }
    if (syncedState.watcher) {
        syncedState.watcher->stop();
        syncedState.watcher.reset();
    }
    for (const auto& connection : bag) disconnect(connection);
    bag.clear();
    // An open sign-in window closes at quit.
    if (signInObject) signInObject->tearDown();
    // A sign-out under way clears the session now, before the engine goes.
    if (signInObject) signInObject->finishSignOut();
    // A subscription read still under way holds a page the engine's end would wait for.
    if (auto* import = SubscriptionImportWindow::current()) import->close();
    // Windows the launch has still to reopen come back at the next, after the open ones.
    const auto waiting = restoreStillWaiting();
    if (!waiting.empty()) TelLog::player().notice("restore: {} still waiting, kept for the next launch", waiting.size());
    player.closeAllAtQuit(waiting);
    toast.clearAll();
    hideTray();
    if (settingsWindow) settingsWindow->close();
    stopSaves();
    if (savedVideosWindow) savedVideosWindow->close();
    // Every deferred state write reaches the disk before the purge begins.
    FileWriteQueue::shared().flush();
    if (const auto failed = Persist::failing(writesFrom_); failed.empty()) {
        TelLog::app().notice("quit: state written");
    } else {
        TelLog::app().error("quit: state not written; the last save of each of these failed: {}",
                            Persist::describe(failed));
    }
    purgeWebCaches();
}

void AppController::purgeWebCaches() {
    TelLog::store().notice("quit: emptying the web caches, keeping {}'s own records", SiteHosts::domain);
    std::weak_ptr<AppController> weak = weak_from_this();
    QTimer::singleShot(purgeCapMs, this, [weak] {
        if (auto self = weak.lock()) self->finishCachePurge("cap");
    });
    websiteData->cacheRecords([weak](std::vector<std::string> records) {
        auto self = weak.lock();
        if (!self) return;
        std::vector<std::string> purged;
        for (const auto& record : records) {
            if (WebCachePolicy::purgesRecord(record)) purged.push_back(record);
        }
        TelLog::store().notice("quit: purging {} of {} cache records", purged.size(), records.size());
        self->websiteData->removeCacheData(purged, [weak] {
            if (auto controller = weak.lock()) controller->finishCachePurge("done");
        });
    });
}

void AppController::finishCachePurge(const std::string& reason) {
    if (webCachesPurged) return;
    webCachesPurged = true;
    TelLog::store().notice("quit: web caches {}; replying={}", reason, terminateReplyPending);
    if (!terminateReplyPending) return;
    terminateReplyPending = false;
    endEventLoop();
}

void AppController::requestTerminate() {
    shutDown();
    if (webCachesPurged) {
        endEventLoop();
        return;
    }
    if (terminateReplyPending) return;
    TelLog::store().notice("quit: waiting for the cache purge");
    terminateReplyPending = true;
}

void AppController::saveForSession() {
    // A checkpoint as well as a logout's first step: nothing ends here; a
    // logout's die comes after it as a terminate request.
    if (didShutDown) return;
    flushSettings(/*synchronously=*/true);
    FileWriteQueue::shared().flush();
    const auto failed = Persist::failing(writesFrom_);
    TelLog::app().notice("session save: {}", failed.empty() ? std::string("state written")
                                                            : "writes failing: " + Persist::describe(failed));
}

void AppController::endEventLoop() {
    if (hardExitTimer_) hardExitTimer_->start(WebEngineModule::releaseWaitMs + hardExitMarginMs);
    if (environment_.terminate) {
        environment_.terminate();
        return;
    }
    // The engine's own clean-up at exit comes with the application's end:
    // pages or a profile still held then go down with it, and its threads
    // with them.
    WebEngineModule::releaseAtQuit([] {
        TelLog::app().notice("quit: web engine let go");
        // Qt's quit comes as the same event as a session's die: this one passes.
        SessionEnd::programEnds();
        QCoreApplication::quit();
    });
}

void AppController::quitApp() {
    shutDown();
    // Whatever else holds up the end, the process goes: armed before the
    // terminate request, which may end the loop at once.
    if (!hardExitTimer_) {
        hardExitTimer_ = new QTimer(this);
        hardExitTimer_->setSingleShot(true);
        std::function<void()> hardExit = environment_.hardExit ? environment_.hardExit : [] { std::_Exit(0); };
        connect(hardExitTimer_, &QTimer::timeout, this, std::move(hardExit));
        hardExitTimer_->start(purgeCapMs + hardExitMarginMs);
    }
    requestTerminate();
}

}  // namespace telvane
