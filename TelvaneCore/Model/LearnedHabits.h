#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TelvaneCore/Model/LiveSnapshot.h"
#include "TelvaneCore/Model/ScheduleOutcome.h"
#include "TelvaneCore/Support/Date.h"
#include "TelvaneCore/Support/HabitCalendar.h"

namespace telvane {

// Learns at which hours of weekdays and weekends a channel usually goes live,
// so that off-habit polling can slow down; and whether it often misses its
// own schedules.
struct LearnedHabits {
    static constexpr bool enabled = true;
    static constexpr double offHabitInterval = 300;
    static constexpr std::size_t minObservations = 5;
    static constexpr double minHistorySpan = 1209600;
    static constexpr double halfLife = 1814400;
    static constexpr double habitThreshold = 0.25;
    static constexpr double recentLiveGuard = 10800;
    static constexpr std::size_t scheduleRecordWindow = 3;
    static constexpr std::size_t noShowsToDistrust = 2;

    struct Slot {
        bool weekend = false;
        int hour = 0;
        auto operator<=>(const Slot&) const = default;
    };

    struct Standing {
        enum class Kind { offHabit, learning, recentlyLive, habitual };
        Kind kind = Kind::learning;
        std::optional<Date> nextHabitual;  // offHabit only

        static Standing offHabit(std::optional<Date> next) { return {Kind::offHabit, next}; }
        static Standing learning() { return {Kind::learning, std::nullopt}; }
        static Standing recentlyLive() { return {Kind::recentlyLive, std::nullopt}; }
        static Standing habitual() { return {Kind::habitual, std::nullopt}; }
        bool operator==(const Standing&) const = default;
    };

    static Standing standing(const std::vector<Date>& observations, std::optional<Date> lastLive, Date now,
                             const HabitCalendar& calendar);
    static bool applies(StreamPhase phase, bool hasVideoId, bool alertsEnabled);
    static double pollDelay(double baseline, const Standing& standing, Date now, bool enabled = LearnedHabits::enabled);
    static std::string describe(const Standing& standing);
    // Newest first: two no-shows among the first three outcomes.
    static bool oftenMissesSchedules(const std::vector<ScheduleOutcome>& outcomes);

    [[nodiscard]] static std::optional<Slot> slot(Date date, const HabitCalendar& calendar);
    static std::map<Slot, double> slotWeights(const std::vector<Date>& observations, Date now,
                                              const HabitCalendar& calendar);
    static bool isHabitual(Date date, const std::map<Slot, double>& weights, const HabitCalendar& calendar);
};

}  // namespace telvane
