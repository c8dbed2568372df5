/*
 * Builds channel page addresses only from text shaped like a channel id, so no other text is
 * spliced into the path; streamPages tries each stream sub-page through id.
 */
#include "TelvaneCore/Site/ChannelPageURL.h"

#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Support/URL.h"

namespace telvane::ChannelPageURL {

std::optional<std::string> id(std::string_view channelId, std::optional<std::string_view> path,
                              const SiteOrigins& origins) {
    if (!isChannelIdShape(channelId)) return std::nullopt;
    std::string url = origins.web + "/channel/" + std::string(channelId);
    if (path) url += "/" + percentEncodedPath(*path);
    return url;
}

std::vector<std::string> streamPages(std::string_view channelId, const SiteOrigins& origins) {
    std::vector<std::string> urls;
    for (auto subPage : streamSubPages) {
        // A wrong-shaped id fails for every sub-page alike, so the list is empty.
        if (auto url = id(channelId, subPage, origins)) urls.push_back(std::move(*url));
    }
    return urls;
}

}  // namespace telvane::ChannelPageURL
