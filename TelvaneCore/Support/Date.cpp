/*
 * Converts between the stored reference-date instants and proleptic Gregorian UTC fields using
 * whole-day arithmetic on Unix seconds, then formats and strictly parses ISO 8601 text on top of
 * that conversion. civilUTC feeds both formatters, while parseISO8601 validates each field before
 * handing it to fromCivilUTC and then removes the zone offset. The anonymous helpers are pure
 * integer arithmetic with no shared state.
 */
#include "TelvaneCore/Support/Date.h"

#include <chrono>
#include <cmath>

#include <fmt/format.h>

namespace telvane {

namespace {

// Howard Hinnant's civil-date algorithms, exact for the proleptic calendar.
constexpr long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Counts years from March, so February, with its leap day, ends the counting year; January and
    // February therefore belong to the previous year. Tracing 1970-01-01: y becomes 1969, era 4,
    // yoe 369, doy 306, doe 135080, and 4*146097+135080-719468 gives 0.
    y -= m <= 2;
    // Rounds the era down rather than toward zero for negative years, so yoe always lands in
    // 0...399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

struct YMD {
    long long y;
    unsigned m, d;
};

constexpr YMD civilFromDays(long long z) {
    // Shifts the count so that day 0 is the start of a March-based era; the returned year is
    // raised back by one for January and February.
    z += 719468;
    // Rounds down for negative day counts, so doe always lands in 0...146096.
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {y + (m <= 2), m, d};
}

// Expects a month of 1...12; the table index has no check.
constexpr bool isLeap(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

constexpr unsigned daysInMonth(long long y, unsigned m) {
    constexpr unsigned table[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : table[m - 1];
}

// Accepts only ASCII digits, with no sign, and leaves out untouched when it fails.
bool readDigits(std::string_view text, size_t pos, size_t count, int& out) {
    if (pos + count > text.size()) return false;
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

}  // namespace

// Keeps the fraction of a second, because the clock is read as a double count.
Date Date::now() {
    using namespace std::chrono;
    const auto since = duration_cast<duration<double>>(system_clock::now().time_since_epoch());
    return fromUnix(since.count());
}

// Floors first, so a fractional instant is shown in the second it falls within; the formatters
// therefore drop fractions.
CivilTime civilUTC(Date date) {
    const double unix = std::floor(date.unixSeconds());
    const long long total = static_cast<long long>(unix);
    long long days = total / 86400;
    long long rem = total % 86400;
    // Integer division truncates toward zero, so a negative remainder is moved into the previous
    // day: Unix -1 gives days -1 and rem 86399, which is 1969-12-31 23:59:59.
    if (rem < 0) {
        rem += 86400;
        days -= 1;
    }
    const YMD ymd = civilFromDays(days);
    return {static_cast<int>(ymd.y),      static_cast<int>(ymd.m),           static_cast<int>(ymd.d),
            static_cast<int>(rem / 3600), static_cast<int>(rem % 3600 / 60), static_cast<int>(rem % 60)};
}

Date fromCivilUTC(int year, int month, int day, int hour, int minute, double second) {
    const long long days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return Date::fromUnix(static_cast<double>(days) * 86400.0 + hour * 3600.0 + minute * 60.0 + second);
}

std::string formatISO8601(Date date) {
    const CivilTime c = civilUTC(date);
    return fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}Z", c.year, c.month, c.day, c.hour, c.minute,
                       c.second);
}

std::string formatCompactStampUTC(Date date) {
    const CivilTime c = civilUTC(date);
    return fmt::format("{:04d}{:02d}{:02d}-{:02d}{:02d}{:02d}", c.year, c.month, c.day, c.hour, c.minute, c.second);
}

std::optional<Date> parseISO8601(std::string_view text) {
    int year, month, day, hour, minute, second;
    // Twenty characters is the shortest accepted form, "yyyy-MM-ddTHH:mm:ssZ", and it guarantees
    // that indices 0...19 exist.
    if (text.size() < 20) return std::nullopt;
    if (!readDigits(text, 0, 4, year) || text[4] != '-' || !readDigits(text, 5, 2, month) || text[7] != '-' ||
        !readDigits(text, 8, 2, day) || (text[10] != 'T' && text[10] != 't') || !readDigits(text, 11, 2, hour) ||
        text[13] != ':' || !readDigits(text, 14, 2, minute) || text[16] != ':' || !readDigits(text, 17, 2, second)) {
        return std::nullopt;
    }
    // The month range is checked before daysInMonth runs, and the short-circuit order keeps its
    // table index inside 1...12. Second 60 is rejected.
    if (month < 1 || month > 12 || day < 1 ||
        static_cast<unsigned>(day) > daysInMonth(year, static_cast<unsigned>(month)) || hour > 23 || minute > 59 ||
        second > 59) {
        return std::nullopt;
    }
    int offsetSeconds = 0;
    const std::string_view zone = text.substr(19);
    // Anything after the zone, including trailing text, fails, because the zone must be exactly
    // one character or exactly six.
    if (zone == "Z" || zone == "z") {
        offsetSeconds = 0;
    } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':') {
        int oh, om;
        if (!readDigits(zone, 1, 2, oh) || !readDigits(zone, 4, 2, om) || oh > 23 || om > 59) return std::nullopt;
        offsetSeconds = (oh * 3600 + om * 60) * (zone[0] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    // Local time minus the offset gives UTC: "2024-05-01T12:30:00+02:00" has an offset of 7200 and
    // yields 10:30:00Z.
    return fromCivilUTC(year, month, day, hour, minute, second) - offsetSeconds;
}

Clock systemClock() {
    // The lambda reads the wall clock on each call, not once when the Clock is made.
    return [] { return Date::now(); };
}

}  // namespace telvane
