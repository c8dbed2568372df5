/*
 * Decides when the session polls a live stream's audience, and hooks the events that re-check it.
 * watchAudience hooks once per session, chaining onto the state's willChange and the window's
 * enter and leave callbacks. Each of these ends in startAudience, which calls audience_.sync. The
 * facts behind each sync come from audienceFacts.
 */
#include "TelvaneUI/Player/PipSession.h"

#include "TelvaneCore/Model/DailyUpload.h"
#include "TelvaneUI/Player/PlayerChildWindows.h"
#include "TelvaneUI/Player/PlayerWindow.h"

namespace telvane {

void PipSession::startAudience() {
    if (!torn()) watchAudience();
    audience_.sync();
}

void PipSession::watchAudience() {
    // The flag keeps the handlers from being wrapped twice. With no window nothing is hooked and
    // the flag stays false, so a later call can try again.
    if (audienceWatched_ || !window_) return;
    audienceWatched_ = true;
    QPointer<PipSession> self(this);
    // A new row re-synchronises after the change is made, never inside it.
    auto before = std::move(state_.willChange);
    state_.willChange = [self, before = std::move(before)](PlayerState::Field field) {
        if (before) before(field);
        if (!self || field != PlayerState::Field::status) return;
        // Only a status change arms the timer. A delay of zero defers the sync until the change
        // has been made.
        self->audienceSync_.arm(*self->scheduler_, 0, [self] {
            if (self) self->startAudience();
        });
    };
    const auto pointer = [self](bool inside, std::function<void()> chained) {
        // Each wrapper runs the earlier handler first, then records whether the pointer is inside
        // and re-syncs.
        return [self, inside, chained = std::move(chained)] {
            if (chained) chained();
            if (!self) return;
            self->pointerInside_ = inside;
            self->startAudience();
        };
    };
    window_->onEnter = pointer(true, std::move(window_->onEnter));
    window_->onLeave = pointer(false, std::move(window_->onLeave));
}

bool PipSession::audienceIsLive() const {
    const auto& status = state_.status();
    return !isLocal() && !state_.broadcastEnded() && status && !DailyUpload::isUploadRow(status->snapshot) &&
           status->phase == StreamPhase::live;
}

bool PipSession::wantsAudiencePoll() const {
    // Polls only while the chrome is shown, the pointer is in the window, the window is visible
    // and the stream is live.
    return children_ && children_->chromeShown() && pointerInside_ && playerWindowVisible() && audienceIsLive();
}

PipAudienceWork::Facts PipSession::audienceFacts() const {
    return {.torn = torn(),
            .local = isLocal(),
            .videoId = report_.videoId,
            .live = audienceIsLive(),
            .wantsPoll = !torn() && wantsAudiencePoll()};
}

void PipSession::fetchAudience(const InnertubeRequest& request, PipAudienceWork::Reply reply) {
    // Without a fetcher the reply is still called, with no result.
    if (!shared_.fetchAudience) return reply(std::nullopt);
    shared_.fetchAudience(request, this, std::move(reply));
}

}  // namespace telvane
