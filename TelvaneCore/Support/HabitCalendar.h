#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "TelvaneCore/Support/Date.h"

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class TimeZone;
U_NAMESPACE_END

namespace telvane {

// The user's Gregorian calendar in one time zone: weekday and hour of an
// instant, the start of its hour, and adding hours. Tests pass a fixed zone.
class HabitCalendar {
public:
    // The system's current zone (so a change of zone is followed by making a new one).
    static HabitCalendar current();
    // An IANA zone id such as "Asia/Kolkata"; an unknown id gives UTC.
    explicit HabitCalendar(const std::string& zoneId);
    // The zone of that id, or a fixed offset east of UTC when the id is unknown.
    static HabitCalendar zoneOrFixedOffset(const std::string& zoneId, int fallbackOffsetSeconds);

    // 1 = Sunday … 7 = Saturday.
    [[nodiscard]] std::optional<int> weekday(Date date) const;
    [[nodiscard]] std::optional<int> hour(Date date) const;
    [[nodiscard]] std::optional<Date> startOfHour(Date date) const;
    [[nodiscard]] std::optional<Date> addingHours(Date date, int hours) const;

    // Local midnight of the instant's day, and whole calendar days added in
    // the zone (so a day is 23 or 25 hours across a daylight-saving change).
    [[nodiscard]] std::optional<Date> startOfDay(Date date) const;
    [[nodiscard]] std::optional<Date> addingDays(Date date, int days) const;
    // The local day as "yyyy-MM-dd".
    [[nodiscard]] std::optional<std::string> dayText(Date date) const;

    // Seconds east of UTC at the instant.
    [[nodiscard]] std::optional<double> offsetSeconds(Date date) const;

private:
    std::shared_ptr<const icu::TimeZone> zone_;
    std::shared_ptr<std::mutex> mutex_;
};

}  // namespace telvane
