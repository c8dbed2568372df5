// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Player/PipSession.h"

#include "TelvaneCore/Model/DailyUpload.h"

namespace telvane {

bool PipSession::resumable() const {
    // Local sessions always resume; otherwise only a status snapshot that is a daily upload row
    // does, and no status means not resumable.
    return isLocal() || (state_.status() && DailyUpload::isUploadRow(state_.status()->snapshot));
}

void PipSession::ResumeHost::coverResumeSeek(bool on) {
    if (on) {
        session.startResumeCover();
    } else {
        session.endResumeCover();
    }
}

void PipSession::carryOutResume(const PipReportEffect& effect) {
    using K = PipReportEffect::Kind;
    // `now` is read once, so whichever resume call the switch makes gets the same time.
    const Date now = scheduler_->now();
    switch (effect.kind) {
        case K::primeResume: return resume_.prime();
        case K::reassertResumeIfStartedOver: return resume_.reassertIfStartedOver();
        case K::armResume: return resume_.arm(now);
        case K::offerResume: {
            const auto& position = std::get<YouTubeURL::PositionReport>(effect.value);
            return resume_.offer(position.reason, position.seconds, position.videoId, now);
        }
        case K::resumeSeekRefused: {
            const auto& refused = std::get<YouTubeURL::SeekRefusedReport>(effect.value);
            return resume_.seekRefused(refused.target, refused.duration, now);
        }
        // Other effect kinds are not resume effects and are ignored here.
        default: return;
    }
}

void PipSession::closeAfterPosition(PipClose::Reason reason) {
    // With no position to ask for, the window closes at once without arming the wait.
    if (torn() || !resumable() || !bridge_.hasWebView()) {
        close(true, reason);
        return;
    }
    // Kept so that `closeWithoutWaiting` closes with the same reason as the wait it cuts short.
    positionWaitReason_ = reason;
    QPointer<PipSession> self(this);
    // Whichever comes first closes; the other finds the window closing and does nothing.
    positionWait_.arm(*scheduler_, PipResume::captureTimeout, [self, reason] {
        if (!self || self->torn()) return;
        TelLog::player().notice(
            "resume: the page did not answer embedPositionNow() for {}; closing on what it last pushed",
            self->report_.videoId);
        self->close(true, reason);
    });
    bridge_.positionNow([self, reason](const PipBridge::Position& answer) {
        if (!self || self->torn()) return;
        self->positionWait_.cancel();
        // The fresh answer is adopted before closing, so the close works from it rather than from
        // the last pushed position.
        self->resume_.adoptAnswer(answer.seconds, answer.videoId, self->scheduler_->now());
        self->close(true, reason);
    });
}

bool PipSession::closeWithoutWaiting() {
    // Returns false when no position wait is pending; otherwise it drops the timeout, closes with
    // `close(false, …)` and returns what `close` returns.
    if (!positionWait_.pending()) return false;
    positionWait_.cancel();
    return close(false, positionWaitReason_);
}

}  // namespace telvane
