/*
 * Derives the side column and the cover texts of one player window from its status row and its
 * broadcast state; every change goes through the published setters, so willChange fires.
 */
#include "TelvaneCore/Player/PlayerState.h"

#include "TelvaneCore/Model/DailyUpload.h"
#include "TelvaneCore/Site/YouTubeURL.h"

namespace telvane {

bool PlayerState::commentsMode() const {
    if (status_ && DailyUpload::isUploadRow(status_->snapshot)) return true;
    return broadcastEnded_;
}

std::string PlayerState::swapTitle() const {
    if (!status_) return {};
    if (status_->snapshot.title) return *status_->snapshot.title;
    return status_->channel.displayName();
}

std::optional<std::string> PlayerState::placeholderStillURL() const {
    if (!status_) return std::nullopt;
    return YouTubeURL::placeholderThumbnailURL(status_->snapshot.thumbnailURL);
}

std::string PlayerState::channelName() const { return status_ ? status_->channel.displayName() : std::string(); }

void PlayerState::setSideColumnOpen(bool open) {
    if (commentsMode()) {
        setCommentsOpen(open);
    } else {
        setChatOpen(open);
    }
}

void PlayerState::endBroadcast() {
    const bool chatWasOpen = chatOpen_;
    // Broadcast ended is set first, so the comments open only once commentsMode already holds;
    // chatOpen is read before either change.
    setBroadcastEnded(true);
    if (chatWasOpen) setCommentsOpen(true);
}

}  // namespace telvane
