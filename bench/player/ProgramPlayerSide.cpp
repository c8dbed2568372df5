// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "ProgramPlayerSide.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <vector>

#include "EventWait.h"
#include "TelvaneCore/Model/ChannelStatus.h"
#include "TelvaneCore/Player/OpenPipStore.h"
#include "TelvaneCore/Player/PipMemoryStore.h"
#include "TelvaneCore/Player/PlayerPageScript.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Store/StateDirectory.h"
#include "TelvaneUI/AppModel/AppActivation.h"
#include "TelvaneUI/Player/PipSession.h"
#include "TelvaneUI/Player/PlayerController.h"
#include "TelvaneUI/Support/ProcessMemory.h"

namespace telvane::bench {

namespace {

// Longer than the close's fade, short of hiding a tear-down that never comes.
constexpr auto tearDownLimit = std::chrono::seconds(10);

// A live row of a channel of its own playing `videoId`, as the tray hands it to the player.
ChannelStatus liveRow(const std::string& videoId) {
    LiveSnapshot snapshot;
    snapshot.videoId = videoId;
    snapshot.title = "Bench stream " + videoId;
    return ChannelStatus(FollowedChannel("bench" + videoId), snapshot, StreamPhase::live, 60,
                         YouTubeURL::watchURL(videoId));
}

}  // namespace

ProgramPlayerSide::ProgramPlayerSide(SiteOrigins origins, PlayerPageScript::Scripts& scripts, QObject* parent)
    : PlayerSide(parent) {
    // As the Shell builds it, on the activation the program's windows report to.
    controller_ = std::make_unique<PlayerController>(AppActivation::shared());
    controller_->setSite(std::move(origins));
    controller_->shared().scripts = &scripts;
    const StateDirectory state{stateFolder_.path()};
    controller_->setOpenPipStore(OpenPipStore(state));
    controller_->setMemoryStore(PipMemoryStore(state));
    controller_->releaseMemory = [this] {
        ProcessMemory::releaseFreed();
        ++releases_;
    };
}

ProgramPlayerSide::~ProgramPlayerSide() {
    QObject::disconnect(frameWatch_);
    controller_->closeAllAtQuit();
    // The sessions, views and windows go before the controller they point into.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    controller_.reset();
}

void ProgramPlayerSide::openPlayer(const QString& videoId) {
    const std::string id = videoId.toStdString();
    controller_->open(liveRow(id), PipOpenTrace::Source::tray);
    PipSession* session = controller_->session(id);
    if (!session) return;
    connect(session, &PipSession::revealedVideo, this, [this, videoId] { emit revealed(videoId); });
    awaitingFrame_.emplace(id, videoId);
    // The session tells its reveal but not its first frame: its played
    // report is read each time the event loop has handled what came in.
    if (!frameWatch_)
        frameWatch_ = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                              [this] { tellFirstFrames(); });
}

void ProgramPlayerSide::tellFirstFrames() {
    for (auto it = awaitingFrame_.begin(); it != awaitingFrame_.end();) {
        const PipSession* session = controller_->session(it->first);
        if (!session || !session->reports().hasPlayed) {
            ++it;
            continue;
        }
        const QString videoId = it->second;
        it = awaitingFrame_.erase(it);
        emit firstFrame(videoId);
    }
    // Nothing is read while the players play.
    if (awaitingFrame_.empty()) {
        QObject::disconnect(frameWatch_);
        frameWatch_ = {};
    }
}

void ProgramPlayerSide::closeAll() {
    releasesAtClose_ = releases_;
    std::vector<std::string> videoIds;
    std::vector<QPointer<PipSession>> closing;
    EventWait wait;
    {
        // Holds the connections, which point into this call.
        QObject watching;
        for (PipSession* session : controller_->openSessions()) {
            videoIds.push_back(session->videoId());
            closing.emplace_back(session);
            connect(session, &QObject::destroyed, &watching, [&wait] { wait.wake(); });
        }
        // The user's close of each window: logged, faded out, torn down, then
        // deleted by the event loop with its view and window, as in the
        // program (deleted from outside any loop, the engine's own later
        // deletions would wait for a loop that never comes).
        for (const std::string& videoId : videoIds) controller_->close(videoId);
        wait.until(
            [&] { return std::ranges::all_of(closing, [](const QPointer<PipSession>& s) { return s.isNull(); }); },
            tearDownLimit);
    }
    awaitingFrame_.clear();
}

bool ProgramPlayerSide::awaitMemoryGivenBack() {
    // Once when the last window went, once more some seconds later.
    EventWait wait;
    return wait.until([this] { return releases_ >= releasesAtClose_ + 2; },
                      std::chrono::seconds(static_cast<int>(PlayerController::releaseAgainSeconds) + 5),
                      std::chrono::milliseconds(50));
}

}  // namespace telvane::bench
