#include "TelvaneCore/Support/HabitCalendar.h"

#include <cmath>

#include <unicode/timezone.h>

namespace telvane {

HabitCalendar HabitCalendar::current() {
    HabitCalendar c("UTC");
    c.zone_ = std::shared_ptr<const icu::TimeZone>(icu::TimeZone::detectHostTimeZone());
    return c;
}

HabitCalendar::HabitCalendar(const std::string& zoneId)
    : zone_(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zoneId))),
      mutex_(std::make_shared<std::mutex>()) {}

std::optional<double> HabitCalendar::offsetSeconds(Date date) const {
    if (!zone_ || !std::isfinite(date.secondsSinceReferenceDate)) return std::nullopt;
    int32_t raw = 0;
    int32_t dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    {
        std::lock_guard lock(*mutex_);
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
    return static_cast<int>(((d + 4) % 7 + 7) % 7) + 1;
}

std::optional<int> HabitCalendar::hour(Date date) const {
    auto offset = offsetSeconds(date);
    if (!offset) return std::nullopt;
    const double local = date.unixSeconds() + *offset;
    const double secondsOfDay = local - std::floor(local / 86400.0) * 86400.0;
    return static_cast<int>(secondsOfDay / 3600.0);
}

std::optional<Date> HabitCalendar::startOfHour(Date date) const {
    auto offset = offsetSeconds(date);
    if (!offset) return std::nullopt;
    const double local = date.unixSeconds() + *offset;
    return date - (local - std::floor(local / 3600.0) * 3600.0);
}

std::optional<Date> HabitCalendar::addingHours(Date date, int hours) const {
    // Hours are elapsed time, so a daylight-saving change does not skew them.
    if (!std::isfinite(date.secondsSinceReferenceDate)) return std::nullopt;
    return date + hours * 3600.0;
}

}  // namespace telvane
