/*
 * Answers local-calendar questions for one ICU time zone. Day-level operations set up a fresh
 * GregorianCalendar through calendarAt and read the result back through timeOf. Hour-level
 * operations only add the zone offset from offsetSeconds to Unix seconds. Copies share the zone
 * and the mutex through shared_ptr, so calls on any copy that touch the zone are serialised. Each
 * operation answers nothing for a missing zone, a non-finite instant or an ICU failure.
 */
#include "TelvaneCore/Support/HabitCalendar.h"

#include <cmath>

#include <fmt/format.h>
#include <unicode/gregocal.h>
#include <unicode/simpletz.h>
#include <unicode/timezone.h>

namespace telvane {

HabitCalendar HabitCalendar::current() {
    // Builds through the constructor so that the mutex is created, then replaces the zone with the
    // host's detected zone.
    HabitCalendar c("UTC");
    c.zone_ = std::shared_ptr<const icu::TimeZone>(icu::TimeZone::detectHostTimeZone());
    return c;
}

// ICU answers an unknown id with its unknown zone, whose offset is 0; zoneOrFixedOffset tests for
// that zone.
HabitCalendar::HabitCalendar(const std::string& zoneId)
    : zone_(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId))),
      mutex_(std::make_shared<std::mutex>()) {}

HabitCalendar HabitCalendar::zoneOrFixedOffset(const std::string& zoneId, int fallbackOffsetSeconds) {
    HabitCalendar c(zoneId);
    if (!c.zone_ || *c.zone_ == icu::TimeZone::getUnknown()) {
        // ICU offsets are in milliseconds: a fallback of 19800 seconds becomes 19800000.
        c.zone_ = std::make_shared<const icu::SimpleTimeZone>(fallbackOffsetSeconds * 1000,
                                                              icu::UnicodeString::fromUTF8("Fixed"));
    }
    return c;
}

namespace {

// A Gregorian calendar in the zone, set to the instant; nothing on failure.
std::unique_ptr<icu::GregorianCalendar> calendarAt(const icu::TimeZone& zone, Date date) {
    // NaN and infinity are rejected here before any ICU call.
    if (!std::isfinite(date.secondsSinceReferenceDate)) return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    auto calendar = std::make_unique<icu::GregorianCalendar>(zone, status);
    if (U_FAILURE(status)) return nullptr;
    // ICU's UDate counts milliseconds since 1970, so the instant is converted from Unix seconds.
    calendar->setTime(date.unixSeconds() * 1000.0, status);
    if (U_FAILURE(status)) return nullptr;
    return calendar;
}

std::optional<Date> timeOf(const icu::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    const UDate millis = calendar.getTime(status);
    if (U_FAILURE(status)) return std::nullopt;
    return Date::fromUnix(millis / 1000.0);
}

}  // namespace

std::optional<Date> HabitCalendar::startOfDay(Date date) const {
    if (!zone_) return std::nullopt;
    std::lock_guard lock(*mutex_);
    auto calendar = calendarAt(*zone_, date);
    if (!calendar) return std::nullopt;
    // Setting the time fields to zero keeps the local date; getTime then computes midnight in the
    // zone.
    calendar->set(UCAL_HOUR_OF_DAY, 0);
    calendar->set(UCAL_MINUTE, 0);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    return timeOf(*calendar);
}

std::optional<Date> HabitCalendar::addingDays(Date date, int days) const {
    if (!zone_) return std::nullopt;
    std::lock_guard lock(*mutex_);
    auto calendar = calendarAt(*zone_, date);
    if (!calendar) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // Adding days by calendar date keeps the local clock time, so the elapsed span across a
    // daylight-saving change is 23 or 25 hours per day.
    calendar->add(UCAL_DATE, days, status);
    if (U_FAILURE(status)) return std::nullopt;
    return timeOf(*calendar);
}

std::optional<std::string> HabitCalendar::dayText(Date date) const {
    if (!zone_) return std::nullopt;
    std::lock_guard lock(*mutex_);
    auto calendar = calendarAt(*zone_, date);
    if (!calendar) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // The extended year keeps years before 1 as plain numbers rather than era years; UCAL_MONTH
    // counts from 0.
    const int32_t year = calendar->get(UCAL_EXTENDED_YEAR, status);
    const int32_t month = calendar->get(UCAL_MONTH, status) + 1;
    const int32_t day = calendar->get(UCAL_DATE, status);
    // ICU does nothing when status already shows a failure, so one check after the three reads
    // covers all of them.
    if (U_FAILURE(status)) return std::nullopt;
    return fmt::format("{:04}-{:02}-{:02}", year, month, day);
}

std::optional<double> HabitCalendar::offsetSeconds(Date date) const {
    if (!zone_ || !std::isfinite(date.secondsSinceReferenceDate)) return std::nullopt;
    int32_t raw = 0;
    int32_t dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    {
        std::lock_guard lock(*mutex_);
        // Passing false means the instant is UTC; raw and dst are both in milliseconds, so a raw
        // offset of 3600000 plus 3600000 gives 7200 seconds.
        zone_->getOffset(date.unixSeconds() * 1000.0, false, raw, dst, status);
    }
    if (U_FAILURE(status)) return std::nullopt;
    return (static_cast<double>(raw) + dst) / 1000.0;
}

std::optional<int> HabitCalendar::weekday(Date date) const {
    auto offset = offsetSeconds(date);
    if (!offset) return std::nullopt;
    const double days = std::floor((date.unixSeconds() + *offset) / 86400.0);
    // 1 January 1970 was a Thursday (5).
    const long long d = static_cast<long long>(days);
    // The inner modulo can be negative, which the +7 corrects. Day 0 gives 5 (Thursday), and day
    // -5, 1969-12-27, gives ((-1)+7)%7+1 = 7 (Saturday).
    return static_cast<int>(((d + 4) % 7 + 7) % 7) + 1;
}

std::optional<int> HabitCalendar::hour(Date date) const {
    auto offset = offsetSeconds(date);
    if (!offset) return std::nullopt;
    const double local = date.unixSeconds() + *offset;
    // Always gives a value in 0...86399, even for local times before 1970: a local time of 90000
    // gives 3600, which is hour 1.
    const double secondsOfDay = local - std::floor(local / 86400.0) * 86400.0;
    return static_cast<int>(secondsOfDay / 3600.0);
}

std::optional<Date> HabitCalendar::startOfHour(Date date) const {
    auto offset = offsetSeconds(date);
    if (!offset) return std::nullopt;
    const double local = date.unixSeconds() + *offset;
    // Works in local time, so a half-hour zone starts its hours on the half hour in UTC: with an
    // offset of +19800, Unix 0 is 1800 seconds past the local hour, and the result is Unix -1800.
    return date - (local - std::floor(local / 3600.0) * 3600.0);
}

std::optional<Date> HabitCalendar::addingHours(Date date, int hours) const {
    // Hours are elapsed time, so a daylight-saving change does not skew them.
    if (!std::isfinite(date.secondsSinceReferenceDate)) return std::nullopt;
    return date + hours * 3600.0;
}

}  // namespace telvane
