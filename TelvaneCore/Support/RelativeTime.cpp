#include "TelvaneCore/Support/RelativeTime.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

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

std::optional<Date> RelativeTime::date(std::string_view text, Date now) {
    const std::string s = text::trimmed(text::lowercased(text));
    if (s == "just now" || s == "now") return now;

    std::vector<std::string_view> pieces;
    std::string_view rest = s;
    while (!rest.empty()) {
        const auto space = rest.find(' ');
        const auto piece = rest.substr(0, space);
        if (!piece.empty()) pieces.push_back(piece);
        if (space == std::string_view::npos) break;
        rest.remove_prefix(space + 1);
    }

    std::size_t ago = 0;
    while (ago < pieces.size() && pieces[ago] != "ago") ++ago;
    if (ago == pieces.size() || ago < 2) return std::nullopt;

    const auto count = text::wholeNumber(pieces[ago - 2]);
    if (!count || *count < 0) return std::nullopt;

    std::string_view word = pieces[ago - 1];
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
