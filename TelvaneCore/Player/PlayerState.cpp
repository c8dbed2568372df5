#include "TelvaneCore/Player/PlayerState.h"

#include "TelvaneCore/Model/DailyUpload.h"

namespace telvane {

bool PlayerState::commentsMode() const {
    if (status_ && DailyUpload::isUploadRow(status_->snapshot)) return true;
    return broadcastEnded_;
}

void PlayerState::setSideColumnOpen(bool open) {
    if (commentsMode()) {
        setCommentsOpen(open);
    } else {
        setChatOpen(open);
    }
}

void PlayerState::endBroadcast() {
    const bool chatWasOpen = chatOpen_;
    setBroadcastEnded(true);
    if (chatWasOpen) setCommentsOpen(true);
}

}  // namespace telvane
