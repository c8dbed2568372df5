#include "TelvaneCore/Support/PageText.h"

#include <cstring>

#include <simdjson.h>

#include "TelvaneCore/Support/Text.h"

namespace telvane {

namespace {

std::string_view view(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Byte offset just past the first occurrence of `marker`, or npos.
std::size_t markerEnd(std::string_view marker, std::string_view text) {
    if (marker.empty()) return 0;
    if (text.size() < marker.size()) return std::string_view::npos;
    const void* hit = ::memmem(text.data(), text.size(), marker.data(), marker.size());
    if (hit == nullptr) return std::string_view::npos;
    return static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) + marker.size();
}

bool isSpaceByte(char c) { return (c >= 0x09 && c <= 0x0D) || c == 0x20; }

}  // namespace

std::string PageText::decodeRepairing(std::string_view bytes, std::size_t extraCapacity) {
    std::string out;
    if (simdjson::validate_utf8(bytes.data(), bytes.size())) {
        out.reserve(bytes.size() + extraCapacity);
        out.assign(bytes);
        return out;
    }
    out.reserve(bytes.size() + 16 + extraCapacity);
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t start = pos;
        const char32_t c = text::nextCodePoint(bytes, pos);
        if (c == U'\uFFFD' && !(pos - start == 3 && bytes.substr(start, 3) == "\xEF\xBF\xBD")) {
            out += "\xEF\xBF\xBD";
        } else {
            out.append(bytes.substr(start, pos - start));
        }
    }
    return out;
}

std::optional<std::string> PageText::after(std::string_view marker, std::string_view text, std::int64_t limit) {
    const std::size_t start = markerEnd(marker, text);
    if (start == std::string_view::npos) return std::nullopt;
    if (limit <= 0 || start >= text.size()) return std::string();
    const std::size_t available = text.size() - start;
    const std::size_t length =
        static_cast<std::uint64_t>(limit) < available ? static_cast<std::size_t>(limit) : available;
    return decodeRepairing(text.substr(start, length));
}

std::optional<std::string> PageText::after(std::span<const std::uint8_t> marker, std::span<const std::uint8_t> utf8,
                                           std::int64_t limit) {
    return after(view(marker), view(utf8), limit);
}

std::optional<std::string> PageText::jsonObject(std::string_view marker, std::string_view text) {
    std::size_t pos = markerEnd(marker, text);
    if (pos == std::string_view::npos || pos >= text.size()) return std::nullopt;
    while (pos < text.size() && isSpaceByte(text[pos])) ++pos;
    if (pos >= text.size() || text[pos] != '{') return std::nullopt;

    const std::size_t open = pos;
    std::size_t depth = 0;
    bool inString = false;
    bool escape = false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (inString) {
            if (escape) {
                escape = false;
            } else if (c == '\\') {
                escape = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            if (--depth == 0) return decodeRepairing(text.substr(open, pos - open + 1), resultPadding);
        }
    }
    return std::nullopt;
}

std::optional<std::string> PageText::jsonObject(std::span<const std::uint8_t> marker,
                                                std::span<const std::uint8_t> utf8) {
    return jsonObject(view(marker), view(utf8));
}

}  // namespace telvane
