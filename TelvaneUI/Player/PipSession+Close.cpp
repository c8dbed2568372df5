// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Player/PipSession.h"

#include "TelvaneCore/Player/PlayerPageScript.h"
#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Player/PlayerWindow.h"
#include "TelvaneUI/Support/QtText.h"
#include "TelvaneUI/Windows/FadeCover.h"

namespace telvane {

void PipSession::fadeOutWindow() {
    if (!window_) return;
    // The cover closes over the video; the deadline tears down if the fade never ends.
    QPointer<PipSession> self(this);
    window_->cover().fadeTo(1.0, PipClose::fadeSeconds, PipClose::fadeControlPoints, [self] {
        if (self) self->closing_.fadeFinished();
    });
}

void PipSession::tearDownNow() {
    // Stored while the frame to go back to is still known: leaving full screen forgets it.
    flushPrefs();
    dropFullScreenForClose();
    stopDecode();
    onClosed = nullptr;
    opening_.cancelOpenWork();
    recovery_.cancel();
    connectivity_.cancelStallWatchdog();
    connectivity_.cancelReconnect();
    dropShortsPreload();
    blankPage();
    bridge_.detach();
    if (web_) {
        web_->removeMessageHandler(toQString(PlayerPageScript::messageHandlerName));
        web_->disconnect(this);
        // The view outlives the window until its deletion: its rule must not reach back here.
        web_->setNavigationPolicy({});
        shared_.loads.forget(viewNumber_);
        // Later: a message or a load of this very view may be what closed the window.
        web_.release()->deleteLater();
    }
    stopPlugins();
    tearDownChat();
    tearDownChrome();
    dropStatsOverlay();
    if (children_) children_->tearDown();
    if (window_) {
        window_->onClosedByDesktop = nullptr;
        window_->closeQuietly();
        window_->deleteLater();
        window_ = nullptr;
    }
    state_.setStatus(std::nullopt);
    state_.setFailure(std::nullopt);
    if (auto failureChanged = std::exchange(onFailureChanged, nullptr)) failureChanged(std::nullopt);
    queue.clear();
    startAudience();
    emit tornDown();
}

}  // namespace telvane
