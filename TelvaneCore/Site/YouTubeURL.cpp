#include "TelvaneCore/Site/YouTubeURL.h"

#include "TelvaneCore/Site/IdShape.h"

namespace telvane::YouTubeURL {

bool videoIdIsValid(std::string_view videoId) { return hasVideoIdShape(videoId); }

std::optional<std::string> watchURL(std::string_view videoId) {
    if (!videoIdIsValid(videoId)) return std::nullopt;
    // The id's characters need no escaping in a query.
    return "https://" + std::string(watchHost) + "/watch?v=" + std::string(videoId);
}

}  // namespace telvane::YouTubeURL
