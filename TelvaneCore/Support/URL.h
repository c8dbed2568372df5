#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace telvane {

// An absolute URL read with libcurl's URL parser. Any scheme is accepted;
// a text without a scheme (a bare host and path) is not a URL.
struct ParsedURL {
    std::string scheme;
    std::string host;  // lower-cased; empty when the URL has none
    std::string path;  // percent escapes decoded
    std::optional<std::string> query;

    [[nodiscard]] static std::optional<ParsedURL> parse(std::string_view text);

    // The path's non-empty components, split at "/".
    std::vector<std::string> pathComponents() const;
};

// The scheme of a URL's text, lower-cased: the letters before the first ":"
// when they have a scheme's shape (also for "about:blank" and "data:…",
// which ParsedURL does not read). Nothing otherwise.
[[nodiscard]] std::optional<std::string> urlScheme(std::string_view text);

// Percent-encodes every byte a URL path may not carry as it is (anything but
// unreserved characters, sub-delimiters, ":", "@" and "/").
std::string percentEncodedPath(std::string_view path);

// Percent-encodes every byte outside the unreserved characters (letters,
// digits, "-", ".", "_", "~"), so the text survives as one query value:
// "&", "=", "+", "#" and spaces included.
std::string percentEncodedUnreserved(std::string_view text);

// One item of a query, in order; name and value percent-decoded (kept as
// written when an escape is malformed). An item without "=" has no value.
struct QueryItem {
    std::string name;
    std::optional<std::string> value;
    bool operator==(const QueryItem&) const = default;
};

// The items of a query (the part after "?", without it), split at "&".
std::vector<QueryItem> queryItems(std::string_view query);

// The raw pieces of an absolute URL's text, split without decoding: what
// comes before the path (scheme and authority), the path, the query without
// its "?" (absent when there is no "?") and the fragment with its "#".
struct URLTextParts {
    std::string_view head;
    std::string_view path;
    std::optional<std::string_view> query;
    std::string_view fragment;

    static URLTextParts split(std::string_view url);
    std::string joined() const;
};

// Undoes percent escapes; nothing when an escape is malformed or the result
// is not valid UTF-8.
[[nodiscard]] std::optional<std::string> percentDecoded(std::string_view text);

}  // namespace telvane
