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

// Percent-encodes every byte a URL path may not carry as it is (anything but
// unreserved characters, sub-delimiters, ":", "@" and "/").
std::string percentEncodedPath(std::string_view path);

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
