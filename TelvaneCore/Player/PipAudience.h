#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "TelvaneCore/Model/AudienceReading.h"
#include "TelvaneCore/Support/Date.h"

namespace telvane {

// The audience a player window shows beside its title.
struct PipAudience {
    static constexpr double refreshSeconds = 15;
    static constexpr double refreshJitter = 0.15;

    std::optional<std::int64_t> watching;
    std::optional<std::string> subscribers;  // the site's own abbreviated text
    std::optional<std::int64_t> likes;

    bool isEmpty() const { return !watching && !subscribers && !likes; }
    // A reading without a field keeps the old value; "not live" clears the watching count.
    PipAudience updated(const AudienceReading& reading) const;

    // What is left of the interval since the last refresh, never below 0.
    static double secondsUntilRefresh(std::optional<Date> lastRefresh, Date now, double interval);
    // 12.75 to 17.25 s for a unit from 0 to 1.
    static double jitteredRefreshSeconds(double unit);

    bool operator==(const PipAudience&) const = default;
};

}  // namespace telvane
