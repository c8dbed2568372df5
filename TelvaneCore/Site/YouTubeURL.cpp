/*
 * Builds the site's page, chat and image addresses from a video id or channel handle, and reads
 * page text and page messages. Each id-based builder checks the id's shape first and gives nothing
 * when it fails, so no address is built from an id that might need escaping. Handles go through
 * the handle check and are percent-encoded. Origins come from the caller, and the text checks
 * lower-case before matching.
 */
#include "TelvaneCore/Site/YouTubeURL.h"

#include <vector>

#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Support/URL.h"

namespace telvane::YouTubeURL {

bool videoIdIsValid(std::string_view videoId) { return hasVideoIdShape(videoId); }

// A valid id is made of characters that need no escaping in a path or query.

std::optional<std::string> watchURL(std::string_view videoId, const SiteOrigins& origins) {
    if (!videoIdIsValid(videoId)) return std::nullopt;
    return origins.web + "/watch?v=" + std::string(videoId);
}

std::optional<std::string> liveChatURL(std::string_view videoId, const SiteOrigins& origins) {
    if (!videoIdIsValid(videoId)) return std::nullopt;
    return origins.web + "/live_chat?is_popout=1&v=" + std::string(videoId) + "&dark_theme=1";
}

std::optional<URLRequest> playerPageRequest(std::string_view videoId, const SiteOrigins& origins) {
    auto url = watchURL(videoId, origins);
    if (!url) return std::nullopt;
    // Built on watchURL, so an id of the wrong shape gives no request; otherwise the request has
    // the 60 s timeout and the embed user agent as its one header.
    return URLRequest{std::move(*url), 60, {{"User-Agent", std::string(embedUserAgent)}}};
}

std::optional<std::string> thumbnailURL(std::string_view videoId, const SiteOrigins& origins) {
    if (!videoIdIsValid(videoId)) return std::nullopt;
    return origins.image + "/vi/" + std::string(videoId) + "/hqdefault.jpg";
}

std::optional<std::string> liveStillURL(std::string_view videoId, std::int64_t epoch, const SiteOrigins& origins) {
    if (!videoIdIsValid(videoId)) return std::nullopt;
    // The epoch is appended as decimal text, with a minus sign when negative; each different epoch
    // gives a different address.
    return origins.image + "/vi/" + std::string(videoId) + "/mqdefault_live.jpg?t=" + std::to_string(epoch);
}

std::optional<std::string> channelHandleURL(std::string_view handle, std::optional<std::string_view> path,
                                            const SiteOrigins& origins) {
    // Only one "@" is dropped: "@@name" reaches the shape check as "@name".
    if (handle.starts_with('@')) handle.remove_prefix(1);
    if (!isHandleShape(handle)) return std::nullopt;
    std::string url = origins.web + "/@" + percentEncodedPath(handle);
    if (path) url += "/" + percentEncodedPath(*path);
    return url;
}

std::optional<std::string> channelURL(std::string_view handle, const SiteOrigins& origins) {
    return channelHandleURL(handle, std::nullopt, origins);
}

bool isBotInterstitialText(std::string_view text) {
    const std::string lowered = text::lowercased(text);
    return lowered.contains("sign in to confirm") && lowered.contains("not a bot");
}

bool isUnavailableEmbedText(std::string_view text) {
    std::string lowered = text::lowercased(text);
    // En and em dashes read as hyphens: "152–4" is the same code.
    for (const std::string_view dash : {std::string_view("\u2013"), std::string_view("\u2014")}) {
        // Each UTF-8 dash is three bytes and becomes the one-byte "-"; the search resumes one byte
        // past the replacement, so dashes that follow one another are each replaced.
        for (auto at = lowered.find(dash); at != std::string::npos; at = lowered.find(dash, at + 1)) {
            lowered.replace(at, dash.size(), "-");
        }
    }
    return lowered.contains("152-4") || lowered.contains("152 - 4") ||
           (lowered.contains("this video is unavailable") && lowered.contains("error code"));
}

std::optional<bool> flagReport(const Json& body, std::string_view kind, std::string_view name) {
    if (!body.is_string()) return std::nullopt;
    const std::string_view message = body.get_ref<const std::string&>();
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        // Splits at every colon: "a:b:1" gives "a", "b", "1"; "a:b" gives two fields and "a:b:1:"
        // four, so both fail the count below; an empty message gives one empty field.
        const std::size_t colon = message.find(':', start);
        fields.push_back(
            message.substr(start, colon == std::string_view::npos ? std::string_view::npos : colon - start));
        if (colon == std::string_view::npos) break;
        start = colon + 1;
    }
    if (fields.size() != 3 || fields[0] != kind || fields[1] != name) return std::nullopt;
    if (fields[2] == "1") return true;
    if (fields[2] == "0") return false;
    return std::nullopt;
}

}  // namespace telvane::YouTubeURL
