#include "TelvaneCore/Site/ChannelPageURL.h"

#include <fmt/format.h>

#include "TelvaneCore/Site/IdShape.h"
#include "TelvaneCore/Site/YouTubeURL.h"

namespace telvane::ChannelPageURL {

namespace {

// Characters a URL path may carry as they are: unreserved, sub-delimiters,
// ":", "@" and "/". Everything else is percent-encoded byte by byte.
bool allowedInPath(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '-':
        case '.':
        case '_':
        case '~':
        case '!':
        case '$':
        case '&':
        case '\'':
        case '(':
        case ')':
        case '*':
        case '+':
        case ',':
        case ';':
        case '=':
        case ':':
        case '@':
        case '/': return true;
        default: return false;
    }
}

std::string escapedPath(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (const char byte : path) {
        const auto c = static_cast<unsigned char>(byte);
        if (allowedInPath(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out += fmt::format("%{:02X}", c);
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> id(std::string_view channelId, std::optional<std::string_view> path) {
    if (!isChannelIdShape(channelId)) return std::nullopt;
    std::string url = "https://" + std::string(YouTubeURL::watchHost) + "/channel/" + std::string(channelId);
    if (path) url += "/" + escapedPath(*path);
    return url;
}

std::vector<std::string> streamPages(std::string_view channelId) {
    std::vector<std::string> urls;
    for (auto subPage : streamSubPages) {
        if (auto url = id(channelId, subPage)) urls.push_back(std::move(*url));
    }
    return urls;
}

}  // namespace telvane::ChannelPageURL
