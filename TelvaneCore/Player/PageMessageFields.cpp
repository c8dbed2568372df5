/*
 * Parsers shared by page message handlers: the body as text, a colon split, and strict decimal,
 * integer and flag readings of a single field. Each reading gives nothing rather than a partial
 * value.
 */
#include "TelvaneCore/Player/PageMessageFields.h"

#include <charconv>
#include <cmath>

#include "TelvaneCore/Support/Text.h"

namespace telvane::PageMessageFields {

std::optional<std::string_view> text(const Json& body) {
    if (!body.is_string()) return std::nullopt;
    return std::string_view(body.get_ref<const std::string&>());
}

std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t colon = text.find(':', start);
        if (colon == std::string_view::npos) {
            // The last field runs to the end. Example: "a::b:" gives "a", "", "b" and "", and an
            // empty text gives one empty field.
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, colon - start));
        start = colon + 1;
    }
}

std::optional<double> decimal(std::string_view field) {
    if (field.empty()) return std::nullopt;
    // from_chars takes no "+", where the C library's reading does.
    std::string_view digits = field;
    if (digits.front() == '+') {
        digits.remove_prefix(1);
        // A lone "+" and a doubled sign such as "+-1" or "++1" are refused. from_chars reads a
        // single leading "-" itself.
        if (digits.empty() || digits.front() == '-' || digits.front() == '+') return std::nullopt;
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Nothing is returned for an unconsumed tail such as "1.5x", an out-of-range value, or a
    // spelled-out "inf" or "nan".
    if (ec != std::errc() || end != digits.data() + digits.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::int64_t> integer(std::string_view field) { return text::wholeNumber(field); }

std::optional<bool> flag(std::string_view field) {
    if (field == "1") return true;
    if (field == "0") return false;
    return std::nullopt;
}

}  // namespace telvane::PageMessageFields
