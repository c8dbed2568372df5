// Before any Qt header: Qt's `emit` macro would empty the logger's emit.
#include "TelvaneCore/Support/TelLog.h"

#include "TelvaneUI/Player/PipSession.h"

#include "TelvaneCore/Player/LocalCopies.h"
#include "TelvaneUI/Player/LocalPlayerPage.h"

namespace telvane {

// Without a view, nothing happens. If the page cannot be staged, the log names the refusal: a file
// outside the downloads folder, or a page that could not be staged. Both paths are logged through
// privateValue, and both end in the unavailable failure.
void PipSession::stageLocalPlayback(const PipLocalPlayback& playback) {
    if (!web_) return;
    const auto loaded =
        loadLocalPlayerPage(playback, report_.videoId, *web_, shared_.loads, viewNumber_, *shared_.scripts);
    if (loaded) return;
    if (loaded.error() == LocalPlaybackStaging::Refusal::outsideFolder) {
        TelLog::player().error("local playback refused {}: it is no file inside the downloads folder {}",
                               privateValue(playback.path), privateValue(playback.downloadsFolder));
    } else {
        TelLog::player().error("local playback could not stage its page in {}", privateValue(playback.downloadsFolder));
    }
    showFailure(PlaybackFailure::unavailable);
}

// Keeps the saved copy only when its file belongs to videoId. Any other video drops it, so the
// next load plays from the site.
void PipSession::clearLocalUnlessSaved(const std::string& videoId) {
    const auto& local = state_.local();
    if (local && LocalCopies::videoId(local->path) == videoId) return;
    state_.setLocal(std::nullopt);
}

}  // namespace telvane
