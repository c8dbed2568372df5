#pragma once

#include <compare>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace telvane {

// An instant: seconds since 2001-01-01T00:00:00Z, as a double. Stored numbers
// in the state files use this reference, so boundaries match them exactly.
struct Date {
    double secondsSinceReferenceDate = 0;

    static constexpr double unixOffset = 978307200.0;  // 1970 -> 2001

    static constexpr Date fromUnix(double unixSeconds) { return Date{unixSeconds - unixOffset}; }
    constexpr double unixSeconds() const { return secondsSinceReferenceDate + unixOffset; }

    // The wall clock. Only the application edge calls this; rules take `now`.
    static Date now();

    // 0001-01-01 and 4001-01-01, the platform's sentinels for "no date".
    static constexpr Date distantPast() { return Date{-63114076800.0}; }
    static constexpr Date distantFuture() { return Date{63113904000.0}; }

    // 0001-01-01T00:00:00Z and 10000-01-01T00:00:00Z: the instants between
    // them are those ISO 8601 text can show (years 1 to 9999).
    static constexpr Date firstFormattable() { return Date{-63113904000.0}; }
    static constexpr Date endOfFormattable() { return Date{252423993600.0}; }
    constexpr bool isFormattable() const { return *this >= firstFormattable() && *this < endOfFormattable(); }
    // A number read from elsewhere as an instant; nothing (not NaN, not an
    // instant beyond year 9999) unless it is formattable.
    [[nodiscard]] static constexpr std::optional<Date> formattableFromUnix(double unixSeconds) {
        const Date date = fromUnix(unixSeconds);
        if (!date.isFormattable()) return std::nullopt;
        return date;
    }

    constexpr Date operator+(double seconds) const { return Date{secondsSinceReferenceDate + seconds}; }
    constexpr Date operator-(double seconds) const { return Date{secondsSinceReferenceDate - seconds}; }
    constexpr double operator-(Date other) const { return secondsSinceReferenceDate - other.secondsSinceReferenceDate; }
    Date& operator+=(double seconds) {
        secondsSinceReferenceDate += seconds;
        return *this;
    }

    constexpr auto operator<=>(const Date&) const = default;
};

// How a file writes its instants: ISO 8601 text or the reference-date number.
enum class DateForm { iso8601, referenceSeconds };

// "2024-05-01T12:30:00Z": whole seconds (fraction dropped), UTC.
std::string formatISO8601(Date date);

// Strict internet date-time: "yyyy-MM-ddTHH:mm:ss" then "Z" or an offset
// "+HH:MM" / "-HH:MM". No fractions, no spaces, every field in range.
[[nodiscard]] std::optional<Date> parseISO8601(std::string_view text);

// Civil UTC fields of an instant (proleptic Gregorian).
struct CivilTime {
    int year, month, day, hour, minute, second;
};
CivilTime civilUTC(Date date);
Date fromCivilUTC(int year, int month, int day, int hour = 0, int minute = 0, double second = 0);

// "yyyyMMdd-HHmmss" in UTC, the stamp of set-aside copies.
std::string formatCompactStampUTC(Date date);

// Where "now" comes from; injected so that tests can fix it.
using Clock = std::function<Date()>;
Clock systemClock();

}  // namespace telvane
