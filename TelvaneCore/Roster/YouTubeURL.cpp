/*
 * Checks a video id's length and characters, and builds a watch address only from an id that
 * passes.
 */
#include "TelvaneCore/Roster/YouTubeURL.h"

namespace telvane::YouTubeURL {

bool videoIdIsValid(std::string_view videoId) {
    // An id passes with 6 to 20 characters, all letters, digits, '-' or '_'.
    if (videoId.size() < 6 || videoId.size() > 20) return false;
    for (char c : videoId) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::string> watchURL(std::string_view videoId) {
    if (!videoIdIsValid(videoId)) return std::nullopt;
    // The id's characters need no escaping in a query.
    return "https://" + std::string(watchHost) + "/watch?v=" + std::string(videoId);
}

}  // namespace telvane::YouTubeURL
