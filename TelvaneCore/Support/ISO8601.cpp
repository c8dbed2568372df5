#include "TelvaneCore/Support/ISO8601.h"

#include <string>

namespace telvane {

namespace {

// "yyyy-MM-ddTHH:mm:ss" is 19 bytes; a fraction starts right after it.
constexpr std::size_t kSecondsEnd = 19;

std::optional<Date> parseWithFraction(std::string_view text) {
    if (text.size() <= kSecondsEnd + 1 || text[kSecondsEnd] != '.') return std::nullopt;
    std::size_t pos = kSecondsEnd + 1;
    double fraction = 0;
    double scale = 0.1;
    const std::size_t digitsStart = pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        fraction += (text[pos] - '0') * scale;
        scale /= 10;
        ++pos;
    }
    if (pos == digitsStart) return std::nullopt;
    std::string whole(text.substr(0, kSecondsEnd));
    whole.append(text.substr(pos));
    const auto date = parseISO8601(whole);
    if (!date) return std::nullopt;
    return *date + fraction;
}

}  // namespace

std::optional<Date> ISO8601::parse(std::string_view text) {
    auto date = parseWithFraction(text);
    if (!date) date = parseISO8601(text);
    // Year 0000, or an offset across either end, leaves what can be shown.
    if (!date || !date->isFormattable()) return std::nullopt;
    return date;
}

}  // namespace telvane
