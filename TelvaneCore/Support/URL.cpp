#include "TelvaneCore/Support/URL.h"

#include <memory>

#include <curl/curl.h>

namespace telvane {

namespace {

struct URLHandle {
    CURLU* h = curl_url();
    ~URLHandle() { curl_url_cleanup(h); }
};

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
    if (curl_url_set(url.h, CURLUPART_URL, input.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) return std::nullopt;
    ParsedURL parsed;
    parsed.scheme = part(url.h, CURLUPART_SCHEME).value_or("");
    std::string host = part(url.h, CURLUPART_HOST).value_or("");
    for (char& c : host) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    parsed.host = std::move(host);
    parsed.path = part(url.h, CURLUPART_PATH, CURLU_URLDECODE).value_or("");
    parsed.query = part(url.h, CURLUPART_QUERY);
    return parsed;
}

std::vector<std::string> ParsedURL::pathComponents() const {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        if (end > start) out.push_back(path.substr(start, end - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return out;
}

}  // namespace telvane
