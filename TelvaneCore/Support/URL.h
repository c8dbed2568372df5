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

// Undoes percent escapes; nothing when an escape is malformed or the result
// is not valid UTF-8.
[[nodiscard]] std::optional<std::string> percentDecoded(std::string_view text);

}  // namespace telvane
