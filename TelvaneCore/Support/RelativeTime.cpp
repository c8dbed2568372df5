#include "TelvaneCore/Support/RelativeTime.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "TelvaneCore/Support/Text.h"

namespace telvane {

namespace {

struct Unit {
    std::string_view word;
    std::int64_t seconds;
};

constexpr Unit kUnits[] = {
    {"second", 1},    {"minute", 60},     {"hour", 3600},     {"day", 86400},
    {"week", 604800}, {"month", 2592000}, {"year", 31536000},
};

}  // namespace

namespace {

// Whether `word` (lower-case ASCII) occurs in `text` in any case. Only ASCII
// letters lower-case to these letters, so a text without either word reads
// as no age without being case-mapped.
bool holdsWord(std::string_view text, std::string_view word) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == b; }) != text.end();
}

}  // namespace

std::optional<Date> RelativeTime::date(std::string_view text, Date now) {
    if (!holdsWord(text, "ago") && !holdsWord(text, "now")) return std::nullopt;
    const std::string s = text::trimmed(text::lowercased(text));
    if (s == "just now" || s == "now") return now;

    // The two words before the first "ago" (words are split at single spaces).
    std::string_view beforeLast;
    std::string_view last;
    std::size_t wordsBefore = 0;
    bool agoFound = false;
    std::string_view rest = s;
    while (!rest.empty()) {
        const auto space = rest.find(' ');
        const auto piece = rest.substr(0, space);
        if (!piece.empty()) {
            if (piece == "ago") {
                agoFound = true;
                break;
            }
            beforeLast = last;
            last = piece;
            ++wordsBefore;
        }
        if (space == std::string_view::npos) break;
        rest.remove_prefix(space + 1);
    }
    if (!agoFound || wordsBefore < 2) return std::nullopt;

    const auto count = text::wholeNumber(beforeLast);
    if (!count || *count < 0) return std::nullopt;

    std::string_view word = last;
    if (!word.empty() && word.back() == 's') word.remove_suffix(1);
    const Unit* unit = nullptr;
    for (const Unit& u : kUnits) {
        if (u.word == word) unit = &u;
    }
    if (unit == nullptr) return std::nullopt;

    // A count taken from the page may be absurd: refuse what does not fit
    // rather than wrap around or land where no date can be shown.
    std::int64_t back = 0;
    if (__builtin_mul_overflow(*count, unit->seconds, &back)) return std::nullopt;
    const Date d = now - static_cast<double>(back);
    if (!d.isFormattable()) return std::nullopt;

    if (unit->seconds < static_cast<std::int64_t>(secondsPerHour)) return d;
    const Date hourStart = Date::fromUnix(std::floor(d.unixSeconds() / secondsPerHour) * secondsPerHour);
    return hourStart < now ? hourStart : now;
}

}  // namespace telvane
