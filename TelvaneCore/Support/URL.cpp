/*
 * URL helpers for the rest of the library. ParsedURL::parse uses libcurl's URL API to get the
 * scheme, lower-cased host, decoded path and raw query. The other functions work on the text
 * alone: checking a scheme, percent-decoding and encoding, splitting a query into items, and
 * URLTextParts. URLTextParts cuts a URL into head, path, query and fragment as views into the
 * caller's string and joins them back byte for byte.
 */
#include "TelvaneCore/Support/URL.h"

#include <memory>

#include <curl/curl.h>

#include "TelvaneCore/Support/Text.h"

namespace telvane {

namespace {

// Owns one libcurl URL handle and frees it when the scope ends; curl_url can return null, which
// parse checks.
struct URLHandle {
    CURLU* h = curl_url();
    ~URLHandle() { curl_url_cleanup(h); }
};

// The string libcurl allocates is copied and then freed with curl_free; a part that is absent or
// fails comes back as nothing.
std::optional<std::string> part(CURLU* h, CURLUPart which, unsigned flags = 0) {
    char* out = nullptr;
    if (curl_url_get(h, which, &out, flags) != CURLUE_OK || out == nullptr) return std::nullopt;
    std::string value(out);
    curl_free(out);
    return value;
}

}  // namespace

std::optional<ParsedURL> ParsedURL::parse(std::string_view text) {
    // The parser needs a terminated string and would stop at an inner NUL.
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    URLHandle url;
    if (!url.h) return std::nullopt;
    const std::string input(text);
    // CURLU_NON_SUPPORT_SCHEME lets schemes that libcurl cannot fetch parse as well.
    if (curl_url_set(url.h, CURLUPART_URL, input.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return std::nullopt;
    ParsedURL parsed;
    parsed.scheme = part(url.h, CURLUPART_SCHEME).value_or("");
    std::string host = part(url.h, CURLUPART_HOST).value_or("");
    // Only ASCII letters are lowered.
    for (char& c : host) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    parsed.host = std::move(host);
    // The path is decoded but the query is kept raw; a missing path reads as "" while a missing
    // query stays empty.
    parsed.path = part(url.h, CURLUPART_PATH, CURLU_URLDECODE).value_or("");
    parsed.query = part(url.h, CURLUPART_QUERY);
    return parsed;
}

std::optional<std::string> urlScheme(std::string_view text) {
    const std::size_t colon = text.find(':');
    // A leading colon or no colon at all means there is no scheme.
    if (colon == 0 || colon == std::string_view::npos) return std::nullopt;
    const std::string_view scheme = text.substr(0, colon);
    const auto isAlpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!isAlpha(scheme.front())) return std::nullopt;
    std::string lowered;
    lowered.reserve(scheme.size());
    for (const char c : scheme) {
        if (!isAlpha(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return std::nullopt;
        lowered.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return lowered;
}

std::optional<std::string> percentDecoded(std::string_view text) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // A "%" needs two characters after it: "%4" at the end fails.
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = hex(text[i + 1]);
        const int lo = hex(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    // The decoded bytes must be well-formed UTF-8. A U+FFFD that did not come from literal EF BF
    // BD bytes marks a bad sequence, so "%FF" fails while "%EF%BF%BD" is kept.
    std::size_t pos = 0;
    while (pos < out.size()) {
        const std::size_t before = pos;
        if (text::nextCodePoint(out, pos) == U'\uFFFD' && out.compare(before, 3, "\xEF\xBF\xBD") != 0)
            return std::nullopt;
    }
    return out;
}

std::vector<std::string> ParsedURL::pathComponents() const {
    std::vector<std::string> out;
    std::size_t start = 0;
    // Empty components are dropped: "/a//b/" gives {"a", "b"}.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start) out.push_back(path.substr(start, end - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return out;
}

namespace {

// Unreserved characters, the sub-delimiters, ":" and "@", plus "/" so that segment separators
// survive.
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

template <class Keep>
std::string percentEncodedExcept(std::string_view text, Keep keep) {
    // Upper-case hex digits, one escape per byte: a space becomes "%20" and a two-byte "é" becomes
    // "%C3%A9".
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char byte : text) {
        const auto c = static_cast<unsigned char>(byte);
        if (keep(c)) {
            out.push_back(byte);
        } else {
            out.push_back('%');
            out.push_back(hexDigits[c >> 4]);
            out.push_back(hexDigits[c & 0xF]);
        }
    }
    return out;
}

}  // namespace

std::string percentEncodedPath(std::string_view path) { return percentEncodedExcept(path, allowedInPath); }

std::string percentEncodedUnreserved(std::string_view text) {
    // Only the unreserved characters stay, so "/" becomes "%2F".
    return percentEncodedExcept(text, [](unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
               c == '_' || c == '~';
    });
}

std::vector<QueryItem> queryItems(std::string_view query) {
    std::vector<QueryItem> items;
    if (query.empty()) return items;
    // An item that fails to decode is kept as its raw text rather than dropped.
    auto decoded = [](std::string_view raw) { return percentDecoded(raw).value_or(std::string(raw)); };
    std::size_t start = 0;
    while (true) {
        const std::size_t amp = query.find('&', start);
        const std::string_view item =
            query.substr(start, amp == std::string_view::npos ? std::string_view::npos : amp - start);
        // Only the first "=" splits an item: "a&b=&c=x=y" gives (a, nothing), (b, ""), (c, "x=y").
        const std::size_t eq = item.find('=');
        if (eq == std::string_view::npos) {
            items.push_back({decoded(item), std::nullopt});
        } else {
            items.push_back({decoded(item.substr(0, eq)), decoded(item.substr(eq + 1))});
        }
        if (amp == std::string_view::npos) break;
        start = amp + 1;
    }
    return items;
}

URLTextParts URLTextParts::split(std::string_view url) {
    URLTextParts parts;
    // The fragment keeps its "#" while the query drops its "?", matching how joined puts them
    // back.
    const std::size_t hash = url.find('#');
    if (hash != std::string_view::npos) {
        parts.fragment = url.substr(hash);
        url = url.substr(0, hash);
    }
    const std::size_t question = url.find('?');
    if (question != std::string_view::npos) {
        parts.query = url.substr(question + 1);
        url = url.substr(0, question);
    }
    // The path starts at the first "/" after the authority.
    const std::size_t scheme = url.find("://");
    const std::size_t authority = scheme == std::string_view::npos ? 0 : scheme + 3;
    const std::size_t slash = url.find('/', authority);
    parts.head = url.substr(0, slash == std::string_view::npos ? url.size() : slash);
    parts.path = slash == std::string_view::npos ? std::string_view{} : url.substr(slash);
    return parts;
}

std::string URLTextParts::joined() const {
    std::string out(head);
    out += path;
    // "?" is written only for a query that is present, so an empty query still round-trips: "x?"
    // splits and joins back to "x?".
    if (query) {
        out += '?';
        out += *query;
    }
    out += fragment;
    return out;
}

}  // namespace telvane
