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

    // 1 = Sunday … 7 = Saturday.
    [[nodiscard]] std::optional<int> weekday(Date date) const;
    [[nodiscard]] std::optional<int> hour(Date date) const;
    [[nodiscard]] std::optional<Date> startOfHour(Date date) const;
    [[nodiscard]] std::optional<Date> addingHours(Date date, int hours) const;

    // Seconds east of UTC at the instant.
    [[nodiscard]] std::optional<double> offsetSeconds(Date date) const;

private:
    std::shared_ptr<const icu::TimeZone> zone_;
    std::shared_ptr<std::mutex> mutex_;
};

}  // namespace telvane
