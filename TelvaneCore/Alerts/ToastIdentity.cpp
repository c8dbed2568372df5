/*
 * Builds the toast queue's key from the video id, or from the channel id when the id is absent or
 * empty, then adds the phase and a note marker.
 */
#include "TelvaneCore/Alerts/ToastIdentity.h"

namespace telvane::ToastIdentity {

std::string key(const std::optional<std::string>& videoId, std::string_view channelId, StreamPhase phase,
                const std::optional<std::string>& note) {
    std::string out = videoId && !videoId->empty() ? "video:" + *videoId : "channel:" + std::string(channelId);
    out += '#';
    out += textOf(phase);
    // Only the note's presence counts, so two different notes for one stream give the same key.
    if (note && !note->empty()) out += "#note";
    return out;
}

}  // namespace telvane::ToastIdentity
