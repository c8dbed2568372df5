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
namespace LearnedHabits {

inline constexpr bool enabled = true;
inline constexpr double offHabitInterval = 300;
inline constexpr std::size_t minObservations = 5;
inline constexpr double minHistorySpan = 1209600;
inline constexpr double halfLife = 1814400;
inline constexpr double habitThreshold = 0.25;
inline constexpr double recentLiveGuard = 10800;
inline constexpr std::size_t scheduleRecordWindow = 3;
inline constexpr std::size_t noShowsToDistrust = 2;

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

Standing standing(const std::vector<Date>& observations, std::optional<Date> lastLive, Date now,
                  const HabitCalendar& calendar);
bool applies(StreamPhase phase, bool hasVideoId, bool alertsEnabled);
double pollDelay(double baseline, const Standing& standing, Date now, bool enabled = LearnedHabits::enabled);
std::string describe(const Standing& standing);
// Newest first: two no-shows among the first three outcomes.
bool oftenMissesSchedules(const std::vector<ScheduleOutcome>& outcomes);

[[nodiscard]] std::optional<Slot> slot(Date date, const HabitCalendar& calendar);
std::map<Slot, double> slotWeights(const std::vector<Date>& observations, Date now, const HabitCalendar& calendar);
bool isHabitual(Date date, const std::map<Slot, double>& weights, const HabitCalendar& calendar);

}  // namespace LearnedHabits

}  // namespace telvane
