/*
 * Derives the image addresses shown on cards. Each result passes sanitizeMediaURL, which lets
 * through only https addresses on the site's own hosts. Large thumbnails on the image domain are
 * swapped for smaller renditions, and a refreshing card gets a "t" query item so each epoch gives
 * a distinct address. Query items are handled as raw "&"-separated text, so the other items keep
 * their original encoding.
 */
#include <string>
#include <vector>

#include "TelvaneCore/Site/SiteHosts.h"
#include "TelvaneCore/Site/YouTubeURL.h"
#include "TelvaneCore/Support/Text.h"
#include "TelvaneCore/Support/URL.h"

namespace telvane::YouTubeURL {

namespace {

// An empty query gives no items, but "a&&b" gives an empty middle item and a trailing "&" an empty
// last one, and both are kept.
std::vector<std::string_view> rawQueryItems(std::string_view query) {
    std::vector<std::string_view> items;
    if (query.empty()) return items;
    std::size_t start = 0;
    while (true) {
        const std::size_t amp = query.find('&', start);
        items.push_back(query.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start));
        if (amp == std::string_view::npos) break;
        start = amp + 1;
    }
    return items;
}

// Only the name before "=" is compared, decoded when it decodes and as written otherwise, so
// "%74=1" counts as "t".
bool itemIsNamed(std::string_view item, std::string_view name) {
    const std::string_view raw = item.substr(0, item.find('='));
    return percentDecoded(raw).value_or(std::string(raw)) == name;
}

bool hasQueryItem(std::optional<std::string_view> query, std::string_view name) {
    if (!query) return false;
    for (auto item : rawQueryItems(*query)) {
        if (itemIsNamed(item, name)) return true;
    }
    return false;
}

bool isOnImageDomain(const ParsedURL& url) { return url.host.contains(SiteHosts::imageDomain); }

// The URL with every "t" item dropped and "t" = epoch appended as the last one.
std::string stamped(std::string_view url, std::int64_t epoch) {
    // Example: "…?x=1&t=5&y=2" with epoch 9 becomes "…?x=1&y=2&t=9". Each kept item is followed by
    // "&", so the new "t" needs no separator check.
    auto parts = URLTextParts::split(url);
    std::string query;
    if (parts.query) {
        for (auto item : rawQueryItems(*parts.query)) {
            if (itemIsNamed(item, "t")) continue;
            query += item;
            query += '&';
        }
    }
    query += "t=" + std::to_string(epoch);
    parts.query = query;
    return parts.joined();
}

}  // namespace

std::optional<std::string> sanitizeMediaURL(std::string_view url) {
    auto parsed = ParsedURL::parse(url);
    if (!parsed || text::lowercased(parsed->scheme) != "https" || parsed->host.empty()) return std::nullopt;
    const std::string& host = parsed->host;
    // The given text is returned, not a re-serialised form.
    if (SiteHosts::isOwnHost(host)) return std::string(url);
    return std::nullopt;
}

std::string resizedThumbnailURL(std::string_view url) {
    auto parsed = ParsedURL::parse(url);
    if (!parsed || !isOnImageDomain(*parsed)) return std::string(url);
    auto parts = URLTextParts::split(url);
    if (hasQueryItem(parts.query, "sqp")) return std::string(url);
    const std::size_t slash = parts.path.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? parts.path : parts.path.substr(slash + 1);
    std::string_view replacement;
    // Example: "…/vi/ID/maxresdefault.jpg" becomes "…/vi/ID/hqdefault.jpg", and large live stills
    // become mqdefault_live.jpg. Any other file name, hqdefault.jpg included, is returned as it
    // is.
    if (last == "maxresdefault.jpg" || last == "sddefault.jpg") {
        replacement = "hqdefault.jpg";
    } else if (last == "maxresdefault_live.jpg" || last == "sddefault_live.jpg" || last == "hqdefault_live.jpg") {
        replacement = "mqdefault_live.jpg";
    } else {
        return std::string(url);
    }
    const std::string path =
        std::string(parts.path.substr(0, parts.path.size() - last.size())) + std::string(replacement);
    parts.path = path;
    return parts.joined();
}

std::optional<std::string> placeholderThumbnailURL(const std::optional<std::string>& snapshotThumbnail) {
    if (!snapshotThumbnail || !ParsedURL::parse(*snapshotThumbnail)) return std::nullopt;
    return sanitizeMediaURL(*snapshotThumbnail);
}

std::optional<std::string> cardFallbackThumbnailURL(const std::optional<std::string>& videoId) {
    if (!videoId) return std::nullopt;
    auto standard = thumbnailURL(*videoId);
    if (!standard) return std::nullopt;
    return sanitizeMediaURL(resizedThumbnailURL(*standard));
}

std::optional<std::string> cardThumbnailURL(const std::optional<std::string>& snapshotThumbnail,
                                            const std::optional<std::string>& videoId, bool refreshing,
                                            std::int64_t epoch) {
    // While refreshing with a valid id, a snapshot on the image domain is re-stamped and shrunk.
    // Otherwise the live still for this epoch is used.
    if (refreshing && videoId && videoIdIsValid(*videoId)) {
        if (snapshotThumbnail) {
            auto parsed = ParsedURL::parse(*snapshotThumbnail);
            if (parsed && isOnImageDomain(*parsed)) {
                return sanitizeMediaURL(resizedThumbnailURL(stamped(*snapshotThumbnail, epoch)));
            }
        }
        auto still = liveStillURL(*videoId, epoch);
        return still ? sanitizeMediaURL(*still) : std::nullopt;
    }
    std::optional<std::string> candidate;
    // Otherwise the snapshot wins when it parses. If it does not, the standard thumbnail for the
    // id (an empty id when there is none) is used. Either one is shrunk and then checked.
    if (snapshotThumbnail && ParsedURL::parse(*snapshotThumbnail)) {
        candidate = *snapshotThumbnail;
    } else {
        candidate = thumbnailURL(videoId.value_or(""));
    }
    if (!candidate) return std::nullopt;
    return sanitizeMediaURL(resizedThumbnailURL(*candidate));
}

}  // namespace telvane::YouTubeURL
